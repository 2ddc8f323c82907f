// The raster renderer at chart scale: strokes of 1,000 and 100,000 points and a few hundred text
// labels into a 1024x400 image, with drawing and PNG encoding timed apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "chart/defaults.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/style.hpp"

namespace {

constexpr std::int64_t kWidth = 1024;
constexpr std::int64_t kHeight = 400;

// The factory's result wraps a unique_ptr, which is moved out because it cannot be copied.
std::unique_ptr<chart::Renderer> Make() { return std::move(*chart::PNG(kWidth, kHeight)); }

void DrawPolyline(chart::Renderer& r, std::int64_t points) {
  chart::Style{.StrokeWidth = 1, .StrokeColor = chart::GetDefaultColor(0)}.WriteToRenderer(r);
  for (std::int64_t i = 0; i < points; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(points);
    // t stays below 1, so x runs from 10 to at most 1013. With 100,000 points about 100 in a row
    // share an x, which gives many purely vertical steps. y is cut to a whole number between 50
    // and 350.
    auto x = static_cast<std::int64_t>(t * (kWidth - 20)) + 10;
    auto y = static_cast<std::int64_t>(200 + 150 * std::sin(t * 60) * std::cos(t * 7));
    if (i == 0) {
      r.MoveTo(x, y);
    } else {
      r.LineTo(x, y);
    }
  }
  r.Stroke();
}

void DrawLabels(chart::Renderer& r, int labels) {
  chart::Style{
      .FontSize = 10, .FontColor = chart::DefaultTextColor, .Font = *chart::GetDefaultFont()}
      .WriteToRenderer(r);
  for (int i = 0; i < labels; ++i) {
    // Nineteen labels share a row and rows are 18 apart: i = 18 lands at (964, 20), i = 19 at (17,
    // 38). The 300th label is at y = 290, still inside the image.
    r.Text("12.50", 10 + (i * 53) % 1000, 20 + (i / 19) * 18);
  }
}

void BM_StrokePolyline(benchmark::State& state) {
  for (auto _ : state) {
    // A new renderer per iteration keeps earlier drawing out of the next one, so creating and
    // destroying it is part of the time.
    auto r = Make();
    DrawPolyline(*r, state.range(0));
    benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StrokePolyline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TextLabels(benchmark::State& state) {
  for (auto _ : state) {
    auto r = Make();
    DrawLabels(*r, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(r.get());
  }
}
BENCHMARK(BM_TextLabels)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_EncodeChartImage(benchmark::State& state) {
  // The picture is drawn once, before the loop, so Save is measured without the drawing. The white
  // rectangle must come first, or it would cover the line and labels.
  auto r = Make();
  chart::Style{.FillColor = chart::ColorWhite}.WriteToRenderer(*r);
  r->MoveTo(0, 0);
  r->LineTo(kWidth, 0);
  r->LineTo(kWidth, kHeight);
  r->LineTo(0, kHeight);
  r->Close();
  r->Fill();
  DrawPolyline(*r, 1000);
  DrawLabels(*r, 300);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(r->Save(out));
    bytes = out.str().size();
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeChartImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
