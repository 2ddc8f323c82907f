/*
 * Checks EMASeries, an exponential moving average computed over an inner series and kept in a
 * cache. The first read runs through the whole inner series and stores an average per point; later
 * reads take y from the cache but x from the inner series. Much of what is tested follows from
 * that split: when the cache fills, what it misses afterwards, and which object owns it when the
 * series is drawn through a Series handle. The numeric tests compare against fixed values and a
 * separate reference computation.
 */
#include "chart/ema_series.hpp"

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

TEST(EMASeries, PeriodAndSmoothingFactor) {
  EXPECT_EQ(EMASeries{.Period = 26}.GetSigma(), 2.0 / 27);
  EXPECT_EQ(EMASeries{}.GetPeriod(), 12);
  EXPECT_EQ(EMASeries{}.GetSigma(), 2.0 / 13);
  // A period below 1 falls back to the default of 12, while 1 is accepted and gives a factor of 1,
  // so that each average equals its input.
  EXPECT_EQ(EMASeries{.Period = -1}.GetPeriod(), 12);
  EXPECT_EQ(EMASeries{.Period = 1}.GetSigma(), 1);
  // The period plus one is taken in floating point, so the largest period cannot overflow.
  EXPECT_GT(EMASeries{.Period = INT64_MAX}.GetSigma(), 0);
}

TEST(EMASeries, IsSeededWithTheFirstValue) {
  EMASeries ema{.Period = 26, .InnerSeries = fixtures::Cycle(50)};
  EXPECT_EQ(ema.Len(), 50);
  // The factor is 2/27 and the input begins 1, 2, 3. The first average is the first value itself,
  // the second is 1 + (2 - 1) * 2/27 = 1.0741, the third 1.0741 + (3 - 1.0741) * 2/27 = 1.2167.
  const double begins[] = {1, 1.074074074, 1.216735254, 1.422903013, 1.68787316};
  for (int i = 0; i < 5; ++i) {
    auto [x, y] = ema.GetValue(i);
    EXPECT_EQ(x, i + 1);
    EXPECT_NEAR(y, begins[i], 1e-4) << i;
  }
  auto [lx, ly] = ema.GetLastValue();
  EXPECT_EQ(lx, 50);
  EXPECT_NEAR(ly, 2.797684768, 1e-4);
}

TEST(EMASeries, MatchesAPlainComputationOverGeneratedPoints) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  // Period 0 stands for the default and 1000 is longer than the 300 points, which still yields an
  // average for each of them.
  for (std::int64_t period : {1, 5, 0, 26, 1000}) {
    // Each period needs its own EMASeries, because a filled cache ignores a change of Period. The
    // reference is given GetPeriod() rather than period, so that 0 is compared as 12.
    EMASeries ema{.Period = period, .InnerSeries = inner};
    std::vector<double> expected =
        fixtures::ReferenceEMA(inner->ys, static_cast<double>(ema.GetPeriod()));
    for (std::int64_t i = 0; i < ema.Len(); ++i) {
      auto [x, y] = ema.GetValue(i);
      EXPECT_EQ(x, inner->xs[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(Close(y, expected[static_cast<std::size_t>(i)])) << period << " at " << i;
    }
  }
}

TEST(EMASeries, FillsItsCacheInOnePassOnTheFirstRead) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(200));
  EMASeries ema{.Period = 10, .InnerSeries = inner};
  EXPECT_TRUE(ema.cache.empty());
  double first = ema.GetValue(0).second;
  EXPECT_EQ(inner->reads, 200 + 1);  // the pass, then the x of index 0
  EXPECT_EQ(ema.cache.size(), 200u);
  inner->reads = 0;
  for (std::int64_t i = 0; i < 200; ++i) ema.GetValue(i);
  EXPECT_EQ(inner->reads, 200);  // one x per value

  // The cache is never refreshed: a new period or changed data go unseen...
  ema.Period = 3;
  // The first value seeds the whole average, so a recomputation would change the result at index 0
  // by 100.
  inner->ys[0] += 100;
  EXPECT_EQ(ema.GetValue(0).second, first);
  // ...and points added later have an x but no average.
  inner->xs.push_back(9999);
  inner->ys.push_back(1);
  // Len follows the inner series, not the cache, so it can exceed the number of averages: here 201
  // against 200.
  EXPECT_EQ(ema.Len(), 201);
  auto [x, y] = ema.GetLastValue();
  EXPECT_EQ(x, 9999);
  EXPECT_TRUE(std::isnan(y));
}

TEST(EMASeries, AFirstReadOutsideTheSeriesFillsTheCache) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 10));
  EMASeries ema{.InnerSeries = inner};
  fixtures::ExpectReadsOutside(ema, *inner, 10);
  // The fill does not depend on the index asked for; all ten averages are stored even though that
  // index has no value.
  EXPECT_EQ(ema.cache.size(), 10u);
}

// An empty cache counts as not yet filled, so a read that found no points does not block a later
// fill.
TEST(EMASeries, AnEmptyInnerSeriesIsReadAgainUntilItHasValues) {
  auto inner = std::make_shared<CheckedSeries>();
  EMASeries ema{.InnerSeries = inner};
  // An inner series without points gives NaN for both x and y, unlike a missing inner series,
  // which gives zeros.
  auto [ex, ey] = ema.GetLastValue();
  EXPECT_TRUE(std::isnan(ex) && std::isnan(ey));
  EXPECT_TRUE(ema.cache.empty());
  inner->xs = {1, 2};
  inner->ys = {4, 8};
  auto [x, y] = ema.GetLastValue();
  EXPECT_EQ(x, 2);
  // The two points give 4 + (8 - 4) * 2/13, about 4.615, with the default period.
  EXPECT_DOUBLE_EQ(y, 4 + 4 * 2.0 / 13);
}

TEST(EMASeries, BadInputGivesDefinedValues) {
  EMASeries none;
  EXPECT_EQ(none.Len(), 0);
  EXPECT_EQ(none.GetValue(3), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(none.GetLastValue(), (std::pair<double, double>{0, 0}));

  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 5));
  EMASeries ema{.Period = -4, .InnerSeries = inner};
  // The valid indexes are 0 to 4. The list holds the nearest index on either side and the two
  // extremes of the type.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{5}, INT64_MIN, INT64_MAX}) {
    auto [x, y] = ema.GetValue(index);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << index;
  }

  // A NaN spoils its average and every later one; an infinity gives an infinite average, and
  // the next one is NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EMASeries gap{.Period = 3, .InnerSeries = fixtures::Points({1, 2, 3}, {1, nan, 3})};
  EXPECT_EQ(gap.GetValue(0).second, 1);
  EXPECT_TRUE(std::isnan(gap.GetValue(1).second) && std::isnan(gap.GetValue(2).second));
  EMASeries spike{.Period = 3, .InnerSeries = fixtures::Points({1, 2, 3}, {1, inf, 3})};
  // With a factor of 0.5 the second average is 1 + (inf - 1) * 0.5 = inf. The third adds (3 - inf)
  // * 0.5 = -inf to it, and inf - inf is NaN.
  EXPECT_EQ(spike.GetValue(1).second, inf);
  EXPECT_TRUE(std::isnan(spike.GetValue(2).second));
}

TEST(EMASeries, ACachePutInThroughASharedPointerIsTheCallers) {
  auto ema = std::make_shared<EMASeries>(
      EMASeries{.Style = {.StrokeWidth = 2}, .Period = 2, .InnerSeries = fixtures::Ramp(10, 60)});
  Series handle = ema;
  // The series sets only the width and the defaults only the colour, so the expected drawing below
  // needs both: width 2 from the one, blue from the other.
  Style defaults{.StrokeColor = ColorBlue};
  auto drawn = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { handle.Render(r, c.box, c.x, c.y, defaults); });
  // The handle shares the caller's object, so rendering fills the cache seen through ema: 51
  // averages for the values 10 to 60.
  EXPECT_EQ(ema->cache.size(), 51u);

  // The averages are copied into a plain series and drawn directly; equal call logs show that
  // Render draws just that line.
  ContinuousSeries values;
  for (std::int64_t i = 0; i < ema->Len(); ++i) {
    values.XValues.push_back(ema->GetValue(i).first);
    values.YValues.push_back(ema->GetValue(i).second);
  }
  auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Draw::LineSeries(r, c.box, c.x, c.y, Style{.StrokeWidth = 2, .StrokeColor = ColorBlue}, values);
  });
  EXPECT_EQ(drawn, expected);

  // Built from the record itself, the handle holds a copy: the copy fills its cache.
  EMASeries record{.InnerSeries = fixtures::Ramp(1, 3)};
  // The copy is made before any read, so both caches start empty and a later fill of one cannot
  // reach the other.
  Series copied = record;
  copied.AsValueProvider().GetValue(0);
  EXPECT_TRUE(record.cache.empty());
  EXPECT_EQ(copied.target<EMASeries>()->cache.size(), 3u);
}

}  // namespace
}  // namespace chart
