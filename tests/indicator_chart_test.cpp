// The indicator series plotted on a chart: the caching kinds go in through std::shared_ptr and
// their caches, windows and fits land on the caller's objects.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "chart/bollinger_band_series.hpp"
#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/ema_series.hpp"
#include "chart/histogram_series.hpp"
#include "chart/linear_regression_series.hpp"
#include "chart/macd_series.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/sma_series.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/indicator_fixtures.hpp"

namespace chart {
namespace {

TEST(IndicatorChart, CachingSeriesFillTheCallersObjects) {
  fixtures::CheckedSeries points = fixtures::Generated(200);
  auto prices = std::make_shared<ContinuousSeries>(
      ContinuousSeries{.Name = "price", .XValues = points.xs, .YValues = points.ys});
  auto ema = std::make_shared<EMASeries>(EMASeries{.InnerSeries = prices});
  auto bands = std::make_shared<BollingerBandsSeries>(BollingerBandsSeries{.InnerSeries = prices});
  auto fit =
      std::make_shared<LinearRegressionSeries>(LinearRegressionSeries{.InnerSeries = prices});
  auto macd = std::make_shared<MACDSeries>(MACDSeries{.InnerSeries = prices});
  auto line = std::make_shared<MACDLineSeries>(
      MACDLineSeries{.YAxis = YAxisTypeSecondary, .InnerSeries = prices});
  auto signal = std::make_shared<MACDSignalSeries>(
      MACDSignalSeries{.YAxis = YAxisTypeSecondary, .InnerSeries = prices});
  Chart c{.Series = {ContinuousSeries{.XValues = points.xs, .YValues = points.ys}, prices,
                     SMASeries{.InnerSeries = prices}, ema, bands, fit,
                     HistogramSeries{.YAxis = YAxisTypeSecondary, .InnerSeries = macd}, line,
                     signal}};
  std::ostringstream out;
  auto rendered = c.Render(SVG, out);
  ASSERT_TRUE(rendered) << rendered.error().message();
  EXPECT_NE(out.str().find("<svg"), std::string::npos);

  EXPECT_EQ(ema->cache.size(), 200u);
  ASSERT_TRUE(bands->valueBuffer);
  EXPECT_EQ(bands->valueBuffer->Len(), 16);  // the drawing pass ended on a full window
  EXPECT_TRUE(fit->fitted);
  EXPECT_TRUE(macd->signal && macd->macdl);
  EXPECT_EQ(macd->macdl->ema1->cache.size(), 200u);
  EXPECT_TRUE(line->ema1 && line->ema2 && signal->signal);

  // A second render reads the kept caches and starts the windows over: the same image.
  std::ostringstream again;
  ASSERT_TRUE(c.Render(SVG, again));
  EXPECT_EQ(again.str(), out.str());

  std::ostringstream png;
  auto raster = c.Render(PNG, png);
  ASSERT_TRUE(raster) << raster.error().message();
  EXPECT_EQ(png.str().substr(1, 3), "PNG");
}

}  // namespace
}  // namespace chart
