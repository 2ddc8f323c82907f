// A price with indicator series over it and a MACD panel below, on one canvas.
#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <utility>

#include "chart/all.hpp"

// A price chart with its indicators: Bollinger bands, simple and exponential moving averages and
// a regression line over the price, and below it a MACD panel (the MACD as a histogram with the
// MACD and signal lines) on the secondary axis. The two panels share one canvas: each axis's
// range leaves room for the other panel, and its ticks label only its own.
void IndicatorsChart(chart::Chart& c) {
  constexpr int kDays = 250;
  auto prices = std::make_shared<chart::ContinuousSeries>(chart::ContinuousSeries{
      .Name = "price",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(0)}});
  double price = 100;
  for (int day = 1; day <= kDays; ++day) {
    // A drifting walk with a slow swing and some day-to-day noise, the same on every run.
    price += 0.1 + 1.2 * std::sin(day / 19.0) + ((day * 7919) % 23 - 11) / 3.0;
    prices->XValues.push_back(day);
    prices->YValues.push_back(price);
  }

  // The caching series are held through shared pointers, so their caches are ours.
  auto bands = std::make_shared<chart::BollingerBandsSeries>(
      chart::BollingerBandsSeries{.Name = "bollinger bands (20, 2)",
                                  .Style = {.Show = true,
                                            .StrokeWidth = 1,
                                            .StrokeColor = chart::GetDefaultColor(0).WithAlpha(96),
                                            .FillColor = chart::GetDefaultColor(0).WithAlpha(24)},
                                  .Period = 20,
                                  .InnerSeries = prices});
  chart::SMASeries sma{
      .Name = "sma (20)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(1)},
      .Period = 20,
      .InnerSeries = prices};
  auto ema = std::make_shared<chart::EMASeries>(chart::EMASeries{
      .Name = "ema (12)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(2)},
      .Period = 12,
      .InnerSeries = prices});
  auto regression = std::make_shared<chart::LinearRegressionSeries>(
      chart::LinearRegressionSeries{.Name = "regression",
                                    .Style = {.Show = true,
                                              .StrokeWidth = 1.5,
                                              .StrokeColor = chart::GetDefaultColor(3),
                                              .StrokeDashArray = {6, 4}},
                                    .InnerSeries = prices});
  auto macd = std::make_shared<chart::MACDSeries>(chart::MACDSeries{.InnerSeries = prices});
  chart::HistogramSeries histogram{.Name = "macd (26, 12, 9)",
                                   .Style = {.Show = true,
                                             .StrokeWidth = 1,
                                             .StrokeColor = chart::GetDefaultColor(4),
                                             .FillColor = chart::GetDefaultColor(4).WithAlpha(128)},
                                   .YAxis = chart::YAxisTypeSecondary,
                                   .InnerSeries = macd};
  auto macdLine = std::make_shared<chart::MACDLineSeries>(chart::MACDLineSeries{
      .Name = "macd line",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorBlack},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});
  auto signal = std::make_shared<chart::MACDSignalSeries>(chart::MACDSignalSeries{
      .Name = "signal",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::GetAlternateColor(2)},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});

  // The price panel takes the top five eighths, the MACD panel the bottom quarter.
  double low = prices->YValues[0], high = low, swing = 0;
  for (std::int64_t i = 0; i < bands->Len(); ++i) {
    auto [x, upper, lower] = bands->GetBoundedValue(i);
    low = std::min({low, lower, prices->YValues[static_cast<std::size_t>(i)]});
    high = std::max({high, upper, prices->YValues[static_cast<std::size_t>(i)]});
    swing = std::max(
        {swing, std::fabs(macd->GetValue(i).second), std::fabs(macdLine->GetValue(i).second)});
  }
  double span = high - low;
  chart::Ticks priceTicks{{low - 0.55 * span, ""}, {high + 0.05 * span, ""}};
  for (double v = std::ceil(low / 20) * 20; v <= high; v += 20) {
    priceTicks.push_back({v, chart::FloatValueFormatterWithFormat(v, "%.0f")});
  }
  double reach = 1.1 * swing;
  chart::Ticks macdTicks{{-reach, ""},
                         {-swing, chart::FloatValueFormatterWithFormat(-swing, "%.1f")},
                         {0, "0"},
                         {swing, chart::FloatValueFormatterWithFormat(swing, "%.1f")},
                         {-reach + 2 * reach / 0.25, ""}};

  chart::Style grid{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.Title = "Price and indicators";
  c.TitleStyle = {.Show = true};
  c.Height = 500;
  c.Background.Padding = {.Top = 50, .Left = 20};
  c.XAxis.Name = "trading day";
  c.XAxis.NameStyle = {.Show = true};
  c.XAxis.Style = {.Show = true};
  c.XAxis.ValueFormatter = [](const std::any& v) {
    return chart::FloatValueFormatterWithFormat(v, "%.0f");
  };
  c.YAxis.Name = "price";
  c.YAxis.NameStyle = {.Show = true};
  c.YAxis.Style = {.Show = true};
  c.YAxis.Ticks = priceTicks;
  c.YAxis.GridMajorStyle = grid;
  c.YAxisSecondary.Name = "macd";
  c.YAxisSecondary.NameStyle = {.Show = true};
  c.YAxisSecondary.Style = {.Show = true};
  c.YAxisSecondary.Zero.Style = grid;
  c.YAxisSecondary.Ticks = macdTicks;
  c.Series = {bands, prices, sma, ema, regression, histogram, macdLine, signal};
  c.Elements = {chart::Legend(c)};
}

int main() {
  chart::Chart c;
  IndicatorsChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_indicators.png", chart::PNG}, {"chart_indicators.svg", chart::SVG}};
  for (const auto& [file, provider] : outputs) {
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
