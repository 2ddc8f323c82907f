/*
 * Pins which kinds of value the float and time formatters accept and the text they give. A value
 * arrives in a std::any and is matched by its exact type; a kind, number or format that cannot be
 * used gives empty text rather than an error. The WithFormat variants take a printf-like format
 * for floats and a strftime-like layout for times.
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
  // No integer promotion takes place: short, signed char and the unsigned types are refused
  // although int, long and long long pass above.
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
  // The shortest form is that of the value's own type.
  EXPECT_EQ(FloatValueFormatterWithFormat(0.1f, "%v"), "0.1");
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 when it
  // reaches the formatter.
  EXPECT_EQ(FloatValueFormatterWithFormat(16777217.0f, "%v"), "1.6777216e+07");
  // The width applies to the finished text: "-1e-07" has 6 characters, so two spaces pad it to 8.
  EXPECT_EQ(FloatValueFormatterWithFormat(-1e-7f, "<%8v>"), "<  -1e-07>");
  EXPECT_EQ(FloatValueFormatterWithFormat(0.1, "%v"), "0.1");
  // Widening keeps the float's rounding error, and the shortest text that identifies that double
  // needs all these digits.
  EXPECT_EQ(FloatValueFormatterWithFormat(static_cast<double>(0.1f), "%v"), "0.10000000149011612");
  // The l modifier changes nothing for a double, while %Lf in the list below is refused because it
  // would read a long double.
  EXPECT_EQ(FloatValueFormatterWithFormat(1234.5678, "%lf"), "1234.567800");
  EXPECT_EQ(FloatValueFormatterWithFormat(2.5, "$%08.2f%%"), "$00002.50%");
  EXPECT_EQ(FloatValueFormatterWithFormat(1e6, "%g"), "1e+06");
  // Formats that would read a missing or mistyped argument never reach printf.
  for (std::string_view format :
       {std::string_view(""), std::string_view("plain"), std::string_view("%d"),
        std::string_view("%s"), std::string_view("%n"), std::string_view("%f %f"),
        std::string_view("%*f"), std::string_view("%.*f"), std::string_view("%"),
        std::string_view("%lf%"), std::string_view("%Lf"), std::string_view("%hf"),
        std::string_view("x\0%f", 4)}) {
    EXPECT_EQ(FloatValueFormatterWithFormat(1.5, format), "") << format;
    EXPECT_EQ(FloatValueFormatterWithFormat(1.5f, format), "") << format;
  }
}

TEST(TimeValueFormatter, FormatsTimesAndNanosecondsInTheLocalZone) {
  Time local = Time::FromCivil(2017, 3, 1, 12, 30, 0, 0, platform::Zone::Local());
  // UnixNanos returns an optional, so the test must stop here before the next line dereferences an
  // empty one.
  ASSERT_TRUE(local.UnixNanos().has_value());
  std::int64_t ns = *local.UnixNanos();
  EXPECT_EQ(TimeValueFormatter(local), "2017-03-01");
  EXPECT_EQ(TimeValueFormatter(TimeToFloat64(local)), "2017-03-01");
  EXPECT_EQ(TimeValueFormatter(static_cast<long>(ns)), "2017-03-01");
  EXPECT_EQ(TimeValueFormatter(static_cast<long long>(ns)), "2017-03-01");
  EXPECT_EQ(TimeValueFormatterWithFormat(local, "%Y-%m-%d"), TimeValueFormatter(local));
  // A time keeps its own zone.
  Time utc = Time::FromCivil(2017, 3, 1, 23, 59, 0, 0, platform::Zone::UTC());
  EXPECT_EQ(TimeValueFormatterWithFormat(utc, "%d/%m/%Y %H:%M"), "01/03/2017 23:59");
}

TEST(TimeValueFormatter, TruncatesFloatsTowardZero) {
  const char* layout = "%Y-%m-%d %H:%M:%S";
  // The text of the epoch depends on the machine's zone, so the expected strings are produced by
  // the formatter instead of written out.
  std::string epoch = TimeValueFormatterWithFormat(0LL, layout);
  std::string before = TimeValueFormatterWithFormat(-1'000'000'000LL, layout);
  ASSERT_NE(epoch, before);
  EXPECT_EQ(TimeValueFormatterWithFormat(-0.75, layout), epoch);
  EXPECT_EQ(TimeValueFormatterWithFormat(999'999'999.9, layout), epoch);
  // Flooring would reach the second before.
  EXPECT_EQ(TimeValueFormatterWithFormat(-1'000'000'000.5, layout), before);
  // One nanosecond earlier falls into the preceding second, which proves that flooring
  // -1'000'000'000.5 would have changed the text.
  EXPECT_NE(TimeValueFormatterWithFormat(-1'000'000'001LL, layout), before);
}

TEST(TimeValueFormatter, GivesEmptyTextForOtherKindsAndUnrepresentableFloats) {
  for (const std::any& v : {std::any(), std::any(1234), std::any(1.5f), std::any(short{1}),
                            std::any(std::string("2017-03-01")), std::any(1u)}) {
    EXPECT_EQ(TimeValueFormatter(v), "") << v.type().name();
  }
  // 1e19 lies beyond the 64-bit integer range of about 9.22e18, so it has no nanosecond count,
  // just like NaN and the infinities.
  for (double v : {kNaN, kInf, -kInf, 1e19, -1e19}) {
    EXPECT_EQ(TimeValueFormatter(v), "") << v;
  }
}

}  // namespace
}  // namespace chart
