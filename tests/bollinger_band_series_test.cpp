#include "chart/bollinger_band_series.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/sma_series.hpp"
#include "tests/indicator_fixtures.hpp"

namespace chart {
namespace {

using fixtures::CheckedSeries;
using fixtures::Close;
using Bands = std::tuple<double, double, double>;

TEST(BollingerBandsSeries, BandsOverTheLastPeriodValues) {
  // Mean 92.5 of 85 ... 100, population deviation sqrt(21.25).
  BollingerBandsSeries bands{.InnerSeries = fixtures::Ramp(1, 100)};
  auto [x, upper, lower] = bands.GetBoundedLastValue();
  EXPECT_EQ(x, 100);
  EXPECT_NEAR(upper, 92.5 + 2 * std::sqrt(21.25), 1e-9);
  EXPECT_NEAR(lower, 92.5 - 2 * std::sqrt(21.25), 1e-9);
  EXPECT_NEAR(upper, 101.7195, 1e-4);
  EXPECT_NEAR(lower, 83.2804, 1e-4);
  EXPECT_FALSE(bands.valueBuffer);  // the last value leaves the window alone

  // Read in order, the last index gives the same bands.
  for (std::int64_t i = 0; i < 99; ++i) bands.GetBoundedValue(i);
  EXPECT_EQ(bands.GetBoundedValue(99), bands.GetBoundedLastValue());

  // A constant series has no spread.
  BollingerBandsSeries flat{.Period = 4, .InnerSeries = fixtures::Points({1, 2, 3}, {7, 7, 7})};
  for (std::int64_t i = 0; i < 3; ++i) EXPECT_EQ(flat.GetBoundedValue(i), (Bands{i + 1, 7, 7}));
}

TEST(BollingerBandsSeries, MatchesAPlainComputationOverGeneratedPoints) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  struct Case {
    std::int64_t period;
    double k;
  };
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{5, 1.5}, Case{20, 3}, Case{500, 2}}) {
    BollingerBandsSeries bands{.Period = c.period, .K = c.k, .InnerSeries = inner};
    auto expected = fixtures::ReferenceBands(inner->ys, static_cast<std::size_t>(bands.GetPeriod()),
                                             bands.GetK());
    // Two passes from index 0, as a chart's range fitting and drawing make them.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::int64_t i = 0; i < 300; ++i) {
        auto k = static_cast<std::size_t>(i);
        auto [x, upper, lower] = bands.GetBoundedValue(i);
        EXPECT_EQ(x, inner->xs[k]);
        EXPECT_TRUE(Close(upper, expected[k].first)) << c.period << " at " << i;
        EXPECT_TRUE(Close(lower, expected[k].second)) << c.period << " at " << i;
        if (bands.GetPeriod() > 1 && i >= bands.GetPeriod()) {
          EXPECT_GT(upper, lower);
        }
      }
    }
  }
}

TEST(BollingerBandsSeries, TheMiddleBandIsTheMovingAverageOfTheSamePeriod) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(200));
  for (std::int64_t period : {2, 10, 16}) {
    BollingerBandsSeries bands{.Period = period, .InnerSeries = inner};
    SMASeries sma{.Period = period, .InnerSeries = inner};
    for (std::int64_t i = 0; i < 200; ++i) {
      auto [x, upper, lower] = bands.GetBoundedValue(i);
      EXPECT_TRUE(Close((upper + lower) / 2, sma.GetValue(i).second)) << period << " at " << i;
    }
  }
}

TEST(BollingerBandsSeries, ReadingIndexZeroStartsANewWindow) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(40));
  BollingerBandsSeries bands{.Period = 8, .InnerSeries = inner};
  // A first read elsewhere than 0 sees that value alone.
  auto [x5, u5, l5] = bands.GetBoundedValue(5);
  EXPECT_EQ(x5, inner->xs[5]);
  EXPECT_EQ(u5, inner->ys[5]);
  EXPECT_EQ(l5, inner->ys[5]);
  // Reading 0 starts over, so a pass in order gives the full-series bands.
  auto expected = fixtures::ReferenceBands(inner->ys, 8, 2);
  for (std::int64_t i = 0; i < 40; ++i) {
    auto [x, upper, lower] = bands.GetBoundedValue(i);
    EXPECT_TRUE(Close(upper, expected[static_cast<std::size_t>(i)].first)) << i;
  }
  EXPECT_EQ(bands.valueBuffer->Len(), 8);
}

TEST(BollingerBandsSeries, PeriodAndKDefaults) {
  EXPECT_EQ(BollingerBandsSeries{}.GetPeriod(), 16);
  EXPECT_EQ(BollingerBandsSeries{.Period = -5}.GetPeriod(), 16);
  EXPECT_EQ(BollingerBandsSeries{}.GetK(), 2.0);
  EXPECT_EQ(BollingerBandsSeries{}.GetK(3.0), 3.0);
  EXPECT_EQ(BollingerBandsSeries{.K = 1.5}.GetK(3.0), 1.5);
  EXPECT_TRUE(std::isnan(BollingerBandsSeries{.K = std::nan("")}.GetK()));  // NaN counts as set
}

TEST(BollingerBandsSeries, BadInputGivesDefinedValues) {
  BollingerBandsSeries none;
  EXPECT_EQ(none.Len(), 0);
  EXPECT_EQ(none.GetBoundedValue(0), (Bands{0, 0, 0}));
  EXPECT_EQ(none.GetBoundedLastValue(), (Bands{0, 0, 0}));

  // An empty series: the mean of no values is NaN.
  BollingerBandsSeries empty{.InnerSeries = std::make_shared<CheckedSeries>()};
  auto [ex, eu, el] = empty.GetBoundedLastValue();
  EXPECT_EQ(ex, 0);
  EXPECT_TRUE(std::isnan(eu) && std::isnan(el));

  // Indexes outside the series read nothing and leave the window as it was.
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(30));
  BollingerBandsSeries bands{.Period = 4, .InnerSeries = inner};
  auto expected = fixtures::ReferenceBands(inner->ys, 4, 2);
  for (std::int64_t i = 0; i < 30; ++i) {
    for (std::int64_t index : {std::int64_t{-1}, std::int64_t{30}, INT64_MIN, INT64_MAX}) {
      auto [x, upper, lower] = bands.GetBoundedValue(index);
      EXPECT_TRUE(std::isnan(x) && std::isnan(upper) && std::isnan(lower));
    }
    EXPECT_TRUE(
        Close(std::get<1>(bands.GetBoundedValue(i)), expected[static_cast<std::size_t>(i)].first));
  }

  // A period far beyond the series allocates nothing up front and takes in every value.
  BollingerBandsSeries huge{.Period = INT64_MAX, .InnerSeries = fixtures::Ramp(1, 4)};
  for (std::int64_t i = 0; i < 4; ++i) huge.GetBoundedValue(i);
  EXPECT_EQ(huge.valueBuffer->Len(), 4);
  EXPECT_LE(huge.valueBuffer->Capacity(), 4);
  EXPECT_NEAR(std::get<1>(huge.GetBoundedLastValue()), 2.5 + 2 * std::sqrt(1.25), 1e-12);

  // A NaN spoils the bands only while it is in the window.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BollingerBandsSeries gap{.Period = 2,
                           .InnerSeries = fixtures::Points({1, 2, 3, 4}, {1, nan, 3, 3})};
  EXPECT_EQ(gap.GetBoundedValue(0), (Bands{1, 1, 1}));
  EXPECT_TRUE(std::isnan(std::get<1>(gap.GetBoundedValue(1))));
  EXPECT_TRUE(std::isnan(std::get<2>(gap.GetBoundedValue(2))));
  EXPECT_EQ(gap.GetBoundedValue(3), (Bands{4, 3, 3}));
}

TEST(BollingerBandsSeries, RendersTheBandFromThePeriodOn) {
  auto make = [] {
    auto inner = fixtures::Generated(60);
    for (double& x : inner.xs) x -= 1000;
    return BollingerBandsSeries{.Style = {.StrokeWidth = 3}, .Period = 10, .InnerSeries = inner};
  };
  auto bands = std::make_shared<BollingerBandsSeries>(make());
  Style defaults{.StrokeColor = ColorBlue, .FontSize = 8};
  auto drawn = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Series(bands).Render(r, c.box, c.x, c.y, defaults);
  });
  EXPECT_TRUE(bands->valueBuffer);  // the caller's series was read

  // The series' style over the caller's defaults over the light band.
  Style style{.StrokeWidth = 3,
              .StrokeColor = ColorBlue,
              .FillColor = DefaultAxisColor.WithAlpha(32),
              .FontSize = 8};
  BollingerBandsSeries fresh = make();
  auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Draw::BoundedSeries(r, c.box, c.x, c.y, style, std::ref(fresh), 10);
  });
  EXPECT_EQ(drawn, expected);

  // With nothing set, the base's grey stroke of width 1.
  auto plain = std::make_shared<BollingerBandsSeries>(make());
  plain->Style = {};
  auto grey = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { Series(plain).Render(r, c.box, c.x, c.y, Style{}); });
  EXPECT_EQ(std::count(grey.begin(), grey.end(),
                       "SetStrokeColor(" + DefaultAxisColor.WithAlpha(64).String() + ")"),
            1);
  EXPECT_EQ(std::count(grey.begin(), grey.end(), "SetStrokeWidth(1)"), 1);
}

}  // namespace
}  // namespace chart
