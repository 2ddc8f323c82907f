/*
 * Checks which kinds of value the float and time formatters accept and what text they give. Both
 * take a std::any and answer an unsupported kind with empty text instead of an error. The
 * WithFormat variants take the layout from the caller, a printf format for numbers and a date
 * layout for times.
 */
#include "chart/value_formatter.hpp"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>

#include "chart/math.hpp"

namespace chart {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FloatValueFormatter, FormatsTheNumericKindsAndNothingElse) {
  for (const std::any& v :
       {std::any(1234.0), std::any(1234.0f), std::any(1234), std::any(1234L), std::any(1234LL)}) {
    EXPECT_EQ(FloatValueFormatter(v), "1234.00") << v.type().name();
  }
  // std::any matches the exact type stored, with no promotion, so a short or an unsigned is
  // refused although an int is accepted.
  for (const std::any& v : {std::any(), std::any(std::string("1234")), std::any("1234"),
                            std::any(short{12}), std::any(static_cast<signed char>(12)),
                            std::any(12u), std::any(12ul), std::any(Time::Now())}) {
    EXPECT_EQ(FloatValueFormatter(v), "") << v.type().name();
  }
  EXPECT_EQ(FloatValueFormatter(kNaN), "NaN");
  EXPECT_EQ(FloatValueFormatter(-kInf), "-Inf");
}

TEST(FloatValueFormatter, WithFormatTakesOnlyOneFloatConversion) {
  EXPECT_EQ(FloatValueFormatterWithFormat(123.456, "%.3f"), "123.456");
  EXPECT_EQ(FloatValueFormatterWithFormat(123, "%.3f"), "123.000");
  EXPECT_EQ(FloatValueFormatterWithFormat(0.1f, "%.10f"), "0.1000000015");  // the float's value
  // The value is zero-padded to eight characters, 00002.50. `%%` prints a percent sign and does
  // not count as a second conversion.
  EXPECT_EQ(FloatValueFormatterWithFormat(2.5, "$%08.2f%%"), "$00002.50%");
  EXPECT_EQ(FloatValueFormatterWithFormat(1e6, "%g"), "1e+06");
  // Formats that would read a missing or mistyped argument never reach printf.
  for (const char* format : {"", "plain", "%d", "%s", "%n", "%f %f", "%*f", "%.*f", "%", "%lf%"}) {
    EXPECT_EQ(FloatValueFormatterWithFormat(1.5, format), "") << format;
  }
}

TEST(TimeValueFormatter, FormatsTimesAndNanosecondsInTheLocalZone) {
  Time local = Time::FromCivil(2017, 3, 1, 12, 30, 0, 0, platform::Zone::Local());
  ASSERT_TRUE(local.UnixNanos().has_value());
  std::int64_t ns = *local.UnixNanos();
  EXPECT_EQ(TimeValueFormatter(local), "2017-03-01");
  // Doubles of this size are 256 nanoseconds apart, so the conversion may shift the time slightly,
  // far too little to change the day.
  EXPECT_EQ(TimeValueFormatter(TimeToFloat64(local)), "2017-03-01");
  // long and long long are distinct types to std::any even where both have 64 bits, so each needs
  // its own check.
  EXPECT_EQ(TimeValueFormatter(static_cast<long>(ns)), "2017-03-01");
  EXPECT_EQ(TimeValueFormatter(static_cast<long long>(ns)), "2017-03-01");
  EXPECT_EQ(TimeValueFormatterWithFormat(local, "%Y-%m-%d"), TimeValueFormatter(local));
  // A time keeps its own zone.
  Time utc = Time::FromCivil(2017, 3, 1, 23, 59, 0, 0, platform::Zone::UTC());
  EXPECT_EQ(TimeValueFormatterWithFormat(utc, "%d/%m/%Y %H:%M"), "01/03/2017 23:59");
}

TEST(TimeValueFormatter, TruncatesFloatsTowardZero) {
  const char* layout = "%Y-%m-%d %H:%M:%S";
  // The epoch is formatted here, not written as a literal, because its text depends on the local
  // zone.
  std::string epoch = TimeValueFormatterWithFormat(0LL, layout);
  std::string before = TimeValueFormatterWithFormat(-1'000'000'000LL, layout);
  ASSERT_NE(epoch, before);
  EXPECT_EQ(TimeValueFormatterWithFormat(-0.75, layout), epoch);
  // Truncation gives 999,999,999 ns, still inside the first second; rounding would reach the next
  // one.
  EXPECT_EQ(TimeValueFormatterWithFormat(999'999'999.9, layout), epoch);
  // Flooring would reach the second before.
  EXPECT_EQ(TimeValueFormatterWithFormat(-1'000'000'000.5, layout), before);
  EXPECT_NE(TimeValueFormatterWithFormat(-1'000'000'001LL, layout), before);
}

TEST(TimeValueFormatter, GivesEmptyTextForOtherKindsAndUnrepresentableFloats) {
  for (const std::any& v : {std::any(), std::any(1234), std::any(1.5f), std::any(short{1}),
                            std::any(std::string("2017-03-01")), std::any(1u)}) {
    EXPECT_EQ(TimeValueFormatter(v), "") << v.type().name();
  }
  // 1e19 is finite but beyond the signed 64-bit limit of about 9.22e18, so it has no nanosecond
  // count.
  for (double v : {kNaN, kInf, -kInf, 1e19, -1e19}) {
    EXPECT_EQ(TimeValueFormatter(v), "") << v;
  }
}

}  // namespace
}  // namespace chart
