/*
 * Pins the exact text that numbers turn into: the shortest form, a fixed number of decimals, and
 * printf-like formats supplied as strings. IsFloatFormat decides which formats are acceptable, and
 * FormatWithFloatFormat returns an empty string for the others. Non-finite values are spelled NaN,
 * +Inf and -Inf throughout.
 */
#include "chart/platform/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace chart::platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatShortest, UsesExponentFormBelowMinus4AndFrom6) {
  struct Case {
    double value;
    const char* text;
  };
  // Magnitude, not digit count, selects the form: 123456.7 stays plain with seven digits, while
  // 1e6 switches to an exponent. As many digits are printed as are needed to read the same double
  // back, up to 17.
  for (const Case& c : {Case{0, "0"},
                        {1, "1"},
                        {-2.5, "-2.5"},
                        {0.1, "0.1"},
                        {0.0001, "0.0001"},
                        {0.00001, "1e-05"},
                        {0.000015, "1.5e-05"},
                        {123456.7, "123456.7"},
                        {999999, "999999"},
                        {1e6, "1e+06"},
                        {1234567, "1.234567e+06"},
                        {1e21, "1e+21"},
                        {1.0000000000000002e-06, "1.0000000000000002e-06"},
                        {std::nan(""), "NaN"},
                        {kInf, "+Inf"},
                        {-kInf, "-Inf"}}) {
    EXPECT_EQ(FormatShortest(c.value), c.text) << c.text;
  }
}

TEST(FormatFixed, RoundsToNearestAndSpellsNonFinite) {
  EXPECT_EQ(FormatFixed(2, 2), "2.00");
  EXPECT_EQ(FormatFixed(64 / 255.0, 1), "0.3");
  EXPECT_EQ(FormatFixed(0.125, 2), "0.12");  // the double 0.125 is a tie, printed to even
  EXPECT_EQ(FormatFixed(2.675, 2), "2.67");  // the double lies just below 2.675
  EXPECT_EQ(FormatFixed(-1.5, 0), "-2");
  EXPECT_EQ(FormatFixed(std::nan(""), 2), "NaN");
  EXPECT_EQ(FormatFixed(-kInf, 1), "-Inf");
  // 1e300 has 301 digits before the point; the point and one decimal make 303.
  EXPECT_EQ(FormatFixed(1e300, 1).size(), 303u);
  EXPECT_EQ(FormatInt(-9223372036854775807 - 1), "-9223372036854775808");
}

TEST(FloatFormat, AcceptsExactlyOneFloatConversion) {
  // %% does not count as a conversion, %v stands for the shortest form, and width and precision
  // may reach 100.
  for (const char* ok : {"%.2f", "%0.2f", "$%.1f", "%e", "%10.3g", "%-8.2f|", "100%% of %f", "%v",
                         "%+#0100.100A", "%% %% %G", "%lf", "%.3le", "%lv"}) {
    EXPECT_TRUE(IsFloatFormat(ok)) << ok;
  }
  // One double is passed, so %s, %n, %d or a * would make printf read an argument of another type
  // or one that is not there. 101 is already too large for width or precision.
  for (const char* bad : {"",    "plain", "%d",   "%s",      "%n",    "%.2f %.2f", "%*f", "%.*f",
                          "%",   "%.2",   "%f%s", "%99999f", "%101f", "%.101f",    "%ls", "%llf",
                          "%Lf", "%hf",   "%x",   "%1$f",    "%'f",   "%f%n",      "%%%"}) {
    EXPECT_FALSE(IsFloatFormat(bad)) << bad;
    EXPECT_EQ(FormatWithFloatFormat(bad, 1.5), "") << bad;
  }
  // printf stops at a NUL byte, which would drop the conversion and its value.
  for (std::string_view bad :
       {std::string_view("x\0%f", 4), std::string_view("%f\0", 3), std::string_view("%\0f", 3)}) {
    EXPECT_FALSE(IsFloatFormat(bad)) << bad.size();
    EXPECT_EQ(FormatWithFloatFormat(bad, 1.5), "") << bad.size();
  }
  EXPECT_EQ(FormatWithFloatFormat("%lf", 1234.5678), "1234.567800");
  EXPECT_EQ(FormatWithFloatFormat("[%8.2le]", 1234.5678), "[1.23e+03]");
}

TEST(FloatFormat, FormatsValuesAndKeepsNonFiniteSpelling) {
  EXPECT_EQ(FormatWithFloatFormat("$%.2f", 3.14159), "$3.14");
  EXPECT_EQ(FormatWithFloatFormat("100%% of %.0f", 7), "100% of 7");
  // Width and the minus flag still apply to non-finite values, while the precision has no effect
  // on them.
  EXPECT_EQ(FormatWithFloatFormat("[%6.1f]", std::nan("")), "[   NaN]");
  EXPECT_EQ(FormatWithFloatFormat("[%-6.1f]", kInf), "[+Inf  ]");
  EXPECT_EQ(FormatWithFloatFormat("%.1f", -kInf), "-Inf");
  EXPECT_EQ(FormatWithFloatFormat("%.3f", 1e300).size(), 305u);  // longer than the first buffer
  EXPECT_EQ(FormatWithFloatFormat("%v", 1e6), "1e+06");
  EXPECT_EQ(FormatWithFloatFormat("<%6v>", 2.5), "<   2.5>");
}

}  // namespace
}  // namespace chart::platform
