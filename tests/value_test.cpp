/*
 * Checks that a list of values yields its numbers and their shares of the total, and that
 * Normalize puts those shares into a new list with the labels and styles kept.
 */
#include "chart/value.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

Values Sample() {
  std::vector<Value> values;
  int i = 0;
  for (double v : {10, 9, 8, 7, 6, 5, 2}) {
    // The label and the stroke width both carry the position, so a mixed-up entry would show.
    values.push_back(Value{
        .Style = Style{.StrokeWidth = double(++i)}, .Label = "v" + std::to_string(i), .Value = v});
  }
  return values;
}

TEST(Values, ValuesAndSharesOfTheTotal) {
  Values values = Sample();
  EXPECT_EQ(values.GetValues(), (std::vector<double>{10, 9, 8, 7, 6, 5, 2}));
  std::vector<double> shares = values.ValuesNormalized();
  ASSERT_EQ(shares.size(), 7u);
  // The total is 47: 10 / 47 = 0.21277 and 2 / 47 = 0.04255. Shares are cut to four decimals;
  // rounding to the nearest would give 0.2128 and 0.0426.
  EXPECT_EQ(shares.front(), 0.2127);
  EXPECT_EQ(shares.back(), 0.0425);

  Values normalized = values.Normalize();
  ASSERT_EQ(normalized.size(), 7u);
  for (std::size_t i = 0; i < normalized.size(); ++i) {
    EXPECT_EQ(normalized[i].Value, shares[i]);
    EXPECT_EQ(normalized[i].Label, values[i].Label);
    EXPECT_EQ(normalized[i].Style.StrokeWidth, values[i].Style.StrokeWidth);
  }
  EXPECT_EQ(values[0].Value, 10);  // the list itself is unchanged
}

TEST(Values, EmptyAndZeroSumLists) {
  EXPECT_TRUE(Values{}.GetValues().empty());
  EXPECT_TRUE(Values{}.ValuesNormalized().empty());
  EXPECT_TRUE(Values{}.Normalize().empty());
  // A zero total would divide by zero; every share is 0 instead.
  Values zero{Value{.Label = "a", .Value = 0}, Value{.Label = "b", .Value = 3},
              Value{.Label = "c", .Value = -3}};
  EXPECT_EQ(zero.ValuesNormalized(), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(zero.Normalize()[1].Label, "b");
}

}  // namespace
}  // namespace chart
