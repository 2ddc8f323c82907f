// PNG encoding: the default (Chart) compressor against the General one (libdeflate, or libpng
// and zlib in a build without it) at levels 1 and 6, on the same images in the same run.
//
// First a table over one image of each kind, 1024x400: charts (flat, dense, on a transparent
// background, opaque but for the last pixel, with an inset of another kind), gradients, a few
// colours in random order, noise and a photo-like image (also opaque but for the last pixel). The
// three compressors take turns on each image, round after round, so that a busy machine slows them
// alike; the table gives the median of the rounds in milliseconds per MB of RGBA pixels (10^6
// bytes), the file's bytes, and the Chart compressor's time and size over level 1's.
// CHART_PNG_ROUNDS sets the rounds (default 11).
//
// Then Google Benchmark cases over the same kinds, the example gallery's PNG files (read from
// CHART_GALLERY_DIR, default the build tree's examples/; missing files are skipped) and the
// workload charts: 1024x400 line charts of 1,000 and 100,000 random-walk points on a time axis, a
// bar chart and a pie. They report milliseconds per encoding and the file's bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/chart_workload.hpp"
#include "bench/png_images.hpp"
#include "chart/all.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"

namespace {

using chart::platform::RgbaImage;
using chart_bench::Decode;
using chart_bench::Rendered;

// The chart benchmark's workload, rendered and decoded.
RgbaImage LineChart(std::int64_t points) {
  chart::Chart c;
  chart_bench::LineChart(c, chart_bench::RandomWalk(points));
  return Rendered(c);
}

RgbaImage Bars() { return Rendered(chart_bench::BarChart()); }

RgbaImage Pie() { return Rendered(chart_bench::PieChart()); }

// The line chart of 1,000 points with no background: transparent but for the lines and text.
RgbaImage TransparentLineChart() {
  chart::Chart c;
  chart_bench::LineChart(c, chart_bench::RandomWalk(1000));
  c.Background.FillColor = {255, 255, 255, 0};
  c.Canvas.FillColor = {255, 255, 255, 0};
  return Rendered(c);
}

// The image, opaque but for its last pixel.
RgbaImage LastPixelTranslucent(RgbaImage image) {
  image.Set(image.Width() - 1, image.Height() - 1, {60, 60, 60, 128});
  return image;
}

// The image with inset's pixels from (x, y) on.
RgbaImage WithInset(RgbaImage image, const RgbaImage& inset, int x, int y) {
  for (int r = 0; r < inset.Height(); ++r) {
    for (int c = 0; c < inset.Width(); ++c) image.Set(x + c, y + r, inset.At(c, r));
  }
  return image;
}

std::vector<std::pair<std::string, RgbaImage>> Kinds() {
  constexpr int w = 1024, h = 400;
  std::vector<std::pair<std::string, RgbaImage>> kinds;
  kinds.emplace_back("flat chart", LineChart(1000));
  kinds.emplace_back("dense chart", LineChart(100000));
  kinds.emplace_back("bar chart", Bars());
  kinds.emplace_back("transparent chart", TransparentLineChart());
  kinds.emplace_back("chart, last translucent", LastPixelTranslucent(LineChart(1000)));
  kinds.emplace_back("chart, photo inset",
                     WithInset(LineChart(1000), chart_bench::PhotoLike(320, 200), 600, 120));
  kinds.emplace_back("chart, 4-colour inset",
                     WithInset(LineChart(1000), chart_bench::FewColours(320, 200, 4), 600, 120));
  kinds.emplace_back("horizontal gradient", chart_bench::HorizontalGradient(w, h));
  kinds.emplace_back("vertical gradient", chart_bench::VerticalGradient(w, h));
  kinds.emplace_back("diagonal gradient", chart_bench::DiagonalGradient(w, h));
  kinds.emplace_back("alpha gradient", chart_bench::AlphaGradient(w, h, false));
  kinds.emplace_back("alpha diagonal", chart_bench::AlphaGradient(w, h, true));
  kinds.emplace_back("2 colours random", chart_bench::FewColours(w, h, 2));
  kinds.emplace_back("4 colours random", chart_bench::FewColours(w, h, 4));
  kinds.emplace_back("8 colours random", chart_bench::FewColours(w, h, 8));
  kinds.emplace_back("noise", chart_bench::Noise(w, h, false));
  kinds.emplace_back("translucent noise", chart_bench::Noise(w, h, true));
  kinds.emplace_back("photo-like", chart_bench::PhotoLike(w, h));
  kinds.emplace_back("photo, last translucent", LastPixelTranslucent(chart_bench::PhotoLike(w, h)));
  return kinds;
}

// Seconds per encoding of image with options: the mean of a batch of at least ~5 ms.
double SecondsPerEncoding(const RgbaImage& image, const chart::platform::PngOptions& options,
                          int batch, std::size_t& bytes) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < batch; ++i) {
    auto png = chart::platform::EncodePng(image, options);
    if (!png) {
      std::fprintf(stderr, "encoding failed: %s\n", png.error().message().c_str());
      std::exit(1);
    }
    bytes = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / batch;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void KindsTable(const std::vector<std::pair<std::string, RgbaImage>>& kinds) {
  using chart::platform::PngCompressor;
  using chart::platform::PngOptions;
  const char* env = std::getenv("CHART_PNG_ROUNDS");
  const int rounds = std::max(1, env != nullptr ? std::atoi(env) : 11);
  const PngOptions options[3] = {
      PngOptions{}, PngOptions{.CompressionLevel = 1, .Compressor = PngCompressor::General},
      PngOptions{.CompressionLevel = 6, .Compressor = PngCompressor::General}};
  std::printf("PNG encoding, median of %d rounds; general = %s\n", rounds, CHART_BENCH_GENERAL);
  std::printf("%-24s %9s %9s %9s %7s | %9s %9s %9s %7s\n", "image (1024x400)", "chart", "L1", "L6",
              "time/L1", "chart", "L1", "L6", "size/L1");
  std::printf("%-24s %9s %9s %9s %7s | %9s %9s %9s %7s\n", "", "ms/MB", "ms/MB", "ms/MB", "",
              "bytes", "bytes", "bytes", "");
  for (const auto& [name, image] : kinds) {
    const double mb = static_cast<double>(image.Pixels().size()) / 1e6;
    std::size_t bytes[3] = {};
    int batch[3];
    for (int k = 0; k < 3; ++k) {  // warm up and size the batches
      const double once = SecondsPerEncoding(image, options[k], 1, bytes[k]);
      batch[k] = std::clamp(static_cast<int>(0.005 / std::max(once, 1e-7)), 1, 1000);
    }
    // The chart compressor's file decodes to the pixels of the general one's.
    {
      auto a = chart::platform::EncodePng(image, options[0]);
      auto b = chart::platform::EncodePng(image, options[1]);
      const std::string sa(a->begin(), a->end()), sb(b->begin(), b->end());
      const RgbaImage da = chart_bench::Decode(sa), db = chart_bench::Decode(sb);
      if (da.Empty() || !std::ranges::equal(da.Pixels(), db.Pixels())) {
        std::printf("%s: the chart compressor's file decodes to other pixels\n", name.c_str());
      }
    }
    std::vector<double> times[3];
    for (int r = 0; r < rounds; ++r) {
      for (int k = 0; k < 3; ++k) {
        times[k].push_back(SecondsPerEncoding(image, options[k], batch[k], bytes[k]));
      }
    }
    double ms[3];
    for (int k = 0; k < 3; ++k) ms[k] = Median(times[k]) * 1e3 / mb;
    const double timeRatio = ms[0] / ms[1];
    const double sizeRatio = static_cast<double>(bytes[0]) / static_cast<double>(bytes[1]);
    std::printf("%-24s %9.2f %9.2f %9.2f %6.2f%s | %9zu %9zu %9zu %6.2f%s\n", name.c_str(), ms[0],
                ms[1], ms[2], timeRatio, timeRatio > 1.25 ? "!" : " ", bytes[0], bytes[1], bytes[2],
                sizeRatio, sizeRatio > 1.25 ? "!" : " ");
    std::fflush(stdout);
  }
}

void Encode(benchmark::State& state, const RgbaImage* image, chart::platform::PngOptions options) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = chart::platform::EncodePng(*image, options);
    if (!png) {
      state.SkipWithError(png.error().message().c_str());
      break;
    }
    bytes = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["raw_MB/s"] = benchmark::Counter(
      static_cast<double>(image->Pixels().size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, RgbaImage>> images = Kinds();
  KindsTable(images);
  images.emplace_back("pie", Pie());
  const char* dir = std::getenv("CHART_GALLERY_DIR");
  const std::filesystem::path gallery = dir != nullptr ? dir : CHART_GALLERY_DEFAULT_DIR;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(gallery, ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RgbaImage img = Decode(bytes);
    if (!img.Empty()) images.emplace_back(path.stem().string(), std::move(img));
  }
  using chart::platform::PngCompressor;
  using chart::platform::PngOptions;
  for (const auto& [title, image] : images) {
    if (image.Empty()) continue;
    std::string name = title;
    std::ranges::replace(name, ' ', '_');
    benchmark::RegisterBenchmark((name + "/chart").c_str(), Encode, &image, PngOptions{})
        ->Unit(benchmark::kMillisecond);
    for (int level : {1, 6}) {
      benchmark::RegisterBenchmark(
          (name + "/general_L" + std::to_string(level)).c_str(), Encode, &image,
          PngOptions{.CompressionLevel = level, .Compressor = PngCompressor::General})
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
