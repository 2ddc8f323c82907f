// The drawing engine against Cairo on the same work: stroking a long polyline, filling a polygon
// with many vertices and filling lines of text, into a 1024x400 RGBA image. Each pair of
// benchmarks runs in one binary, so the ratio to Cairo shows in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/drawing/raster_graphic_context.hpp"
#include "chart/platform/image.hpp"

#ifdef CHART_HAVE_CAIRO
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace chart::fonts {
// The FreeType benchmark opens this array in place. FT_New_Memory_Face does not copy the font, so
// the bytes must stay valid for as long as the face does.
extern const std::uint8_t kRobotoMedium[];
extern const std::size_t kRobotoMediumSize;
}  // namespace chart::fonts

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 400;
// About 98 points fall on each pixel column (100000 / 1024). The x formula in polyline() divides
// by this value less one, so it must be at least 2.
constexpr int kPolylinePoints = 100000;
constexpr int kPolygonVertices = 10000;
constexpr int kTextLines = 1000;
constexpr const char* kLine = "The quick brown fox jumps over the lazy dog 0123456789";

struct Point {
  double x, y;
};

// A chart series: x across the image, y a random walk kept inside it.
const std::vector<Point>& polyline() {
  // The static is filled on the first call, and each benchmark makes that call before its timed
  // loop. The fixed seed gives the engine and Cairo the same points within a run.
  static const std::vector<Point> points = [] {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> step(-2, 2);
    std::vector<Point> p;
    double y = kHeight / 2.0;
    for (int i = 0; i < kPolylinePoints; ++i) {
      // Clamping feeds back into the walk, so it leaves a border at once: from 379.5 a step of 1.5
      // gives 381, is held at 380, and the next step starts from 380.
      y = std::clamp(y + step(rng), 20.0, kHeight - 20.0);
      // The first point has x = 0 and the last, i = 99999, has x = 1023. The 1.0 makes the
      // arithmetic floating-point, so neighbouring points differ by about 0.01 pixel instead of
      // sharing whole numbers.
      p.push_back({i * (kWidth - 1.0) / (kPolylinePoints - 1), y});
    }
    return p;
  }();
  return points;
}

// A star-shaped polygon about the image centre with a jittered radius.
const std::vector<Point>& polygon() {
  static const std::vector<Point> points = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(120, 195);
    std::vector<Point> p;
    for (int i = 0; i < kPolygonVertices; ++i) {
      // The angle grows with i, so the vertices go once round the centre and the edges do not
      // cross, however much the radius jumps.
      const double a = 2 * std::numbers::pi * i / kPolygonVertices;
      const double r = radius(rng);
      // Widening x by 2.5 fits the shape to the wide image: x stays within 512 ± 487.5 and y
      // within 200 ± 195, so nothing is clipped at the edges.
      p.push_back({kWidth / 2.0 + 2.5 * r * std::cos(a), kHeight / 2.0 + r * std::sin(a)});
    }
    return p;
  }();
  return points;
}

// Spreads lines over 26 baselines, 15 to 390, then wraps: i = 25 gives 390 and i = 26 gives 15
// again. With 1,000 lines each baseline is drawn 38 or 39 times.
double lineY(int i) { return 15 + (i % 26) * 15; }

// Keep image declared before gc. Members are initialised in this order, so the image exists when
// its address is handed over, and gc is destroyed first.
struct Engine {
  chart::platform::RgbaImage image{kWidth, kHeight};
  std::unique_ptr<chart::drawing::RasterGraphicContext> gc =
      *chart::drawing::NewRasterGraphicContext(&image);
};

// Path building is inside the timed loop, so the result covers MoveTo, LineTo and Stroke together.
// The image is not cleared between iterations; later strokes land on earlier ones.
void BM_StrokePolyline_Chart(benchmark::State& state) {
  Engine e;
  e.gc->SetStrokeColor({0, 116, 217, 255});
  e.gc->SetLineWidth(1);
  const auto& p = polyline();
  for (auto _ : state) {
    e.gc->MoveTo(p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) e.gc->LineTo(p[i].x, p[i].y);
    e.gc->Stroke();
    // Handing the pixel pointer to the benchmark library stops the compiler from treating the
    // drawing as unused work.
    benchmark::DoNotOptimize(e.image.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * kPolylinePoints);
}
BENCHMARK(BM_StrokePolyline_Chart)->Unit(benchmark::kMillisecond);

void BM_StrokeDashedPolyline_Chart(benchmark::State& state) {
  Engine e;
  e.gc->SetStrokeColor({0, 116, 217, 255});
  e.gc->SetLineWidth(1);
  // Five units drawn, three skipped, starting at the beginning of the pattern. The vector is
  // declared outside the loop and lives until the benchmark returns. The Cairo version uses the
  // same numbers.
  const std::vector<double> dash{5, 3};
  e.gc->SetLineDash(dash, 0);
  const auto& p = polyline();
  for (auto _ : state) {
    e.gc->MoveTo(p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) e.gc->LineTo(p[i].x, p[i].y);
    e.gc->Stroke();
    benchmark::DoNotOptimize(e.image.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * kPolylinePoints);
}
BENCHMARK(BM_StrokeDashedPolyline_Chart)->Unit(benchmark::kMillisecond);

void BM_FillPolygon_Chart(benchmark::State& state) {
  Engine e;
  e.gc->SetFillColor({217, 0, 116, 255});
  const auto& p = polygon();
  for (auto _ : state) {
    e.gc->MoveTo(p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) e.gc->LineTo(p[i].x, p[i].y);
    e.gc->Close();
    e.gc->Fill();
    benchmark::DoNotOptimize(e.image.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * kPolygonVertices);
}
BENCHMARK(BM_FillPolygon_Chart)->Unit(benchmark::kMillisecond);

void BM_FillText_Chart(benchmark::State& state) {
  Engine e;
  e.gc->SetFont(*chart::GetDefaultFont());
  e.gc->SetFontSize(10);  // 15-pixel ems at 96 DPI
  e.gc->SetFillColor({51, 51, 51, 255});
  for (auto _ : state) {
    // Each line gets its own path and its own Fill, so the cost of starting a fill is paid 1,000
    // times per iteration, as it is in the Cairo loop with one cairo_show_text per line.
    for (int i = 0; i < kTextLines; ++i) {
      benchmark::DoNotOptimize(e.gc->CreateStringPath(kLine, 5, lineY(i)));
      e.gc->Fill();
    }
    benchmark::DoNotOptimize(e.image.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * kTextLines);
}
BENCHMARK(BM_FillText_Chart)->Unit(benchmark::kMillisecond);

// No colour is set because nothing is painted: only the bounds of the same string are asked for,
// 1,000 times per iteration.
void BM_MeasureText_Chart(benchmark::State& state) {
  Engine e;
  e.gc->SetFont(*chart::GetDefaultFont());
  e.gc->SetFontSize(10);
  for (auto _ : state) {
    for (int i = 0; i < kTextLines; ++i) benchmark::DoNotOptimize(e.gc->GetStringBounds(kLine));
  }
  state.SetItemsProcessed(state.iterations() * kTextLines);
}
BENCHMARK(BM_MeasureText_Chart)->Unit(benchmark::kMillisecond);

#ifdef CHART_HAVE_CAIRO

struct Cairo {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  Cairo() {
    // The same stroke as the engine's: butt ends, bevelled corners.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  }
  // The context holds its own reference to the surface, so it is released first and the pixels go
  // with the last reference.
  ~Cairo() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void BM_StrokePolyline_Cairo(benchmark::State& state) {
  Cairo c;
  // Cairo takes channels from 0 to 1, so the engine's 0, 116, 217 are divided by 255. The .0 keeps
  // this from being integer division, which would give 0.
  cairo_set_source_rgba(c.cr, 0, 116 / 255.0, 217 / 255.0, 1);
  cairo_set_line_width(c.cr, 1);
  const auto& p = polyline();
  for (auto _ : state) {
    cairo_move_to(c.cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(c.cr, p[i].x, p[i].y);
    // cairo_stroke clears the current path, so the next iteration starts from an empty one.
    cairo_stroke(c.cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(c.surface));
  }
  state.SetItemsProcessed(state.iterations() * kPolylinePoints);
}
BENCHMARK(BM_StrokePolyline_Cairo)->Unit(benchmark::kMillisecond);

void BM_StrokeDashedPolyline_Cairo(benchmark::State& state) {
  Cairo c;
  cairo_set_source_rgba(c.cr, 0, 116 / 255.0, 217 / 255.0, 1);
  cairo_set_line_width(c.cr, 1);
  const double dash[] = {5, 3};
  // The 2 is the number of entries in dash and must change with the array.
  cairo_set_dash(c.cr, dash, 2, 0);
  const auto& p = polyline();
  for (auto _ : state) {
    cairo_move_to(c.cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(c.cr, p[i].x, p[i].y);
    cairo_stroke(c.cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(c.surface));
  }
  state.SetItemsProcessed(state.iterations() * kPolylinePoints);
}
BENCHMARK(BM_StrokeDashedPolyline_Cairo)->Unit(benchmark::kMillisecond);

void BM_FillPolygon_Cairo(benchmark::State& state) {
  Cairo c;
  cairo_set_source_rgba(c.cr, 217 / 255.0, 0, 116 / 255.0, 1);
  // The polygon's edges do not cross, so even-odd and non-zero winding cover the same area here.
  cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
  const auto& p = polygon();
  for (auto _ : state) {
    cairo_move_to(c.cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(c.cr, p[i].x, p[i].y);
    cairo_close_path(c.cr);
    cairo_fill(c.cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(c.surface));
  }
  state.SetItemsProcessed(state.iterations() * kPolygonVertices);
}
BENCHMARK(BM_FillPolygon_Cairo)->Unit(benchmark::kMillisecond);

void BM_FillText_Cairo(benchmark::State& state) {
  // Cairo keeps font faces in its caches after they are released, so the FreeType face made
  // here lives as long as the process.
  static FT_Library library = nullptr;
  static FT_Face face = nullptr;
  // The benchmark library may call this function several times while it settles on an iteration
  // count; a face that is already loaded skips both steps. The || makes sure the library is
  // initialised before the font is opened.
  if (face == nullptr &&
      (FT_Init_FreeType(&library) != 0 ||
       FT_New_Memory_Face(library, chart::fonts::kRobotoMedium,
                          static_cast<FT_Long>(chart::fonts::kRobotoMediumSize), 0, &face) != 0)) {
    state.SkipWithError("FreeType could not load the font");
    return;
  }
  Cairo c;
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(c.cr, font);
  cairo_set_font_size(c.cr, 15);  // the engine's em at 10 points and 96 DPI
  // 0.2 is 51 / 255, the grey used in BM_FillText_Chart.
  cairo_set_source_rgba(c.cr, 0.2, 0.2, 0.2, 1);
  for (auto _ : state) {
    for (int i = 0; i < kTextLines; ++i) {
      cairo_move_to(c.cr, 5, lineY(i));
      cairo_show_text(c.cr, kLine);
    }
    // Finishes any pending drawing before the pixel data is read, so that work is counted in the
    // timing.
    cairo_surface_flush(c.surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(c.surface));
  }
  state.SetItemsProcessed(state.iterations() * kTextLines);
  // Drops only this function's reference. The context keeps its own until c is destroyed at the
  // end of the scope.
  cairo_font_face_destroy(font);
}
BENCHMARK(BM_FillText_Cairo)->Unit(benchmark::kMillisecond);

#endif  // CHART_HAVE_CAIRO

}  // namespace

BENCHMARK_MAIN();
