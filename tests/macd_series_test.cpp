/*
 * Checks the three MACD series against hand-worked numbers, a plain reference computation and the
 * draw calls of an ordinary line. The line is the average over the secondary period minus the one
 * over the primary period, the signal is an average of that line, and the MACD value is line minus
 * signal. The averages are built and cached at the first read, which also fixes the periods, so
 * several tests depend on what was read before a field or the inner points changed. The inner
 * series counts its reads, and that is how the tests tell a cached answer from a fresh pass.
 */
#include "chart/macd_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "chart/continuous_series.hpp"
#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/histogram_series.hpp"
#include "tests/indicator_fixtures.hpp"

namespace chart {
namespace {

using fixtures::CheckedSeries;
using fixtures::Close;

TEST(MACDSeries, DefaultPeriodsOverACycle) {
  MACDSeries macd{.InnerSeries = fixtures::Cycle(50)};
  EXPECT_EQ(macd.Len(), 50);
  const double begins[] = {0, 0.06381766382, 0.1641441222, 0.2817201894, 0.4033023481};
  for (int i = 0; i < 5; ++i) {
    auto [x, y] = macd.GetValue(i);
    EXPECT_EQ(x, i + 1);
    EXPECT_NEAR(y, begins[i], 1e-4) << i;
  }
  EXPECT_NEAR(macd.GetValue(49).second, -0.1791024416, 1e-4);

  // At index 1: line = 2/13 - 2/27, signal = line * 2/10.
  MACDLineSeries line{.InnerSeries = fixtures::Cycle(50)};
  MACDSignalSeries signal{.InnerSeries = fixtures::Cycle(50)};
  // The first step of the input is 1, and an average moves 2 / (period + 1) of the way: 2/13 -
  // 2/27 = 0.1538462 - 0.0740741 = 0.0797721. The signal takes a fifth of that, 0.0159544, which
  // leaves 0.0638177 for the MACD.
  EXPECT_NEAR(line.GetValue(1).second, 0.0797720798, 1e-9);
  EXPECT_NEAR(signal.GetValue(1).second, 0.0159544160, 1e-9);
  EXPECT_NEAR(macd.GetValue(1).second, 0.0638176638, 1e-9);
  // Both averages start at the first y, so their difference, and with it the signal, is exactly 0
  // at index 0.
  EXPECT_EQ(line.GetValue(0), (std::pair<double, double>{1, 0}));
  EXPECT_EQ(signal.GetValue(0), (std::pair<double, double>{1, 0}));
}

// A zero or negative period falls back to its own default and leaves the others as set: {-1, 3,
// -9} resolves to {26, 3, 9}.
TEST(MACDSeries, PeriodsDefaultEachOnItsOwn) {
  using Periods = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  EXPECT_EQ(MACDSeries{}.GetPeriods(), (Periods{26, 12, 9}));
  EXPECT_EQ(MACDSeries{.SignalPeriod = 5}.GetPeriods(), (Periods{26, 12, 5}));
  EXPECT_EQ(
      (MACDSeries{.PrimaryPeriod = -1, .SecondaryPeriod = 3, .SignalPeriod = -9}.GetPeriods()),
      (Periods{26, 3, 9}));
  EXPECT_EQ(MACDSignalSeries{.PrimaryPeriod = 30}.GetPeriods(), (Periods{30, 12, 9}));
  EXPECT_EQ(MACDLineSeries{.SecondaryPeriod = -2}.GetPeriods(),
            (std::pair<std::int64_t, std::int64_t>{26, 12}));
}

TEST(MACDSeries, MatchesAPlainComputationOverGeneratedPoints) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  struct Case {
    std::int64_t primary, secondary, signal;
  };
  // In order: all defaults; ordinary periods; periods of 1, where the weight 2 / (1 + 1) = 1 makes
  // each average equal its input and all results 0; a primary shorter than the secondary, with a
  // signal period longer than the 300 points.
  for (Case c : {Case{0, 0, 0}, Case{10, 4, 3}, Case{1, 1, 1}, Case{5, 20, 400}}) {
    MACDSeries macd{.InnerSeries = inner,
                    .PrimaryPeriod = c.primary,
                    .SecondaryPeriod = c.secondary,
                    .SignalPeriod = c.signal};
    MACDSignalSeries signal{.InnerSeries = inner,
                            .PrimaryPeriod = c.primary,
                            .SecondaryPeriod = c.secondary,
                            .SignalPeriod = c.signal};
    MACDLineSeries line{
        .InnerSeries = inner, .PrimaryPeriod = c.primary, .SecondaryPeriod = c.secondary};
    // The reference needs resolved periods: for {0, 0, 0} it must get 26, 12 and 9, not the zeros
    // stored in the fields.
    auto [p, s, g] = macd.GetPeriods();
    fixtures::ReferenceMACD expected = fixtures::ReferenceMACDOf(
        inner->ys, static_cast<double>(p), static_cast<double>(s), static_cast<double>(g));
    for (std::int64_t i = 0; i < 300; ++i) {
      auto k = static_cast<std::size_t>(i);
      EXPECT_EQ(macd.GetValue(i).first, inner->xs[k]);
      EXPECT_TRUE(Close(macd.GetValue(i).second, expected.macd[k], 1e-8)) << i;
      EXPECT_TRUE(Close(signal.GetValue(i).second, expected.signal[k], 1e-8)) << i;
      EXPECT_TRUE(Close(line.GetValue(i).second, expected.line[k], 1e-8)) << i;
    }
  }
}

TEST(MACDSeries, ChildrenAreMadeOnceAndCopiesStandOnTheirOwn) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  // Held in an optional so that the original can be destroyed before its copy is read.
  std::optional<MACDSeries> original{MACDSeries{.InnerSeries = inner}};
  std::optional<MACDSignalSeries> signal{MACDSignalSeries{.InnerSeries = inner}};
  std::vector<double> first, firstSignal;
  for (std::int64_t i = 0; i < 300; ++i) {
    first.push_back(original->GetValue(i).second);
    firstSignal.push_back(signal->GetValue(i).second);
  }
  // The periods were resolved at the first read; later changes are not seen.
  original->PrimaryPeriod = 3;
  EXPECT_EQ(original->GetValue(100).second, first[100]);

  // A copy made after the first read keeps working once the original is gone.
  MACDSeries copy = *original;
  MACDSignalSeries signalCopy = *signal;
  original.reset();
  signal.reset();
  // Reset after the first pass, so the count below covers the copies' reads alone. Had a copy
  // rebuilt its averages, the total would exceed 600.
  inner->reads = 0;
  for (std::int64_t i = 0; i < 300; ++i) {
    EXPECT_EQ(copy.GetValue(i).second, first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(signalCopy.GetValue(i).second, firstSignal[static_cast<std::size_t>(i)]);
  }
  // Read from the caches: one x per value each, no pass over the inner series.
  EXPECT_EQ(inner->reads, 2 * 300);
}

TEST(MACDSeries, AFirstReadOutsideTheSeriesMakesTheChildrenAndFillsTheirCaches) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 10));
  MACDSeries macd{.InnerSeries = inner};
  // Two averages for the line (10 reads each); the signal's own line reads its two averages and
  // the inner x of each of its 10 values.
  fixtures::ExpectReadsOutside(macd, *inner, 50);
}

// Without an inner series the result is (0, 0); with one, an index outside it gives NaN for both x
// and y.
TEST(MACDSeries, BadInputGivesDefinedValues) {
  MACDSeries macd;
  MACDSignalSeries signal;
  MACDLineSeries line;
  EXPECT_EQ(macd.Len(), 0);
  EXPECT_EQ(signal.Len(), 0);
  EXPECT_EQ(line.Len(), 0);
  EXPECT_EQ(macd.GetValue(0), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(signal.GetValue(0), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(line.GetValue(0), (std::pair<double, double>{0, 0}));

  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 5));
  MACDSeries m{.InnerSeries = inner};
  MACDSignalSeries s{.InnerSeries = inner};
  MACDLineSeries l{.InnerSeries = inner};
  // One below the start, one past the last of five points, and the two extremes, where careless
  // index arithmetic would overflow.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{5}, INT64_MIN, INT64_MAX}) {
    for (auto [x, y] : {m.GetValue(index), s.GetValue(index), l.GetValue(index)}) {
      EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << index;
    }
  }
  // Points added after the first read of a value have no averages.
  for (auto [x, y] : {m.GetValue(4), s.GetValue(4), l.GetValue(4)}) EXPECT_EQ(x, 5);
  // The caches were filled for five points. Index 5 is now valid in the inner series, so its x is
  // read, but no average exists for it and y is NaN.
  inner->xs.push_back(6);
  inner->ys.push_back(6);
  for (auto [x, y] : {m.GetValue(5), s.GetValue(5), l.GetValue(5)}) {
    EXPECT_EQ(x, 6);
    EXPECT_TRUE(std::isnan(y));
  }
}

TEST(MACDSeries, LinesRenderTheirValuesAndTheMACDFeedsAHistogram) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(120));
  for (double& x : inner->xs) x -= 1000;
  auto line = std::make_shared<MACDLineSeries>(MACDLineSeries{.InnerSeries = inner});
  auto signal = std::make_shared<MACDSignalSeries>(MACDSignalSeries{.InnerSeries = inner});
  Style defaults{.StrokeWidth = 2, .StrokeColor = ColorBlue};
  // The handles share the objects made above, so children created while rendering show up in line
  // and signal, as checked after the loop.
  for (Series s : {Series(line), Series(signal)}) {
    auto drawn = fixtures::CallsOf(
        [&](Renderer& r, fixtures::Canvas& c) { s.Render(r, c.box, c.x, c.y, defaults); });
    ContinuousSeries values;
    ValueProvider vp = s.AsValueProvider();
    for (std::int64_t i = 0; i < vp.Len(); ++i) {
      values.XValues.push_back(vp.GetValue(i).first);
      values.YValues.push_back(vp.GetValue(i).second);
    }
    auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
      Draw::LineSeries(r, c.box, c.x, c.y, defaults, values);
    });
    // Rendering must issue the same calls as a plain line through the values read one by one, with
    // the same style and canvas.
    EXPECT_EQ(drawn, expected);
  }
  EXPECT_TRUE(line->ema1 && line->ema2);
  EXPECT_TRUE(signal->signal);

  auto macd = std::make_shared<MACDSeries>(MACDSeries{.InnerSeries = inner});
  HistogramSeries bars{.InnerSeries = macd};
  fixtures::ReferenceMACD expected = fixtures::ReferenceMACDOf(inner->ys, 26, 12, 9);
  ASSERT_EQ(bars.Len(), 120);
  for (std::int64_t i = 0; i < 120; ++i) {
    auto [x, y] = macd->GetValue(i);
    EXPECT_EQ(x, inner->xs[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(Close(y, expected.macd[static_cast<std::size_t>(i)], 1e-8)) << i;
    // A positive value fills the second slot and leaves 0 in the third; zero or a negative one
    // goes into the third.
    EXPECT_EQ(bars.GetBoundedValue(i),
              y > 0 ? std::make_tuple(x, y, 0.0) : std::make_tuple(x, 0.0, y));
  }
  EXPECT_TRUE(macd->signal && macd->macdl);  // the caller's object holds the children
}

}  // namespace
}  // namespace chart
