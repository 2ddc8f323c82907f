#include "chart/sma_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "chart/continuous_series.hpp"
#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "tests/indicator_fixtures.hpp"

namespace chart {
namespace {

using fixtures::CheckedSeries;
using fixtures::Close;

TEST(SMASeries, AveragesTheLastPeriodValues) {
  // y = 10, 9, ... 1: before the window fills, the mean of every value so far.
  SMASeries sma{.Period = 10,
                .InnerSeries = fixtures::Points({1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 1})};
  EXPECT_EQ(sma.Len(), 10);
  const double early[] = {10, 9.5, 9, 8.5, 8, 7.5, 7, 6.5, 6, 5.5};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sma.GetValue(i), (std::pair<double, double>{i + 1, early[i]})) << i;
  }

  // Ten values from index 9 on: the last value is the mean of 10 ... 1.
  auto down = std::make_shared<CheckedSeries>(fixtures::Ramp(100, 1));
  for (std::size_t i = 0; i < down->xs.size(); ++i) down->xs[i] = static_cast<double>(i + 1);
  SMASeries hundred{.Period = 10, .InnerSeries = down};
  EXPECT_EQ(hundred.GetLastValue(), (std::pair<double, double>{100, 5.5}));
  EXPECT_EQ(hundred.GetLastValue(), hundred.GetValue(99));
  EXPECT_EQ(hundred.GetValue(9).second, 95.5);  // the first full window, 100 ... 91

  // A period longer than the series averages everything.
  sma.Period = 15;
  EXPECT_EQ(sma.GetLastValue(), (std::pair<double, double>{10, 5.5}));
  EXPECT_EQ(sma.GetLastValue(), sma.GetValue(9));
}

TEST(SMASeries, MatchesAPlainComputationOverGeneratedPoints) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  for (std::int64_t period : {1, 2, 10, 0, 299, 300, 1000}) {
    SMASeries sma{.Period = period, .InnerSeries = inner};
    std::vector<double> expected =
        fixtures::ReferenceSMA(inner->ys, static_cast<std::size_t>(sma.GetPeriod()));
    ASSERT_EQ(sma.Len(), 300);
    for (std::int64_t i = 0; i < sma.Len(); ++i) {
      auto [x, y] = sma.GetValue(i);
      EXPECT_EQ(x, inner->xs[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(Close(y, expected[static_cast<std::size_t>(i)])) << period << " at " << i;
    }
  }
}

TEST(SMASeries, PeriodDefaults) {
  EXPECT_EQ(SMASeries{}.GetPeriod(), 16);
  EXPECT_EQ(SMASeries{}.GetPeriod(5), 5);
  EXPECT_EQ(SMASeries{}.GetPeriod(0), 0);  // a default is taken as given
  EXPECT_EQ(SMASeries{.Period = 7}.GetPeriod(5), 7);
  EXPECT_EQ(SMASeries{.Period = -3}.GetPeriod(), 16);
  EXPECT_EQ(SMASeries{.Period = -3}.GetPeriod(5), 5);
  EXPECT_EQ(SMASeries{.Period = INT64_MIN}.GetPeriod(), 16);
}

TEST(SMASeries, BadInputGivesDefinedValues) {
  // No inner series.
  SMASeries none;
  EXPECT_EQ(none.Len(), 0);
  EXPECT_EQ(none.GetValue(0), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(none.GetLastValue(), (std::pair<double, double>{0, 0}));

  // Indexes outside the series read nothing and give NaN; so does the last value of an empty
  // series. CheckedSeries fails the test on any read outside its points.
  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 5));
  auto empty = std::make_shared<CheckedSeries>();
  for (std::int64_t period : {std::int64_t{3}, std::int64_t{-1}, INT64_MAX}) {
    SMASeries sma{.Period = period, .InnerSeries = inner};
    for (std::int64_t index : {std::int64_t{-1}, std::int64_t{5}, INT64_MIN, INT64_MAX}) {
      auto [x, y] = sma.GetValue(index);
      EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << index;
    }
    EXPECT_EQ(sma.GetLastValue().second, period == 3 ? 4 : 3);
    auto [ex, ey] = SMASeries{.Period = period, .InnerSeries = empty}.GetLastValue();
    EXPECT_TRUE(std::isnan(ex) && std::isnan(ey));
  }

  // A NaN spoils the windows that hold it and no others; infinities give infinite means.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SMASeries gaps{.Period = 2,
                 .InnerSeries = fixtures::Points({1, 2, 3, 4, 5, 6}, {1, nan, 3, 5, inf, 1})};
  std::vector<double> ys;
  for (std::int64_t i = 0; i < gaps.Len(); ++i) ys.push_back(gaps.GetValue(i).second);
  EXPECT_EQ(ys[0], 1);
  EXPECT_TRUE(std::isnan(ys[1]) && std::isnan(ys[2]));
  EXPECT_EQ(ys[3], 4);
  EXPECT_EQ(ys[4], inf);
  EXPECT_EQ(ys[5], inf);
}

TEST(SMASeries, EachValueReadsOnlyItsWindow) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(100));
  SMASeries sma{.Period = 10, .InnerSeries = inner};
  sma.GetValue(50);
  EXPECT_EQ(inner->reads, 11);  // the x and ten y values
  inner->reads = 0;
  sma.GetValue(3);
  EXPECT_EQ(inner->reads, 5);
}

TEST(SMASeries, RendersItsAveragesAsALine) {
  SMASeries sma{.Style = {.StrokeWidth = 3},
                .Period = 3,
                .InnerSeries = fixtures::Points({10, 30, 50, 70}, {10, 40, 70, 10})};
  Style defaults{.StrokeWidth = 1, .StrokeColor = ColorBlue};
  auto drawn = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { Series(sma).Render(r, c.box, c.x, c.y, defaults); });
  auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Draw::LineSeries(r, c.box, c.x, c.y, Style{.StrokeWidth = 3, .StrokeColor = ColorBlue},
                     ContinuousSeries{.XValues = {10, 30, 50, 70}, .YValues = {10, 25, 40, 40}});
  });
  EXPECT_EQ(drawn, expected);
  EXPECT_FALSE(drawn.empty());
}

}  // namespace
}  // namespace chart
