// PNG encoding of chart images: the Chart compressor against the General one (libdeflate, or
// libpng in a build without it) at levels 1 and 6, on the same images in the same run. The images
// are the example gallery's PNG files (read from CHART_GALLERY_DIR, default the build tree's
// examples/; missing files are skipped) and the workload charts rendered here: 1024x400 line
// charts of 1,000 and 100,000 random-walk points on a time axis, a bar chart and a pie. Reports
// milliseconds per encoding and the file's bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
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
  std::vector<std::pair<std::string, RgbaImage>> images;
  images.emplace_back("line1000", LineChart(1000));
  images.emplace_back("line100000", LineChart(100000));
  images.emplace_back("bars", Bars());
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
  for (const auto& [name, image] : images) {
    if (image.Empty()) continue;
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
