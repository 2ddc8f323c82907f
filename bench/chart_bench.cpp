// The cost of a whole chart render, 1024x400, into memory and into a file, as PNG and as SVG: a
// line of 1,000 to 1,000,000 points a minute apart on a time axis with a title, grid lines and a
// legend; a bar chart; a pie. For reference in the same run, Cairo strokes the same line (and
// writes it as PNG), and libdeflate at level 1 encodes the 1,000-point chart's image. Reports
// milliseconds per render and the bytes written, then a summary of each case beside its goal and
// its ratio to the two references.
#include <benchmark/benchmark.h>

#ifdef CHART_HAVE_CAIRO
#include <cairo.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/chart_workload.hpp"
#include "bench/png_images.hpp"
#include "chart/platform/png.hpp"

namespace {

// The random walks, built once per size.
std::shared_ptr<chart::TimeSeries> Walk(std::int64_t points) {
  static std::map<std::int64_t, std::shared_ptr<chart::TimeSeries>> walks;
  auto& walk = walks[points];
  if (!walk) walk = chart_bench::RandomWalk(points);
  return walk;
}

std::filesystem::path ScratchFile() {
  return std::filesystem::temp_directory_path() / ("chart_bench_" + std::to_string(getpid()));
}

// Renders c once per iteration into memory or into a scratch file.
template <class C>
void Run(benchmark::State& state, const C& c, const chart::RendererProvider& provider,
         bool to_file) {
  const std::filesystem::path file = ScratchFile();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::expected<void, chart::Error> done;
    if (to_file) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      done = c.Render(provider, out);
      bytes = static_cast<std::int64_t>(out.tellp());
    } else {
      std::ostringstream out;
      done = c.Render(provider, out);
      bytes = static_cast<std::int64_t>(out.tellp());
    }
    if (!done) {
      state.SkipWithError(done.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
  if (to_file) std::filesystem::remove(file);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Line(benchmark::State& state, chart::RendererProvider provider, bool to_file) {
  chart::Chart c;
  chart_bench::LineChart(c, Walk(state.range(0)));
  Run(state, c, provider, to_file);
}
BENCHMARK_CAPTURE(BM_Line, png_memory, chart::PNG, false)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Line, svg_memory, chart::SVG, false)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Line, png_file, chart::PNG, true)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Line, svg_file, chart::SVG, true)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_Bar(benchmark::State& state, chart::RendererProvider provider, bool to_file) {
  Run(state, chart_bench::BarChart(), provider, to_file);
}
BENCHMARK_CAPTURE(BM_Bar, png_memory, chart::PNG, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bar, svg_memory, chart::SVG, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bar, png_file, chart::PNG, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bar, svg_file, chart::SVG, true)->Unit(benchmark::kMillisecond);

void BM_Pie(benchmark::State& state, chart::RendererProvider provider, bool to_file) {
  Run(state, chart_bench::PieChart(), provider, to_file);
}
BENCHMARK_CAPTURE(BM_Pie, png_memory, chart::PNG, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pie, svg_memory, chart::SVG, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pie, png_file, chart::PNG, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pie, svg_file, chart::SVG, true)->Unit(benchmark::kMillisecond);

// Reference: the 1,000-point chart's image encoded by libdeflate at level 1, without filtering,
// through the same chunk writer (the encoder that PNG renders used before the chart compressor).
void BM_EncodeReference(benchmark::State& state) {
  chart::Chart c;
  chart_bench::LineChart(c, Walk(1000));
  const chart_bench::RgbaImage image = chart_bench::Rendered(c);
  const chart::platform::PngOptions options{.CompressionLevel = 1,
                                            .Compressor = chart::platform::PngCompressor::General};
  for (auto _ : state) {
    auto png = chart::platform::EncodePng(image, options);
    if (!png) {
      state.SkipWithError(png.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(png->data());
  }
}
BENCHMARK(BM_EncodeReference)
    ->Name("BM_EncodeReference/libdeflate_L1/line1000")
    ->Unit(benchmark::kMillisecond);

#ifdef CHART_HAVE_CAIRO
// The line alone through Cairo: a white 1024x400 image, the walk scaled to it and stroked 1.5
// pixels wide with default antialiasing; with_png also writes the image as PNG into memory.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void BM_CairoLine(benchmark::State& state, bool with_png) {
  const std::shared_ptr<chart::TimeSeries> walk = Walk(state.range(0));
  const std::vector<double>& ys = walk->YValues;
  double lo = ys[0], hi = ys[0];
  for (double y : ys) lo = std::min(lo, y), hi = std::max(hi, y);
  const double sx = 1000.0 / static_cast<double>(ys.size());
  const double sy = 360.0 / (hi - lo);
  std::string png;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 400);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 10, 380 - (ys[0] - lo) * sy);
    for (std::size_t i = 1; i < ys.size(); ++i) {
      cairo_line_to(cr, 10 + static_cast<double>(i) * sx, 380 - (ys[i] - lo) * sy);
    }
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    if (with_png) {
      png.clear();
      cairo_surface_write_to_png_stream(surface, AppendTo, &png);
    }
    benchmark::ClobberMemory();
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo failed");
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK_CAPTURE(BM_CairoLine, raster, false)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CairoLine, png_memory, true)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
#endif

// Prints the runs as the console does and keeps each one's real time in milliseconds.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Each case of the speed goals, its time, its goal and its ratios to the references of this run.
void PrintSummary(const std::map<std::string, double>& ms) {
  auto at = [&](const std::string& name) {
    auto it = ms.find(name);
    return it == ms.end() ? 0.0 : it->second;
  };
  const double encode = at("BM_EncodeReference/libdeflate_L1/line1000");
  struct Case {
    const char* label;
    const char* name;
    const char* cairo;  // the Cairo case of the same size
    const char* goal;
  };
  const Case cases[] = {
      {"1,000-point line, PNG", "BM_Line/png_memory/1000", "BM_CairoLine/png_memory/1000", "3"},
      {"100,000-point line, PNG", "BM_Line/png_memory/100000", "BM_CairoLine/png_memory/100000",
       "12"},
      {"1,000,000-point line, PNG", "BM_Line/png_memory/1000000", "BM_CairoLine/png_memory/1000000",
       "<= 10x 100,000"},
      {"bar chart, PNG", "BM_Bar/png_memory", "BM_CairoLine/png_memory/1000", "1.5"},
      {"pie chart, PNG", "BM_Pie/png_memory", "BM_CairoLine/png_memory/1000", "1.5"},
      {"1,000-point line, SVG", "BM_Line/svg_memory/1000", "BM_CairoLine/png_memory/1000", "1"},
      {"100,000-point line, SVG", "BM_Line/svg_memory/100000", "BM_CairoLine/png_memory/100000",
       "7"},
      {"1,000,000-point line, SVG", "BM_Line/svg_memory/1000000", "BM_CairoLine/png_memory/1000000",
       "<= 10x 100,000"},
  };
  std::printf("\n%-28s %10s %16s %14s %16s\n", "case (into memory)", "ms", "goal ms", "/ L1 encode",
              "/ Cairo PNG");
  for (const Case& c : cases) {
    const double t = at(c.name);
    const double cairo = at(c.cairo);
    std::printf("%-28s %10.3f %16s %14.2f %16.2f\n", c.label, t, c.goal,
                encode > 0 ? t / encode : 0.0, cairo > 0 ? t / cairo : 0.0);
  }
  const double png100k = at("BM_Line/png_memory/100000");
  const double svg100k = at("BM_Line/svg_memory/100000");
  std::printf("1,000,000 / 100,000 points: PNG %.1fx, SVG %.1fx\n",
              png100k > 0 ? at("BM_Line/png_memory/1000000") / png100k : 0.0,
              svg100k > 0 ? at("BM_Line/svg_memory/1000000") / svg100k : 0.0);
  std::printf("libdeflate level 1 encoding of the 1,000-point image: %.3f ms\n", encode);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  PrintSummary(collector.ms);
}
