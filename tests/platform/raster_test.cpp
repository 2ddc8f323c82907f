#include "chart/platform/raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chart/platform/image.hpp"

namespace chart::platform {
namespace {

using Points = std::vector<std::pair<double, double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Rgba16 kOpaqueRed{0xffff, 0, 0, 0xffff};

// Records what a rasterisation delivers and checks the delivery contract on the way.
class Recorder final : public Painter {
 public:
  void Paint(std::span<const Span> spans, bool done) override {
    EXPECT_FALSE(finished) << "Paint after the final call";
    for (const Span& s : spans) {
      EXPECT_GT(s.Alpha, 0);
      EXPECT_LT(s.X0, s.X1);
      if (!this->spans.empty()) {
        const Span& p = this->spans.back();
        EXPECT_TRUE(p.Y < s.Y || (p.Y == s.Y && p.X1 <= s.X0)) << "spans out of order";
      }
      this->spans.push_back(s);
    }
    ++calls;
    finished = done;
  }
  void SetColor(Rgba16) override {}

  std::vector<Span> spans;
  int calls = 0;
  bool finished = false;
};

void AddPolygon(Rasterizer& r, const Points& pts) {
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) {
      r.MoveToPixels(pts[i].first, pts[i].second);
    } else {
      r.LineToPixels(pts[i].first, pts[i].second);
    }
  }
}

Points Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Per-pixel alpha of one rasterisation, checking that spans stay inside the image.
struct Coverage {
  int w = 0;
  int h = 0;
  std::vector<std::uint16_t> alpha;
  std::uint16_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y * w + x)]; }
};

Coverage Rasterize(Rasterizer& r) {
  Recorder rec;
  r.Rasterize(rec);
  EXPECT_TRUE(rec.finished);
  Coverage c{r.Width(), r.Height(),
             std::vector<std::uint16_t>(static_cast<std::size_t>(r.Width() * r.Height()), 0)};
  for (const Span& s : rec.spans) {
    EXPECT_TRUE(s.Y >= 0 && s.Y < c.h && s.X0 >= 0 && s.X1 <= c.w)
        << "span outside the image: y " << s.Y << " x " << s.X0 << ".." << s.X1;
    if (!(s.Y >= 0 && s.Y < c.h && s.X0 >= 0 && s.X1 <= c.w)) continue;
    for (int x = s.X0; x < s.X1; ++x) c.alpha[static_cast<std::size_t>(s.Y * c.w + x)] = s.Alpha;
  }
  return c;
}

Coverage Fill(int w, int h, const std::vector<Points>& contours,
              FillRule rule = FillRule::NonZero) {
  Rasterizer r(w, h);
  r.SetFillRule(rule);
  for (const Points& p : contours) AddPolygon(r, p);
  return Rasterize(r);
}

// Expects alpha want(x, y) at every pixel.
template <class F>
void ExpectCoverage(const Coverage& c, F want, const std::string& what) {
  int failures = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const int expected = want(x, y);
      if (c.At(x, y) != expected && ++failures <= 5) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") has alpha " << c.At(x, y)
                      << ", want " << expected;
      }
    }
  }
}

TEST(RasterizerTest, WholePixelSquarePaintsExactBytes) {
  RgbaImage img(8, 5);
  RgbaPainter painter(img);
  painter.SetColor(kOpaqueRed);
  Rasterizer r(8, 5);
  AddPolygon(r, Rect(2, 1, 5, 3));
  Recorder rec;
  r.Rasterize(rec);
  EXPECT_EQ(rec.spans, (std::vector<Span>{{1, 2, 5, 0xffff}, {2, 2, 5, 0xffff}}));
  r.Rasterize(painter);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      const Rgba8 want = inside ? Rgba8{255, 0, 0, 255} : Rgba8{};
      EXPECT_EQ(img.At(x, y), want) << x << "," << y;
    }
  }
}

TEST(RasterizerTest, PartialCoverageRoundsToNearest) {
  struct Case {
    const char* name;
    Points shape;
    int alpha;  // at pixel (1, 1)
  };
  const Case cases[] = {
      {"left half", Rect(1.5, 1, 2, 2), 0x8000},
      {"top half", Rect(1, 1, 2, 1.5), 0x8000},
      {"diagonal half", {{1, 1}, {2, 1}, {2, 2}}, 0x8000},
      {"half, counter-clockwise", {{1, 1}, {1, 2}, {2, 2}}, 0x8000},
      {"quarter (16383.75)", Rect(1, 1, 1.5, 1.5), 16384},
      {"three quarters", {{1, 1}, {2, 1}, {2, 2}, {1.5, 2}, {1.5, 1.5}, {1, 1.5}}, 49151},
      {"1/64 strip (1023.98)", Rect(1.984375, 1, 2, 2), 1024},
      // 0.999 * 64 truncates to 63, leaving a 1/64 strip (rounding would leave nothing).
      {"x truncated toward zero", Rect(1.999, 1, 2, 2), 1024},
      {"whole pixel", Rect(1, 1, 2, 2), 0xffff},
      {"pixel inside a larger shape", Rect(0.5, 0.5, 2.5, 2.5), 0xffff},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fill(3, 3, {c.shape}).At(1, 1), c.alpha) << c.name;
  }
  // (1.5, -0.5) converts to (96, -32): a square from there covers a quarter of pixel (1, 0).
  EXPECT_EQ(Fill(3, 3, {Rect(1.5, -0.5, 2, 0.5)}).At(1, 0), 16384);
}

TEST(RasterizerTest, HalfCoveredPixelPaintsHalfStrengthColour) {
  RgbaImage img(3, 1);
  RgbaPainter painter(img);
  painter.SetColor(kOpaqueRed);
  Rasterizer r(3, 1);
  AddPolygon(r, Rect(0.5, 0, 2.5, 1));
  r.Rasterize(painter);
  EXPECT_EQ(img.At(0, 0), (Rgba8{128, 0, 0, 128}));
  EXPECT_EQ(img.At(1, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.At(2, 0), (Rgba8{128, 0, 0, 128}));
}

TEST(RasterizerTest, FillRules) {
  const Points a = Rect(0, 0, 6, 6);
  const Points b = Rect(3, 3, 9, 9);
  const Points outer = Rect(0, 0, 9, 9);
  const Points inner_same = Rect(3, 3, 6, 6);
  const Points inner_opposite = {{3, 3}, {3, 6}, {6, 6}, {6, 3}};
  struct Case {
    const char* name;
    std::vector<Points> contours;
    int overlap_nonzero;
    int overlap_evenodd;
  };
  const Case cases[] = {
      {"overlapping squares", {a, b}, 0xffff, 0},
      {"ring of opposite contours", {outer, inner_opposite}, 0, 0},
      {"ring of same-direction contours", {outer, inner_same}, 0xffff, 0},
  };
  for (const Case& c : cases) {
    const Coverage nz = Fill(10, 10, c.contours, FillRule::NonZero);
    const Coverage eo = Fill(10, 10, c.contours, FillRule::EvenOdd);
    EXPECT_EQ(nz.At(4, 4), c.overlap_nonzero) << c.name;
    EXPECT_EQ(eo.At(4, 4), c.overlap_evenodd) << c.name;
    EXPECT_EQ(nz.At(1, 1), 0xffff) << c.name;
    EXPECT_EQ(eo.At(1, 1), 0xffff) << c.name;
  }
}

// A self-intersecting star with vertices on the 1/64 grid, so that moving it by whole pixels
// moves its 26.6 points exactly.
std::vector<Points> Star(double cx, double cy) {
  Points p;
  for (int i = 0; i < 7; ++i) {
    const double t = 2 * std::numbers::pi * 3 * i / 7 + 0.3;
    p.emplace_back(std::round((cx + 15 * std::cos(t)) * 64) / 64,
                   std::round((cy + 14 * std::sin(t)) * 64) / 64);
  }
  return {p, Rect(cx - 2.25, cy - 18.5, cx + 3.125, cy - 9.75)};
}

TEST(RasterizerTest, ClippedShapeMatchesCropOfWholeShape) {
  const double cx = 30.25, cy = 20.75;
  struct Window {
    const char* name;
    int x, y, w, h;
  };
  const Window windows[] = {
      {"left part cut", 25, 0, 35, 40},    {"right part cut", 0, 0, 33, 40},
      {"top part cut", 0, 17, 60, 23},     {"bottom part cut", 0, 0, 60, 22},
      {"cut on all sides", 24, 13, 9, 11}, {"far left, 1 column", 17, 0, 1, 40},
  };
  for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
    const Coverage whole = Fill(60, 40, Star(cx, cy), rule);
    ASSERT_EQ(whole.At(0, 0), 0);
    ASSERT_EQ(whole.At(59, 39), 0);  // the whole shape is inside the reference image
    for (const Window& win : windows) {
      const Coverage part = Fill(win.w, win.h, Star(cx - win.x, cy - win.y), rule);
      ExpectCoverage(
          part, [&](int x, int y) { return whole.At(x + win.x, y + win.y); },
          std::string(win.name) + (rule == FillRule::NonZero ? " (non-zero)" : " (even-odd)"));
    }
  }
}

// A path with very many cells is summed differently (crowded rows per pixel, a crowded path in a
// per-pixel buffer); the result must not change. Edges that go there and back again add cells
// but, as an edge and its reverse cancel exactly, no coverage.
TEST(RasterizerTest, CrowdedPathsGiveTheSameCoverage) {
  const double cx = 30.25, cy = 20.75;
  auto with_detours = [&](int detours) {
    std::vector<Points> contours = Star(cx, cy);
    for (int i = 0; i < detours; ++i) {
      const double y = 3.3 + (i % 7) * 5.1;
      contours.push_back({{-3.7, y}, {63.1, y + 1.4 + (i % 3) * 0.3}, {-3.7, y}});
    }
    return contours;
  };
  for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
    const Coverage plain = Fill(60, 40, with_detours(0), rule);
    for (int detours : {1, 4, 40}) {  // a few crowded rows; then more cells than half the pixels
      ExpectCoverage(
          Fill(60, 40, with_detours(detours), rule), [&](int x, int y) { return plain.At(x, y); },
          std::to_string(detours) + " detours");
    }
  }
}

// Long edges in every direction, steep and shallow, some reaching far outside: their coverage must
// not depend on how the cells are summed (a sparse list, or per pixel once a path is crowded), and
// mirroring the shape left to right mirrors it exactly, as an edge walked leftwards is the mirror
// image of one walked rightwards. Every point is on the 1/64 grid, so mirroring is exact too.
std::vector<Points> LongEdges(int w, int h) {
  auto grid = [](double v) { return std::round(v * 64) / 64; };
  std::vector<Points> contours;
  Points star;  // 9 spikes reaching beyond every side of the image
  for (int i = 0; i < 18; ++i) {
    const double t = std::numbers::pi * i / 9 + 0.1;
    const double r = i % 2 == 0 ? 1.3 : 0.2;
    star.emplace_back(grid(w * (0.5 + r * std::cos(t))), grid(h * (0.5 + r * std::sin(t))));
  }
  contours.push_back(star);
  // A sliver down every row and one across every column, each less than a pixel thick.
  contours.push_back(
      {{grid(w * 0.3), -3.5}, {grid(w * 0.3) + 0.75, -3.5}, {grid(w * 0.7), h + 2.25}});
  contours.push_back(
      {{-2.5, grid(h * 0.6)}, {w + 3.0, grid(h * 0.4)}, {w + 3.0, grid(h * 0.4) + 0.5}});
  // Vertical edges down many rows, at fractions of a pixel: a bar from above the image and a
  // hairline down all of it.
  contours.push_back(
      Rect(grid(w * 0.45) + 0.375, -2.5, grid(w * 0.55) + 1.125, grid(h * 0.8) + 0.5));
  contours.push_back(Rect(grid(w * 0.6) + 0.25, -1.0, grid(w * 0.6) + 0.5, h + 1.0));
  // Far left and far right, crossing the image's edges.
  contours.push_back({{-1e6, 1.25}, {grid(w * 0.2), grid(h * 0.5)}, {-1e6, h - 1.5}});
  contours.push_back({{1e6, 0.5}, {grid(w * 0.9), grid(h * 0.45)}, {1e6, h - 0.75}});
  return contours;
}

std::vector<Points> Mirrored(const std::vector<Points>& contours, int w) {
  std::vector<Points> out = contours;
  for (Points& p : out) {
    for (auto& pt : p) pt.first = w - pt.first;
  }
  return out;
}

TEST(RasterizerTest, LongEdgesAgreeAcrossSummingAndMirroring) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{300, 200}, Size{7, 2500}}) {
    const std::vector<Points> shape = LongEdges(size.w, size.h);
    // Edges there and back again add cells but no coverage; enough of them crowd the path.
    std::vector<Points> crowded = shape;
    for (int i = 0; i < 2 * size.h; ++i) {
      const double y = (i * 7.3) - 10;
      crowded.push_back({{-5.5, y}, {size.w + 5.25, y + 3.5}, {-5.5, y}});
    }
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
      const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) +
                               (rule == FillRule::NonZero ? " non-zero" : " even-odd");
      const Coverage plain = Fill(size.w, size.h, shape, rule);
      int covered = 0;
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) covered += plain.At(x, y) != 0;
      }
      EXPECT_GT(covered, size.w * size.h / 4) << what;
      ExpectCoverage(
          Fill(size.w, size.h, crowded, rule), [&](int x, int y) { return plain.At(x, y); },
          what + ", crowded");
      ExpectCoverage(
          Fill(size.w, size.h, Mirrored(shape, size.w), rule),
          [&](int x, int y) { return plain.At(size.w - 1 - x, y); }, what + ", mirrored");
    }
  }
}

// A crowded path is summed per pixel in a buffer kept for reuse: rasterising it again gives the
// same spans, and after Clear nothing of it is left for the next path, a small one included.
TEST(RasterizerTest, ReusesTheBufferOfACrowdedPath) {
  Rasterizer r(200, 100);
  auto crowd = [&] {  // from left of the image to short of its right edge
    for (int i = 0; i < 300; ++i) {
      const double y = (i * 3.7) - 50;
      AddPolygon(r, {{-30.25, y}, {150.5, y + 40}, {-30.25, y + 0.5}});
    }
  };
  crowd();
  Recorder first;
  r.Rasterize(first);
  Recorder again;
  r.Rasterize(again);
  EXPECT_EQ(first.spans, again.spans);
  EXPECT_GT(first.spans.size(), 1000u);

  r.Clear();
  AddPolygon(r, Rect(10.5, 20, 14, 23.25));
  ExpectCoverage(
      Rasterize(r),
      [](int x, int y) {
        if (x < 10 || x > 13 || y < 20 || y > 23) return 0;
        const int across = x == 10 ? 0x8000 : 0xffff;
        return y == 23 ? (x == 10 ? 8192 : 16384) : across;
      },
      "a small fill after a crowded one");

  r.Clear();
  crowd();
  Recorder third;
  r.Rasterize(third);
  EXPECT_EQ(first.spans, third.spans);

  // The buffer outlives its rasteriser, for the next one on this thread: left crowded, moved
  // from or copied, it comes back empty.
  {
    Rasterizer copy = r;
    Rasterizer moved = std::move(copy);
    Recorder fourth;
    moved.Rasterize(fourth);
    EXPECT_EQ(first.spans, fourth.spans);
  }
  r.Clear();
  Rasterizer next(200, 100);
  for (int i = 0; i < 300; ++i) {
    AddPolygon(next, {{20.5, i * 0.3}, {180.25, i * 0.3 + 60}, {20.5, i * 0.3 + 0.25}});
  }
  const Coverage reused = Rasterize(next);
  Rasterizer fresh_reference(200, 100);
  for (int i = 0; i < 300; ++i) {
    AddPolygon(fresh_reference, {{20.5, i * 0.3}, {180.25, i * 0.3 + 60}, {20.5, i * 0.3 + 0.25}});
  }
  ExpectCoverage(
      reused, [&, want = Rasterize(fresh_reference)](int x, int y) { return want.At(x, y); },
      "a crowded path in a rasteriser after another");
}

TEST(RasterizerTest, ShapesOutsideOrHuge) {
  const double big = 1073741824;  // 2^30: beyond 26.6, and exact in the clip arithmetic
  auto none = [](int, int) { return 0; };
  auto all = [](int, int) { return 0xffff; };
  auto rows_2_3 = [](int, int y) { return y == 2 || y == 3 ? 0xffff : 0; };
  auto below_diagonal = [](int x, int y) { return y > x ? 0xffff : y == x ? 0x8000 : 0; };
  struct Case {
    const char* name;
    std::vector<Points> contours;
    std::function<int(int, int)> want;
  };
  const Case cases[] = {
      {"left of the image", {Rect(-20, 1, -5, 4)}, none},
      {"right of the image", {Rect(10, 1, 30, 4)}, none},
      {"above the image", {Rect(1, -10, 5, -1)}, none},
      {"below the image", {Rect(1, 7, 5, 20)}, none},
      {"touching the edges from outside", {Rect(-3, 0, 0, 6), Rect(8, 0, 9, 6)}, none},
      {"starts left of the image",
       {Rect(-1000, 2, 3, 4)},
       [](int x, int y) { return x < 3 && (y == 2 || y == 3) ? 0xffff : 0; }},
      {"exactly the image", {Rect(0, 0, 8, 6)}, all},
      {"huge square", {Rect(-1e12, -1e12, 1e12, 1e12)}, all},
      {"beyond every range", {Rect(-1e300, -1e300, 1e300, 1e300)}, all},
      {"infinite strip", {Rect(-kInf, 2, kInf, 4)}, rows_2_3},
      {"infinite square", {Rect(-kInf, -kInf, kInf, kInf)}, all},
      // The closing edge runs from far top-left to far bottom-right through the image.
      {"open contour closed across the image",
       {{{big, big}, {-big, big}, {-big, -big}}},
       below_diagonal},
      {"1e6-pixel edges", {{{0, 0}, {1e6, 1e6}, {0, 1e6}}}, below_diagonal},
      {"1e8-pixel edges", {{{0, 0}, {1e8, 1e8}, {0, 1e8}}}, below_diagonal},
      {"2e6-pixel strip", {Rect(-1e6, 2, 1e6, 4)}, rows_2_3},
      {"NaN vertex is skipped", {{{0, 2}, {kNaN, 5}, {8, 2}, {8, 4}, {0, 4}}}, rows_2_3},
      {"NaN start: the next point starts", {{{kNaN, 0}, {0, 2}, {8, 2}, {8, 4}, {0, 4}}}, rows_2_3},
      {"only NaN", {{{kNaN, kNaN}, {kNaN, 1}, {2, kNaN}}}, none},
      {"infinities count as 2^50", {{{kInf, kInf}, {-kInf, kInf}, {-kInf, -kInf}}}, below_diagonal},
  };
  for (const Case& c : cases) {
    ExpectCoverage(Fill(8, 6, c.contours), c.want, c.name);
  }
}

TEST(RasterizerTest, ExtremeFixedPoints) {
  constexpr Fixed lo = std::numeric_limits<Fixed>::min();
  constexpr Fixed hi = std::numeric_limits<Fixed>::max();
  Rasterizer r(5, 4);
  r.MoveTo(lo, lo);
  r.LineTo(hi, lo);
  r.LineTo(hi, hi);
  r.LineTo(lo, hi);
  ExpectCoverage(
      Rasterize(r), [](int, int) { return 0xffff; }, "int32 extremes");
  r.Clear();
  r.MoveTo(96, -32);  // (1.5, -0.5)
  r.LineTo(128, -32);
  r.LineTo(128, 32);
  r.LineTo(96, 32);
  EXPECT_EQ(Rasterize(r).At(1, 0), 16384);
}

TEST(RasterizerTest, EmptyAndSinglePixelImages) {
  Rasterizer empty(0, 0);
  AddPolygon(empty, Rect(-1, -1, 2, 2));
  Recorder rec;
  empty.Rasterize(rec);
  EXPECT_TRUE(rec.spans.empty());
  EXPECT_EQ(rec.calls, 1);
  EXPECT_TRUE(rec.finished);

  RgbaImage none(0, 0);
  RgbaPainter painter(none);
  painter.SetColor(kOpaqueRed);
  const Span spans[] = {{0, 0, 1, 0xffff}};
  painter.Paint(spans, true);  // nothing to paint, nothing to break

  EXPECT_EQ(Rasterizer(-4, 3).Width(), 0);

  Rasterizer one(1, 1);
  AddPolygon(one, Rect(-1, -1, 2, 2));
  Recorder rec1;
  one.Rasterize(rec1);
  EXPECT_EQ(rec1.spans, (std::vector<Span>{{0, 0, 1, 0xffff}}));
  EXPECT_EQ(Fill(1, 1, {{{0, 0}, {1, 0}, {1, 1}}}).At(0, 0), 0x8000);
}

TEST(RasterizerTest, ReuseAndImplicitClosing) {
  Rasterizer r(10, 10);
  AddPolygon(r, Rect(1, 1, 4, 4));
  Recorder first;
  r.Rasterize(first);
  Recorder again;
  r.Rasterize(again);
  EXPECT_EQ(first.spans, again.spans);

  r.Clear();
  AddPolygon(r, Rect(6, 6, 8, 9));
  ExpectCoverage(
      Rasterize(r), [](int x, int y) { return x >= 6 && x < 8 && y >= 6 && y < 9 ? 0xffff : 0; },
      "after Clear");

  // Open contours are closed, also when the next contour starts.
  r.Clear();
  r.SetFillRule(FillRule::EvenOdd);
  AddPolygon(r, {{0, 0}, {5, 0}, {5, 5}});
  AddPolygon(r, {{0, 0}, {5, 0}, {5, 5}, {0, 0}});
  EXPECT_EQ(Rasterize(r).At(4, 1), 0) << "two copies of one triangle cancel under even-odd";
  r.SetFillRule(FillRule::NonZero);
  EXPECT_EQ(Rasterize(r).At(4, 1), 0xffff);
  EXPECT_EQ(Rasterize(r).At(1, 4), 0);

  // A LineTo with no contour starts one; Clear drops an open contour.
  r.Clear();
  r.LineToPixels(0, 0);
  r.LineToPixels(5, 0);
  r.LineToPixels(5, 5);
  EXPECT_EQ(Rasterize(r).At(4, 1), 0xffff);
  r.Clear();
  r.MoveToPixels(0, 0);
  r.LineToPixels(5, 0);
  r.Clear();
  r.LineToPixels(5, 5);
  r.LineToPixels(0, 5);
  r.LineToPixels(0, 6);
  EXPECT_EQ(Rasterize(r).At(4, 1), 0);
}

TEST(RasterizerTest, ManyContours) {
  // 100,001 copies of one half-pixel triangle pile up in one cell.
  Rasterizer r(3, 3);
  for (int i = 0; i < 100001; ++i) AddPolygon(r, {{1, 1}, {2, 1}, {2, 2}});
  r.SetFillRule(FillRule::NonZero);
  EXPECT_EQ(Rasterize(r).At(1, 1), 0xffff);
  r.SetFillRule(FillRule::EvenOdd);
  EXPECT_EQ(Rasterize(r).At(1, 1), 0x8000);
  EXPECT_EQ(Rasterize(r).At(0, 1), 0);

  // 20,000 one-pixel squares, one per pixel, on alternating directions.
  Rasterizer grid(200, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if ((x + y) % 2 == 0) {
        AddPolygon(grid, Rect(x, y, x + 1, y + 1));
      } else {
        AddPolygon(
            grid, {{x + 0.0, y + 0.0}, {x + 0.0, y + 1.0}, {x + 1.0, y + 1.0}, {x + 1.0, y + 0.0}});
      }
    }
  }
  ExpectCoverage(
      Rasterize(grid), [](int, int) { return 0xffff; }, "grid of squares");
}

TEST(RasterizerTest, DeliversSpansInBatches) {
  Rasterizer r(300, 300);
  Points circle;
  for (int i = 0; i < 360; ++i) {
    circle.emplace_back(150 + 140 * std::cos(i * std::numbers::pi / 180),
                        150 + 140 * std::sin(i * std::numbers::pi / 180));
  }
  AddPolygon(r, circle);
  Recorder rec;  // checks order, bounds and the final flag
  r.Rasterize(rec);
  EXPECT_GT(rec.calls, 2);
  EXPECT_TRUE(rec.finished);
  EXPECT_EQ(rec.spans.front().Y, 10);
  EXPECT_EQ(rec.spans.back().Y, 289);
}

TEST(RgbaPainterTest, Compositing) {
  struct Case {
    const char* name;
    Rgba16 color;
    std::uint16_t alpha;
    Rgba8 before;
    Rgba8 after;
  };
  const Case cases[] = {
      {"opaque colour, full coverage",
       {200 * 257, 100 * 257, 50 * 257, 0xffff},
       0xffff,
       {1, 2, 3, 4},
       {200, 100, 50, 255}},
      {"opaque 16-bit colour rounds per channel",
       {0x8000, 0x80ff, 0x7f80, 0xffff},
       0xffff,
       {9, 9, 9, 9},
       {128, 128, 127, 255}},
      {"transparent colour", {0, 0, 0, 0}, 0xffff, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"half coverage over opaque black",
       {0xffff, 0xffff, 0xffff, 0xffff},
       0x8000,
       {0, 0, 0, 255},
       {128, 128, 128, 255}},
      {"half-transparent red over opaque blue",
       {0x8000, 0, 0, 0x8000},
       0xffff,
       {0, 0, 255, 255},
       {128, 0, 127, 255}},
      {"half coverage over transparent",
       {0xffff, 0, 0, 0xffff},
       0x8000,
       {0, 0, 0, 0},
       {128, 0, 0, 128}},
      {"tiny coverage keeps the pixel",
       {0xffff, 0xffff, 0xffff, 0xffff},
       1,
       {7, 7, 7, 7},
       {7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    RgbaImage img(1, 1);
    img.Set(0, 0, c.before);
    RgbaPainter painter(img);
    painter.SetColor(c.color);
    const Span spans[] = {{0, 0, 1, c.alpha}};
    painter.Paint(spans, true);
    EXPECT_EQ(img.At(0, 0), c.after) << c.name;
  }
}

// A batch reuses work between spans of equal coverage and between equal destination pixels; it
// must paint exactly what the same spans paint one call at a time, in any colour.
TEST(RgbaPainterTest, BatchPaintsAsSingleSpansDo) {
  const Rgba16 colors[] = {{0x4000, 0x2000, 0x1000, 0x8000},
                           {0xffff, 0x8000, 0, 0xffff},
                           {0xffff, 0xffff, 0xffff, 0x8000}};  // not premultiplied
  std::vector<Span> spans;
  const std::uint16_t alphas[] = {0x3000, 0x9000, 0xffff, 0x3000, 0x9000, 0x1234, 0x3000};
  for (int i = 0; i < 40; ++i) {
    const int y = i % 3;
    const int x0 = (i * 5) % 11;
    spans.push_back({y, x0, x0 + 1 + i % 4, alphas[i % 7]});
  }
  for (const Rgba16& color : colors) {
    RgbaImage batch(12, 3);
    for (int x = 0; x < 12; ++x) {
      batch.Set(x, 0, {255, 255, 255, 255});  // a flat row
      batch.Set(x, 1, {static_cast<std::uint8_t>(x * 20), 7, 9, 200});
      batch.Set(x, 2, x < 6 ? Rgba8{} : Rgba8{10, 20, 30, 40});
    }
    RgbaImage single = batch;
    RgbaPainter all(batch);
    all.SetColor(color);
    all.Paint(spans, true);
    RgbaPainter one(single);
    one.SetColor(color);
    for (const Span& s : spans) one.Paint(std::span<const Span>(&s, 1), true);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 12; ++x) EXPECT_EQ(batch.At(x, y), single.At(x, y)) << x << "," << y;
    }
  }
}

TEST(RgbaPainterTest, ClipsSpansToTheImage) {
  RgbaImage img(4, 3);
  RgbaPainter painter(img);
  painter.SetColor({0, 0xffff, 0, 0xffff});
  const Span spans[] = {{-1, 0, 4, 0xffff}, {3, 0, 4, 0xffff},     {0, -5, 2, 0xffff},
                        {1, 3, 99, 0xffff}, {2, 3, 1, 0xffff},     {2, -9, -2, 0xffff},
                        {2, 4, 9, 0xffff},  {100000, 0, 1, 0xffff}};
  painter.Paint(spans, true);
  const Rgba8 g{0, 255, 0, 255};
  const Rgba8 o{};
  const Rgba8 want[3][4] = {{g, g, o, o}, {o, o, o, g}, {o, o, o, o}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.At(x, y), want[y][x]) << x << "," << y;
  }
}

}  // namespace
}  // namespace chart::platform
