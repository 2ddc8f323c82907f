/*
 * Checks that a histogram series turns each inner value into a bar between that value and zero,
 * and that it draws through the histogram routine with its own style merged over the defaults. The
 * inner series fails the test on any read outside its points, so the index checks are tested along
 * with the results.
 */
#include "chart/histogram_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "tests/indicator_fixtures.hpp"

namespace chart {
namespace {

using fixtures::CheckedSeries;
using Bounds = std::tuple<double, double, double>;

TEST(HistogramSeries, PairsEveryValueWithZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  HistogramSeries bars{.InnerSeries = fixtures::Points({1, 2, 3, 4}, {10, -3, 0, nan})};
  // The order is x, upper bound, lower bound: a positive value fills the upper bound, a negative
  // one the lower, and the other bound is zero.
  EXPECT_EQ(bars.GetBoundedValue(0), (Bounds{1, 10, 0}));
  EXPECT_EQ(bars.GetBoundedValue(1), (Bounds{2, 0, -3}));
  EXPECT_EQ(bars.GetBoundedValue(2), (Bounds{3, 0, 0}));
  // NaN never equals itself, so this tuple is taken apart instead of compared whole. The NaN ends
  // up in the lower bound and the upper stays 0.
  auto [x, upper, lower] = bars.GetBoundedValue(3);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(upper, 0);
  EXPECT_TRUE(std::isnan(lower));
  EXPECT_EQ(bars.GetValue(1), (std::pair<double, double>{2, -3}));

  // y = 10, 9, ... -9: the bounds take in zero, and the value is the bound away from it.
  auto inner = std::make_shared<CheckedSeries>();
  for (int i = 0; i < 20; ++i) {
    inner->xs.push_back(i + 1);
    inner->ys.push_back(10 - i);
  }
  HistogramSeries down{.InnerSeries = inner};
  ASSERT_EQ(down.Len(), 20);
  for (std::int64_t i = 0; i < 20; ++i) {
    auto [bx, by1, by2] = down.GetBoundedValue(i);
    auto [vx, vy] = down.GetValue(i);
    EXPECT_EQ(bx, i + 1);
    EXPECT_EQ(vx, i + 1);
    EXPECT_EQ(vy, 10 - i);  // unchanged, negative values included
    EXPECT_GE(by1, 0);
    EXPECT_LE(by2, 0);
    // At i = 10 the value is 0 and the lower bound is compared; both bounds are zero there.
    EXPECT_EQ(vy > 0 ? by1 : by2, vy);
  }
}

TEST(HistogramSeries, BadInputGivesDefinedValues) {
  // Without an inner series the values are zeros, unlike the NaN given below for a bad index into
  // a real one.
  HistogramSeries none;
  EXPECT_EQ(none.Len(), 0);
  EXPECT_EQ(none.GetValue(0), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(none.GetBoundedValue(0), (Bounds{0, 0, 0}));
  auto calls = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { Series(none).Render(r, c.box, c.x, c.y, Style{}); });
  EXPECT_TRUE(calls.empty());

  HistogramSeries bars{.InnerSeries = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 3))};
  // The ramp has three points, so 3 is the first index past the end.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, INT64_MIN, INT64_MAX}) {
    auto [x, y] = bars.GetValue(index);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y));
    auto [bx, upper, lower] = bars.GetBoundedValue(index);
    EXPECT_TRUE(std::isnan(bx) && std::isnan(lower));
    EXPECT_EQ(upper, 0);
  }
}

TEST(HistogramSeries, RendersOneBarPerValue) {
  HistogramSeries bars{.Style = {.FillColor = ColorBlue},
                       .InnerSeries = fixtures::Points({10, 50, 90}, {20, -10, 60})};
  Style defaults{.StrokeWidth = 1, .StrokeColor = ColorBlack};
  auto drawn = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { Series(bars).Render(r, c.box, c.x, c.y, defaults); });
  // The reference calls the draw routine directly with the merged style written out: fill from the
  // series, stroke from the defaults.
  auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Draw::HistogramSeries(
        r, c.box, c.x, c.y,
        Style{.StrokeWidth = 1, .StrokeColor = ColorBlack, .FillColor = ColorBlue}, bars);
  });
  EXPECT_EQ(drawn, expected);
  // Two empty recordings would also compare equal, so this makes sure something was drawn.
  EXPECT_FALSE(drawn.empty());
}

}  // namespace
}  // namespace chart
