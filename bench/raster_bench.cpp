// Speed of the rasteriser and the PNG encoder on chart-sized work: a 1024x400 image, a polygon
// with many vertices, a long thin outline, and PNG encoding at several compression settings.
#include <benchmark/benchmark.h>
#ifdef CHART_HAVE_CAIRO
#include <cairo.h>
#endif

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"
#include "chart/platform/raster.hpp"

namespace {

using chart::platform::FillRule;
using chart::platform::PngFilter;
using chart::platform::Rasterizer;
using chart::platform::Rgba16;
using chart::platform::RgbaImage;
using chart::platform::RgbaPainter;

constexpr int kWidth = 1024;
constexpr int kHeight = 400;

using Polygon = std::vector<std::pair<double, double>>;

// Needs at least one vertex, since p[0] is read unchecked. It issues no edge from the last vertex
// back to the first, and it does not clear r, so callers that reuse a rasteriser call Clear first.
void AddPolygon(Rasterizer& r, const Polygon& p) {
  r.MoveToPixels(p[0].first, p[0].second);
  for (std::size_t i = 1; i < p.size(); ++i) r.LineToPixels(p[i].first, p[i].second);
}

// A star of 5,000 spikes: 10,000 vertices alternating between two radii.
Polygon Star() {
  Polygon p;
  for (int i = 0; i < 10000; ++i) {
    const double t = 2 * std::numbers::pi * i / 10000;
    // Even vertices lie on the outer radius and odd ones on the inner: i = 0 gives (999.5, 200),
    // and i = 1 falls back to about (812, 200.08). Neighbouring edges therefore run long and
    // almost parallel.
    const double r = i % 2 == 0 ? 195 : 120;
    p.emplace_back(512 + 2.5 * r * std::cos(t), 200 + r * std::sin(t));
  }
  return p;
}

// The outline of a 1-pixel-wide zig-zag line across the image: a line of points forward along
// its upper edge and back along its lower edge.
Polygon ZigZagOutline(int segments) {
  // Half of the vertices go along each edge: 100000 segments give 50000 points out and 50000 back.
  // The x formula divides by points - 1, so segments must be at least 4.
  const int points = segments / 2;
  std::vector<double> ys(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    // Heights are computed once and shared by both edges, which keeps them exactly one pixel apart
    // vertically. The values stay between 20 and 380.
    ys[static_cast<std::size_t>(i)] = 200 + 180 * std::sin(i * 0.37) * std::cos(i * 0.0011);
  }
  Polygon p;
  for (int i = 0; i < points; ++i) {
    p.emplace_back(2 + 1020.0 * i / (points - 1), ys[static_cast<std::size_t>(i)] - 0.5);
  }
  // Walking back from right to left makes the two edges one continuous loop. Going left to right
  // again would add a long edge across the whole image.
  for (int i = points - 1; i >= 0; --i) {
    p.emplace_back(2 + 1020.0 * i / (points - 1), ys[static_cast<std::size_t>(i)] + 0.5);
  }
  return p;
}

void Fill(benchmark::State& state, const Polygon& polygon, FillRule rule) {
  RgbaImage img(kWidth, kHeight);
  RgbaPainter painter(img);
  // Channels are 16-bit: 0x3333, 0x6666 and 0xcccc are 0.2, 0.4 and 0.8 of 0xffff, the same colour
  // that CairoFill sets.
  painter.SetColor({0x3333, 0x6666, 0xcccc, 0xffff});
  Rasterizer r(kWidth, kHeight);
  r.SetFillRule(rule);
  for (auto _ : state) {
    // The rasteriser is reused, so each iteration clears it and adds the outline again. Adding the
    // edges is thus part of the measured time, while making the polygon is not.
    r.Clear();
    AddPolygon(r, polygon);
    r.Rasterize(painter);
    // Makes the compiler assume that all memory may be read here, so the pixel writes have to be
    // carried out.
    benchmark::ClobberMemory();
  }
  // A closed outline has as many edges as vertices, so the vertex count serves for both.
  state.counters["edges"] = static_cast<double>(polygon.size());
}

void BM_FillStar10kVertices(benchmark::State& state) { Fill(state, Star(), FillRule::NonZero); }
BENCHMARK(BM_FillStar10kVertices)->Unit(benchmark::kMillisecond);

void BM_FillZigZag100kSegments(benchmark::State& state) {
  Fill(state, ZigZagOutline(100000), FillRule::NonZero);
}
BENCHMARK(BM_FillZigZag100kSegments)->Unit(benchmark::kMillisecond);

#ifdef CHART_HAVE_CAIRO
// The same fills through Cairo (image surface, default antialiasing, non-zero winding), building
// the path each time as ours does.
void CairoFill(benchmark::State& state, const Polygon& polygon) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (auto _ : state) {
    cairo_new_path(cr);
    cairo_move_to(cr, polygon[0].first, polygon[0].second);
    for (std::size_t i = 1; i < polygon.size(); ++i) {
      cairo_line_to(cr, polygon[i].first, polygon[i].second);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  // A Cairo context keeps its first error and ignores later drawing, so one check after the loop
  // covers every iteration. It has to come before the context is destroyed.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo failed");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["edges"] = static_cast<double>(polygon.size());
}

void BM_CairoFillStar10kVertices(benchmark::State& state) { CairoFill(state, Star()); }
BENCHMARK(BM_CairoFillStar10kVertices)->Unit(benchmark::kMillisecond);

void BM_CairoFillZigZag100kSegments(benchmark::State& state) {
  CairoFill(state, ZigZagOutline(100000));
}
BENCHMARK(BM_CairoFillZigZag100kSegments)->Unit(benchmark::kMillisecond);
#endif

// Many tiny fills, as when every glyph of a label is its own fill: the cost must not depend on
// the image size.
void BM_FillTinySquares1000(benchmark::State& state) {
  RgbaImage img(kWidth, kHeight);
  RgbaPainter painter(img);
  painter.SetColor({0, 0, 0, 0xffff});
  Rasterizer r(kWidth, kHeight);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // Positions scatter but stay inside the image: i = 100 gives (710.3, 350.6), and the largest
      // right and bottom edges are 1015.3 and 397.6. The fractions 0.3 and 0.6 make the borders
      // cover pixels partly, so antialiasing is exercised.
      const double x = 10 + (i * 37) % 1000 + 0.3;
      const double y = 10 + (i * 11) % 380 + 0.6;
      r.Clear();
      AddPolygon(r, {{x, y}, {x + 6, y}, {x + 6, y + 8}, {x, y + 8}});
      r.Rasterize(painter);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillTinySquares1000)->Unit(benchmark::kMicrosecond);

#ifdef CHART_HAVE_CAIRO
// Uses the same positions and sizes as BM_FillTinySquares1000. Keep the two formulas in step, or
// the times no longer compare.
void BM_CairoFillTinySquares1000(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const double x = 10 + (i * 37) % 1000 + 0.3;
      const double y = 10 + (i * 11) % 380 + 0.6;
      cairo_new_path(cr);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 6, y);
      cairo_line_to(cr, x + 6, y + 8);
      cairo_line_to(cr, x, y + 8);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFillTinySquares1000)->Unit(benchmark::kMicrosecond);
#endif

// A chart-like picture: white background, grid lines, a filled translucent area and a line.
RgbaImage TypicalChart() {
  RgbaImage img(kWidth, kHeight);
  RgbaPainter painter(img);
  Rasterizer r(kWidth, kHeight);
  // Every shape goes through the same rasteriser and painter. Clear keeps the previous shape out
  // of the next fill, and the call order sets what lies on top.
  auto paint = [&](const Polygon& p, Rgba16 color) {
    r.Clear();
    AddPolygon(r, p);
    painter.SetColor(color);
    r.Rasterize(painter);
  };
  paint({{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}, {0xffff, 0xffff, 0xffff, 0xffff});
  // Draws nine lines, at y = 20, 60 and so on up to 340. Whole-number edges one apart make each
  // line fill exactly one pixel row.
  for (int y = 20; y < kHeight - 20; y += 40) {
    paint({{40, y + 0.0}, {kWidth - 10, y + 0.0}, {kWidth - 10, y + 1.0}, {40, y + 1.0}},
          {0xd0d0, 0xd0d0, 0xd0d0, 0xffff});
  }
  Polygon line;
  // The area starts at the bottom left, follows the curve and ends at the bottom right. Its last
  // curve point has x = 40 + 974 = 1014, which equals kWidth - 10, so the right side is vertical.
  Polygon area{{40, kHeight - 20}};
  for (int i = 0; i <= 1000; ++i) {
    const double x = 40 + (kWidth - 50) * i / 1000.0;
    const double y = 200 + 120 * std::sin(i * 0.02) + 30 * std::sin(i * 0.31);
    line.emplace_back(x, y - 1);
    area.emplace_back(x, y);
  }
  area.emplace_back(kWidth - 10, kHeight - 20);
  // An alpha of 0x6000 is about 0.375 of full, so the grid lines painted earlier still show
  // through.
  paint(area, {0x2000, 0x4000, 0x6000, 0x6000});
  // The first 1,001 entries are the upper edge, at y - 1. Reading them backwards and adding 2
  // appends the lower edge at y + 1, which closes a band two pixels high. The appended points come
  // after index 1000, so they never disturb the entries being read.
  for (int i = 1000; i >= 0; --i)
    line.emplace_back(line[static_cast<std::size_t>(i)].first,
                      line[static_cast<std::size_t>(i)].second + 2);
  paint(line, {0x1010, 0x4040, 0xa0a0, 0xffff});
  return img;
}

// The same chart with a 100,000-point line across it, as dense as a chart gets.
RgbaImage DenseChart() {
  RgbaImage img = TypicalChart();
  RgbaPainter painter(img);
  Rasterizer r(kWidth, kHeight);
  AddPolygon(r, ZigZagOutline(100000));
  painter.SetColor({0x8000, 0x1000, 0x1000, 0xffff});
  r.Rasterize(painter);
  return img;
}

// Takes the level from the first argument and the filter, passed as an integer, from the second.
// The image is drawn before this call, so only encoding is timed. Every iteration encodes the same
// image with the same options, and the last size is reported.
void EncodePng(benchmark::State& state, const RgbaImage& img) {
  const int level = static_cast<int>(state.range(0));
  const auto filter = static_cast<PngFilter>(state.range(1));
  std::size_t size = 0;
  for (auto _ : state) {
    auto png = chart::platform::EncodePng(img, {.CompressionLevel = level, .Filter = filter});
    if (!png) {
      state.SkipWithError(png.error().message().c_str());
      return;
    }
    size = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_EncodePng(benchmark::State& state) { EncodePng(state, TypicalChart()); }
void BM_EncodePngDense(benchmark::State& state) { EncodePng(state, DenseChart()); }

// Registers 14 settings: six levels without a filter, then four filters at levels 1 and 6. This
// shows the effect of level and filter separately without running every combination.
void PngSettings(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "filter"});
  for (int level : {1, 2, 3, 4, 6, 9}) b->Args({level, static_cast<int>(PngFilter::None)});
  for (int level : {1, 6}) {
    for (PngFilter f : {PngFilter::Sub, PngFilter::Up, PngFilter::Paeth, PngFilter::Adaptive}) {
      b->Args({level, static_cast<int>(f)});
    }
  }
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EncodePng)->Apply(PngSettings);
BENCHMARK(BM_EncodePngDense)->Apply(PngSettings);

}  // namespace

BENCHMARK_MAIN();
