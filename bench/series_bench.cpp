// The cost of reading a series through its handle, against reading the record directly, and of
// drawing a line series into a renderer that does nothing.
#include <benchmark/benchmark.h>

#include <functional>

#include "chart/continuous_range.hpp"
#include "chart/continuous_series.hpp"
#include "chart/draw.hpp"

namespace {

// Makes x count up from 0 to n - 1 and y cycle through 0 to 16, which is why BM_LineSeries uses a
// y range of 0 to 16.
chart::ContinuousSeries MakeSeries(std::int64_t n) {
  chart::ContinuousSeries s;
  for (std::int64_t i = 0; i < n; ++i) {
    s.XValues.push_back(static_cast<double>(i));
    s.YValues.push_back(static_cast<double>(i % 17));
  }
  return s;
}

// Satisfies the renderer interface with empty methods, so a timing through it shows the cost of
// preparing the drawing and calling the renderer, not of painting.
class NullRenderer : public chart::Renderer {
 public:
  std::int64_t points = 0;
  void ArcTo(std::int64_t, std::int64_t, double, double, double, double) override {}
  void Circle(double, std::int64_t, std::int64_t) override {}
  void ClearTextRotation() override {}
  void Close() override {}
  void Fill() override {}
  void FillStroke() override {}
  double GetDPI() override { return 92; }
  // Mixing both coordinates into a total makes their computation necessary. The result is no count
  // of points, only a value for the benchmark to consume.
  void LineTo(std::int64_t x, std::int64_t y) override { points += x ^ y; }
  chart::Box MeasureText(std::string_view) override { return {}; }
  void MoveTo(std::int64_t, std::int64_t) override {}
  void QuadCurveTo(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {}
  std::expected<void, chart::Error> Save(std::ostream&) override { return {}; }
  void SetDPI(double) override {}
  void SetFillColor(chart::Color) override {}
  void SetFont(chart::FontPtr) override {}
  void SetFontColor(chart::Color) override {}
  void SetFontSize(double) override {}
  void SetStrokeColor(chart::Color) override {}
  void SetStrokeDashArray(std::span<const double>) override {}
  void SetStrokeWidth(double) override {}
  void SetTextRotation(double) override {}
  void Stroke() override {}
  void Text(std::string_view, std::int64_t, std::int64_t) override {}
};

void BM_ReadDirect(benchmark::State& state) {
  chart::ContinuousSeries s = MakeSeries(state.range(0));
  for (auto _ : state) {
    double sum = 0;
    // The same loop as in BM_ReadThroughHandle, but on the concrete type. The difference between
    // the two times is the price of going through the handle.
    for (std::int64_t i = 0; i < s.Len(); ++i) sum += s.GetValue(i).second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDirect)->Arg(100'000);

void BM_ReadThroughHandle(benchmark::State& state) {
  // The handle is built before the loop, so only calls to Len and GetValue through it are
  // measured.
  chart::ValueProvider vp = MakeSeries(state.range(0));
  for (auto _ : state) {
    double sum = 0;
    for (std::int64_t i = 0; i < vp.Len(); ++i) sum += vp.GetValue(i).second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadThroughHandle)->Arg(100'000);

void BM_LineSeries(benchmark::State& state) {
  chart::ContinuousSeries s = MakeSeries(state.range(0));
  // The third values, 1000 and 400, match the last two numbers of the box passed to LineSeries;
  // change them together.
  chart::Range x = chart::ContinuousRange{0, static_cast<double>(state.range(0)), 1000};
  chart::Range y = chart::ContinuousRange{0, 16, 400};
  NullRenderer r;
  for (auto _ : state) {
    // std::ref passes a reference to the series, so up to 100,000 points are not copied per
    // iteration. s must outlive the call, and does.
    chart::Draw::LineSeries(r, chart::Box{0, 0, 1000, 400}, x, y, chart::Style{}, std::ref(s));
  }
  // Reads the total gathered by LineTo, so the coordinates passed to it count as used.
  benchmark::DoNotOptimize(r.points);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineSeries)->Arg(1'000)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();
