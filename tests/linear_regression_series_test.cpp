#include "chart/linear_regression_series.hpp"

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

void ExpectPoint(std::pair<double, double> actual, double x, double y) {
  EXPECT_NEAR(actual.first, x, 1e-7);
  EXPECT_NEAR(actual.second, y, 1e-7);
}

TEST(LinearRegressionSeries, FitsTheWindow) {
  LinearRegressionSeries up{.InnerSeries = fixtures::Ramp(1, 100)};
  EXPECT_EQ(up.Len(), 100);
  ExpectPoint(up.GetValue(0), 1, 1);
  ExpectPoint(up.GetLastValue(), 100, 100);

  LinearRegressionSeries down{.InnerSeries = fixtures::Ramp(100, 1)};
  ExpectPoint(down.GetValue(0), 100, 100);
  ExpectPoint(down.GetLastValue(), 1, 1);

  // A window that ends early: the last value extends the line to the point after it.
  LinearRegressionSeries part{.Window = 10, .Offset = 10, .InnerSeries = fixtures::Ramp(100, 1)};
  EXPECT_EQ(part.Len(), 10);
  EXPECT_EQ(part.GetEndIndex(), 20);
  ExpectPoint(part.GetValue(0), 90, 90);
  ExpectPoint(part.GetLastValue(), 80, 80);

  // On a line the fit is exact; the slope is per unit of normalised x.
  CheckedSeries line;
  for (int x = 1; x <= 10; ++x) {
    line.xs.push_back(x);
    line.ys.push_back(2 * x + 1);
  }
  LinearRegressionSeries exact{.InnerSeries = line};
  for (std::int64_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(exact.GetValue(i).second, 2 * (i + 1) + 1, 1e-12);
  }
  EXPECT_NEAR(exact.m, 2 * exact.stddevx, 1e-12);
  EXPECT_NEAR(exact.avgx, 5.5, 1e-12);
}

TEST(LinearRegressionSeries, MatchesAPlainLeastSquaresFitOverGeneratedPoints) {
  auto inner = std::make_shared<CheckedSeries>(fixtures::Generated(300));
  struct Case {
    std::int64_t window, offset;
  };
  for (Case c : {Case{0, 0}, Case{50, 20}, Case{2, 100}, Case{400, 250}, Case{-5, -7}}) {
    LinearRegressionSeries fit{.Window = c.window, .Offset = c.offset, .InnerSeries = inner};
    auto first = static_cast<std::size_t>(fit.GetOffset());
    auto count = static_cast<std::size_t>(fit.Len());
    auto [slope, intercept] = fixtures::ReferenceLine(*inner, first, count);
    for (std::int64_t i = 0; i < fit.Len(); ++i) {
      double x = inner->xs[first + static_cast<std::size_t>(i)];
      auto [fx, fy] = fit.GetValue(i);
      EXPECT_EQ(fx, x);
      EXPECT_TRUE(Close(fy, intercept + slope * x, 1e-8)) << c.window << " at " << i;
    }
    double endX = inner->xs[static_cast<std::size_t>(fit.GetEndIndex())];
    EXPECT_TRUE(Close(fit.GetLastValue().second, intercept + slope * endX, 1e-8));
  }
}

TEST(LinearRegressionSeries, FitsOnceEvenWhenTheLineIsZero) {
  // A series of zeros fits to m = b = 0; it is still fitted only once.
  auto zeros = std::make_shared<CheckedSeries>();
  for (int i = 0; i < 1000; ++i) {
    zeros->xs.push_back(i);
    zeros->ys.push_back(0);
  }
  LinearRegressionSeries fit{.InnerSeries = zeros};
  for (std::int64_t i = 0; i < 1000; ++i) EXPECT_EQ(fit.GetValue(i).second, 0);
  EXPECT_EQ(fit.m, 0);
  EXPECT_EQ(fit.b, 0);
  EXPECT_EQ(zeros->reads, 2 * 1000 + 1000);  // the fit reads every point twice, then x each

  // The fit is kept: new data and fields are not seen by it.
  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 10));
  LinearRegressionSeries kept{.InnerSeries = inner};
  ExpectPoint(kept.GetValue(4), 5, 5);
  inner->ys.assign(10, 100);
  kept.Offset = 2;
  ExpectPoint(kept.GetValue(0), 3, 3);
  EXPECT_EQ(kept.Len(), 8);  // the length follows the fields
}

TEST(LinearRegressionSeries, BadInputGivesDefinedValues) {
  LinearRegressionSeries none;
  EXPECT_EQ(none.Len(), 0);
  EXPECT_EQ(none.GetWindow(), 0);
  EXPECT_EQ(none.GetEndIndex(), -1);
  EXPECT_EQ(none.GetValue(0), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(none.GetLastValue(), (std::pair<double, double>{0, 0}));

  // One point, or x values that are all equal: no spread, NaN fits.
  LinearRegressionSeries one{.InnerSeries = fixtures::Points({3}, {4})};
  EXPECT_EQ(one.Len(), 1);
  EXPECT_EQ(one.GetValue(0).first, 3);
  EXPECT_TRUE(std::isnan(one.GetValue(0).second));
  LinearRegressionSeries upright{.InnerSeries = fixtures::Points({2, 2, 2}, {1, 5, 9})};
  EXPECT_TRUE(std::isnan(upright.GetValue(1).second));

  // An offset at or past the end leaves the window empty: nothing is drawn or fitted.
  auto inner = std::make_shared<CheckedSeries>(fixtures::Ramp(1, 10));
  for (std::int64_t offset : {std::int64_t{10}, std::int64_t{11}, INT64_MAX}) {
    LinearRegressionSeries past{.Offset = offset, .InnerSeries = inner};
    EXPECT_EQ(past.Len(), 0) << offset;
    EXPECT_EQ(past.GetEndIndex(), 9);
    auto [x, y] = past.GetValue(0);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y));
    auto [lx, ly] = past.GetLastValue();
    EXPECT_EQ(lx, 10);
    EXPECT_TRUE(std::isnan(ly));
    EXPECT_FALSE(past.fitted);
  }

  // A negative window means the whole series, a negative offset counts as 0.
  LinearRegressionSeries negative{.Window = -3, .Offset = -2, .InnerSeries = inner};
  EXPECT_EQ(negative.GetWindow(), 10);
  EXPECT_EQ(negative.GetOffset(), 0);
  EXPECT_EQ(negative.Len(), 10);
  ExpectPoint(negative.GetValue(0), 1, 1);
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{10}, INT64_MIN, INT64_MAX}) {
    auto [x, y] = negative.GetValue(index);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << index;
  }

  // An empty series is fitted once it has points.
  auto later = std::make_shared<CheckedSeries>();
  LinearRegressionSeries waiting{.InnerSeries = later};
  auto [ex, ey] = waiting.GetLastValue();
  EXPECT_TRUE(std::isnan(ex) && std::isnan(ey));
  *later = fixtures::Ramp(1, 5);
  ExpectPoint(waiting.GetLastValue(), 5, 5);

  // A NaN or an infinity in the window spoils the whole fit.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf}) {
    LinearRegressionSeries badY{.InnerSeries = fixtures::Points({1, 2, 3}, {1, bad, 3})};
    LinearRegressionSeries badX{.InnerSeries = fixtures::Points({1, bad, 3}, {1, 2, 3})};
    EXPECT_TRUE(std::isnan(badY.GetValue(0).second));
    EXPECT_TRUE(std::isnan(badX.GetValue(0).second));
  }
}

TEST(LinearRegressionSeries, RendersTheFittedLine) {
  auto inner = fixtures::Generated(80);
  for (double& x : inner.xs) x -= 1000;
  auto fit = std::make_shared<LinearRegressionSeries>(
      LinearRegressionSeries{.Style = {.StrokeWidth = 2}, .Window = 40, .InnerSeries = inner});
  Style defaults{.StrokeColor = ColorBlue};
  auto drawn = fixtures::CallsOf(
      [&](Renderer& r, fixtures::Canvas& c) { Series(fit).Render(r, c.box, c.x, c.y, defaults); });
  EXPECT_TRUE(fit->fitted);
  ContinuousSeries values;
  for (std::int64_t i = 0; i < fit->Len(); ++i) {
    values.XValues.push_back(fit->GetValue(i).first);
    values.YValues.push_back(fit->GetValue(i).second);
  }
  ASSERT_EQ(values.Len(), 40);
  auto expected = fixtures::CallsOf([&](Renderer& r, fixtures::Canvas& c) {
    Draw::LineSeries(r, c.box, c.x, c.y, Style{.StrokeWidth = 2, .StrokeColor = ColorBlue}, values);
  });
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace chart
