// The cost of a whole chart render: a line chart of 1,000 or 100,000 hourly points on a time axis,
// with a title, grid lines and a legend, 1024x400, rendered to SVG and to PNG. Reports milliseconds
// per render and the bytes written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "chart/chart.hpp"
#include "chart/date.hpp"
#include "chart/defaults.hpp"
#include "chart/legend.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/time_series.hpp"
#include "chart/vector_renderer.hpp"

namespace {

// Built once per size and shared through its handle, as a caller reuses a large series.
std::shared_ptr<chart::TimeSeries> Series(std::int64_t points) {
  auto series = std::make_shared<chart::TimeSeries>();
  series->Name = "value";
  const std::int64_t start = 1'600'000'000;
  double value = 100;
  for (std::int64_t i = 0; i < points; ++i) {
    series->XValues.push_back(chart::Time::FromUnix(start + i * 3600, 0, chart::Zone::UTC()));
    value += std::sin(static_cast<double>(i) * 0.37) + 0.01 * std::cos(static_cast<double>(i));
    series->YValues.push_back(value);
  }
  return series;
}

void RenderChart(benchmark::State& state, const chart::RendererProvider& provider) {
  std::shared_ptr<chart::TimeSeries> series = Series(state.range(0));
  const chart::Style grid{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  chart::Chart c;
  c.Title = "Hourly values";
  c.TitleStyle = {.Show = true};
  c.Width = 1024;
  c.Height = 400;
  c.XAxis.Style = {.Show = true};
  c.XAxis.GridMajorStyle = grid;
  c.XAxis.GridMinorStyle = grid;
  c.YAxis.Style = {.Show = true};
  c.YAxis.GridMajorStyle = grid;
  c.YAxis.GridMinorStyle = grid;
  c.Series = {series};
  c.Elements = {chart::Legend(c)};

  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    auto done = c.Render(provider, out);
    if (!done) {
      state.SkipWithError(done.error().message().c_str());
      break;
    }
    bytes = static_cast<std::int64_t>(out.tellp());
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void BM_ChartSVG(benchmark::State& state) { RenderChart(state, chart::SVG); }
BENCHMARK(BM_ChartSVG)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChartPNG(benchmark::State& state) { RenderChart(state, chart::PNG); }
BENCHMARK(BM_ChartPNG)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
