/*
 * Paints onto small images through RasterGraphicContext and checks the resulting pixels, spans,
 * paths and errors. Path calls and CreateStringPath add outlines to the current path; Fill and
 * FillStroke turn it into coverage, hand that to a painter and leave the path empty, so a test has
 * to build it again before the next painting. Canvas ties a context to its own image, and
 * TextCanvas adds a font and a size. Pixels hold premultiplied 8-bit colour, and y runs downward.
 */
#include "chart/drawing/raster_graphic_context.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/drawing/units.hpp"
#include "tests/font_bytes.hpp"

namespace chart::drawing {
namespace {

using platform::Rgba8;
using platform::RgbaImage;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
// Transparent black, the value a pixel is expected to keep when nothing is painted on it.
constexpr Rgba8 kClear{};

struct Canvas {
  explicit Canvas(int w = 40, int h = 40) : image(w, h) {}
  // Declared before gc because members are built in this order: the context is made from the
  // image's address, and the image must also be destroyed after it.
  RgbaImage image;
  std::unique_ptr<RasterGraphicContext> gc = *NewRasterGraphicContext(&image);

  // Adds one closed subpath and paints nothing, so several squares can be gathered before a single
  // Fill. All squares run the same way round when x0 < x1 and y0 < y1.
  void square(double x0, double y0, double x1, double y1) {
    gc->MoveTo(x0, y0);
    gc->LineTo(x1, y0);
    gc->LineTo(x1, y1);
    gc->LineTo(x0, y1);
    gc->Close();
  }
  // Any alpha above zero counts as one whole pixel, so a faint edge pixel weighs as much as a full
  // one. Exact counts therefore need shapes that lie on pixel borders.
  int painted() const {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) n += image.At(x, y).A != 0;
    }
    return n;
  }
};

TEST(RasterGraphicContext, NeedsAnImage) {
  auto gc = NewRasterGraphicContext(nullptr);
  ASSERT_FALSE(gc);
  EXPECT_EQ(gc.error().message(), "NewRasterGraphicContext() :: invalid image type");
  RgbaImage image(4, 4);
  auto made = NewRasterGraphicContext(&image);
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)->GetDPI(), 96);
  (*made)->SetDPI(92);
  EXPECT_EQ((*made)->GetDPI(), 92);
}

TEST(RasterGraphicContext, FillsASquare) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.square(10, 10, 20, 20);
  c.gc->Fill();
  EXPECT_TRUE(c.gc->Current().Path.IsEmpty());
  const Rgba8 red{255, 0, 0, 255};
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Pixel 10 covers 10 to 11, so the edge at 20 ends with pixel 19 and pixel 20 stays clear.
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
      ASSERT_EQ(c.image.At(x, y), inside ? red : kClear) << x << "," << y;
    }
  }
}

TEST(RasterGraphicContext, HalfCoveredEdgePixels) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.square(10.5, 10.5, 20.5, 20.5);
  c.gc->Fill();
  EXPECT_EQ(c.image.At(15, 15), (Rgba8{255, 0, 0, 255}));
  // Half coverage is alpha 0x8000: half-strength premultiplied red.
  for (auto [x, y] : {std::pair{10, 15}, {20, 15}, {15, 10}, {15, 20}}) {
    EXPECT_EQ(c.image.At(x, y), (Rgba8{128, 0, 0, 128})) << x << "," << y;
  }
  // The corner pixel is covered half across and half down, a quarter in all: 0.25 * 255 rounds to
  // 64.
  EXPECT_EQ(c.image.At(10, 10), (Rgba8{64, 0, 0, 64}));
  EXPECT_EQ(c.image.At(9, 15), kClear);
  EXPECT_EQ(c.image.At(21, 15), kClear);
}

TEST(RasterGraphicContext, FillRuleIsEvenOdd) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.square(5, 5, 35, 35);
  c.square(15, 15, 25, 25);  // same direction: a hole only under even-odd
  c.gc->Fill();
  // (8, 8) lies inside one outline, an odd count, and is filled; (20, 20) lies inside both and is
  // left open. A non-zero rule would see a winding of 2 there and paint it.
  EXPECT_EQ(c.image.At(8, 8).A, 255);
  EXPECT_EQ(c.image.At(20, 20), kClear);
}

TEST(RasterGraphicContext, FillStrokePaintsTheStrokeOverTheFill) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.gc->SetStrokeColor(kBlue);
  c.gc->SetLineWidth(2);
  c.square(10, 10, 30, 30);
  c.gc->FillStroke();
  const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  EXPECT_EQ(c.image.At(20, 20), red);
  // A stroke of width 2 centred on x = 10 covers 9 to 11, which is pixels 9 and 10. Pixel 11 is
  // the first to show the fill, and pixel 8 is outside both.
  EXPECT_EQ(c.image.At(11, 20), red);
  EXPECT_EQ(c.image.At(10, 20), blue);
  EXPECT_EQ(c.image.At(9, 20), blue);
  EXPECT_EQ(c.image.At(8, 20), kClear);
  EXPECT_EQ(c.image.At(20, 30), blue);
  EXPECT_EQ(c.image.At(31, 31), kClear);  // butt ends and bevels: the outer corner is cut
  EXPECT_EQ(c.image.At(30, 29), blue);
}

TEST(RasterGraphicContext, ZeroWidthOrTransparentStrokesShowNothing) {
  // A negative width too: its outline would otherwise come out as a line of the positive width.
  for (auto [width, color] : {std::pair{0.0, kBlue},
                              {2.0, ColorTransparent},
                              {-5.0, kBlue},
                              {kNaN, kBlue},
                              {kInf, kBlue}}) {
    // A fresh canvas for each case, so that the count starts from zero.
    Canvas c;
    c.gc->SetStrokeColor(color);
    c.gc->SetLineWidth(width);
    c.square(10, 10, 30, 30);
    c.gc->Stroke();
    EXPECT_EQ(c.painted(), 0);
  }
}

// Paths wholly outside the image are not flattened; what is judged is where they land on the
// device, and a stroke reaches half its width beyond its path.
TEST(RasterGraphicContext, OnlyWhatLandsOnTheImageIsPainted) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.square(-1e6, -1e6, -1e6 + 30, -1e6 + 30);
  c.gc->Fill();
  EXPECT_EQ(c.painted(), 0);
  // The path's own numbers stay a million units away, but the translation lands them on 10 to 20,
  // giving 10 * 10 = 100 pixels. Judging the path before the transform would wrongly drop it.
  c.gc->Translate(1e6, 1e6);
  c.square(-1e6 + 10, -1e6 + 10, -1e6 + 20, -1e6 + 20);
  c.gc->Fill();
  EXPECT_EQ(c.painted(), 100);

  Canvas line;
  line.gc->SetStrokeColor(kBlue);
  line.gc->SetLineWidth(10);
  line.gc->MoveTo(5, -3);
  line.gc->LineTo(35, -3);
  line.gc->Stroke();
  // The path lies above the image at y = -3, but half the width of 10 reaches from -8 to 2. That
  // shows rows 0 and 1 over x from 5 to 35, with butt ends adding nothing.
  EXPECT_EQ(line.painted(), 2 * 30);
  EXPECT_EQ(line.image.At(20, 1).A, 255);
  EXPECT_EQ(line.image.At(20, 2).A, 0);
}

TEST(RasterGraphicContext, StrokesWithDashesAndTheTransform) {
  Canvas c;
  c.gc->SetStrokeColor(kBlue);
  c.gc->SetLineWidth(2);
  const std::vector<double> dash{4, 4};
  c.gc->SetLineDash(dash, 0);
  c.gc->MoveTo(0, 5);
  c.gc->LineTo(40, 5);
  c.gc->Stroke();
  // Dashes of 4 and gaps of 4 start at x = 0, so pixels 0 to 3 are painted, 4 to 7 are not, and x
  // / 4 is even exactly on a dash. The width of 2 about y = 5 fills rows 4 and 5.
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(c.image.At(x, 4).A, (x / 4) % 2 == 0 ? 255 : 0) << x;
    EXPECT_EQ(c.image.At(x, 5).A, (x / 4) % 2 == 0 ? 255 : 0) << x;
    EXPECT_EQ(c.image.At(x, 6).A, 0);
  }
  // Width and dashes scale with the transform.
  Canvas t;
  t.gc->SetStrokeColor(kBlue);
  t.gc->SetMatrixTransform(Matrix{{2, 0, 0, 2, 0, 0}});
  t.gc->SetLineDash(dash, 0);
  t.gc->MoveTo(0, 10);
  t.gc->LineTo(20, 10);
  t.gc->Stroke();
  // Doubled, the line lies at y = 20 and a dash is 8 pixels long: pixels 0 to 7 are painted, 8 to
  // 15 are a gap, and 16 starts the next dash. The line width is left at its starting value, which
  // shows as rows 19 and 20.
  EXPECT_EQ(t.image.At(7, 19).A, 255);
  EXPECT_EQ(t.image.At(7, 20).A, 255);
  EXPECT_EQ(t.image.At(7, 21).A, 0);
  EXPECT_EQ(t.image.At(8, 20).A, 0);
  EXPECT_EQ(t.image.At(16, 20).A, 255);
}

TEST(RasterGraphicContext, ArcsAndExtraPaths) {
  Canvas c;
  c.gc->SetFillColor(kRed);
  Path disc;
  disc.MoveTo(30, 20);
  disc.ArcTo(20, 20, 10, 10, 0, 2 * std::numbers::pi);
  disc.Close();
  c.gc->Fill(disc);
  EXPECT_EQ(c.image.At(20, 20).A, 255);
  EXPECT_EQ(c.image.At(20, 11).A, 255);
  EXPECT_EQ(c.image.At(12, 12), kClear);
  EXPECT_EQ(disc.Components.size(), 4u);  // the given path is only read
  // The chords lie inside the circle by at most an eighth of a pixel.
  int covered = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) covered += c.image.At(x, y).A;
  }
  // The alpha sum over 255 is the painted area in pixels. The true disc has about 314.2; the
  // allowed loss is the circumference, 62.8, times 0.125, so the area must stay above about 306.3.
  EXPECT_LT(covered / 255.0, std::numbers::pi * 100);
  EXPECT_GT(covered / 255.0, std::numbers::pi * 100 - 2 * std::numbers::pi * 10 * 0.125);
}

// What a painter is handed: spans in the colour set before them, and a last call marked done.
TEST(RasterGraphicContext, PaintsThroughItsPainter) {
  // Keeps what it is handed instead of painting it. The spans are copied because std::span only
  // views memory that belongs to the caller, and each call marked last adds one to done.
  struct Recorder : Painter {
    std::vector<platform::Span> spans;
    std::vector<platform::Rgba16> colors;
    int done = 0;
    void Paint(std::span<const platform::Span> s, bool last) override {
      spans.insert(spans.end(), s.begin(), s.end());
      done += last;
    }
    void SetColor(platform::Rgba16 c) override { colors.push_back(c); }
  };
  RgbaImage image(8, 8);
  Recorder r;
  // The recorder takes the place of a painter that writes to the image, which is why the image is
  // still clear at the end.
  auto gc = NewRasterGraphicContextWithPainter(image, r);
  gc->SetFillColor(Color{255, 0, 0, 128});
  gc->MoveTo(1, 1);
  gc->LineTo(3, 1);
  gc->LineTo(3, 2);
  gc->LineTo(1, 2);
  gc->Close();
  gc->Fill();
  ASSERT_EQ(r.colors.size(), 1u);
  EXPECT_EQ(r.colors[0], (platform::Rgba16{0x8080, 0, 0, 0x8080}));
  EXPECT_EQ(r.done, 1);
  ASSERT_EQ(r.spans.size(), 1u);
  // Row 1, from x = 1 up to but not including 3, at full coverage.
  EXPECT_EQ(r.spans[0], (platform::Span{1, 1, 3, 0xffff}));
  gc->Fill();  // the path and the rasteriser were emptied
  EXPECT_EQ(r.spans.size(), 1u);
  // A fill with nothing in it still makes its final call, so a painter can rely on being told when
  // each fill is done.
  EXPECT_EQ(r.done, 2);
  EXPECT_EQ(image.At(1, 1), kClear);
}

// Glyph points are in 64ths of a pixel with y upward, and DrawContour places them about an origin,
// here (10, 20), with y flipped: (128, 64) becomes (10 + 2, 20 - 1) = (12, 19). It also closes the
// contour by returning to its first point. In the last case the implied point is halfway between
// (11, 20) and (12, 18), at (11.5, 19).
TEST(RasterGraphicContext, DrawContourJoinsOnAndOffCurvePoints) {
  using P = platform::GlyphPoint;
  struct Case {
    std::vector<P> points;
    std::string path;
  };
  const Case cases[] = {
      {{}, ""},
      {{{64, 0, 1}, {128, 0, 1}, {128, 64, 1}},
       "MoveTo: 11.000000, 20.000000\nLineTo: 12.000000, 20.000000\n"
       "LineTo: 12.000000, 19.000000\nLineTo: 11.000000, 20.000000\n"},
      // on, off, on: one quadratic; the first point counts as on the curve whatever its flag.
      {{{0, 0, 0}, {64, 64, 0}, {128, 0, 1}},
       "MoveTo: 10.000000, 20.000000\nQuadCurveTo: 11.000000, 19.000000, 12.000000, 20.000000\n"
       "LineTo: 10.000000, 20.000000\n"},
      // on, off, off: the implied point between the two, then back to the start.
      {{{0, 0, 1}, {64, 0, 0}, {128, 128, 0}},
       "MoveTo: 10.000000, 20.000000\nQuadCurveTo: 11.000000, 20.000000, 11.500000, 19.000000\n"
       "QuadCurveTo: 12.000000, 18.000000, 10.000000, 20.000000\n"},
  };
  for (const Case& c : cases) {
    Path p;
    DrawContour(p, c.points, 10, 20);
    EXPECT_EQ(p.String(), c.path);
  }
}

TEST(RasterGraphicContext, TextNeedsAFont) {
  Canvas c;
  c.gc->MoveTo(1, 1);
  auto width = c.gc->CreateStringPath("A", 0, 0);
  ASSERT_FALSE(width);
  EXPECT_EQ(width.error().message(), "No font loaded, cannot continue");
  // The one component is the MoveTo above: a text call that fails for want of a font leaves the
  // path as it was.
  EXPECT_EQ(c.gc->Current().Path.Components.size(), 1u);
  auto bounds = c.gc->GetStringBounds("A");
  ASSERT_FALSE(bounds);
  EXPECT_EQ(bounds.error().message(), "No font loaded, cannot continue");
}

// Keeps the font it sets on the context, so that tests can look up glyph indexes and advances and
// work out the expected widths themselves.
struct TextCanvas : Canvas {
  TextCanvas() : Canvas(200, 60) {
    font = *GetDefaultFont();
    gc->SetFont(font);
    gc->SetFontSize(10);
  }
  std::shared_ptr<const platform::Font> font;
};

TEST(RasterGraphicContext, TextBoundsWithTheDefaultFont) {
  TextCanvas c;
  // Bounds are measured from the text's origin on the baseline, so whatever rises above it has a
  // negative Top: 0.71 * 15 gives about -10.7 for a capital.
  auto a = c.gc->GetStringBounds("A");
  ASSERT_TRUE(a);
  // 10 points at 96 DPI: 15-pixel ems; Roboto's capitals are about 0.71 em tall.
  EXPECT_LT(a->Top, -10);
  EXPECT_GT(a->Top, -11.5);
  EXPECT_GE(a->Bottom, 0);
  EXPECT_GE(a->Left, 0);
  EXPECT_GT(a->Right - a->Left, 8);
  EXPECT_LT(a->Right - a->Left, 11);
  // Descenders reach below the baseline; the size applies at once.
  auto g = c.gc->GetStringBounds("Ag");
  ASSERT_TRUE(g);
  EXPECT_GT(g->Bottom, 2);
  EXPECT_GT(g->Right, a->Right);
  c.gc->SetFontSize(20);
  auto big = c.gc->GetStringBounds("A");
  ASSERT_TRUE(big);
  EXPECT_NEAR(big->Top, 2 * a->Top, 0.1);
  EXPECT_NEAR(big->Right - big->Left, 2 * (a->Right - a->Left), 0.1);
  // No outline point: the bounds keep their start values.
  for (const char* blank : {"", " ", "   "}) {
    // Left and Top start at the largest double and shrink, Right and Bottom start at 0 and grow.
    // For blank text a width taken as Right - Left would thus be hugely negative, and a caller has
    // to check for this case.
    auto b = c.gc->GetStringBounds(blank);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Left, std::numeric_limits<double>::max());
    EXPECT_EQ(b->Top, std::numeric_limits<double>::max());
    EXPECT_EQ(b->Right, 0);
    EXPECT_EQ(b->Bottom, 0);
  }
}

TEST(RasterGraphicContext, TextIsDrawnInsideItsBounds) {
  TextCanvas c;
  c.gc->SetFillColor(Color{51, 51, 51, 255});
  const std::string text = "Hello, wörld";
  auto bounds = c.gc->GetStringBounds(text);
  ASSERT_TRUE(bounds);
  // The text starts at x = 10 with its baseline at y = 40. The call only adds outlines and returns
  // the advance; the pixels come from the Fill below.
  auto width = c.gc->CreateStringPath(text, 10, 40);
  ASSERT_TRUE(width);
  // The advance is the sum of the glyph advances (the font has no kerning).
  const std::int32_t scale = 10 * 96;
  double sum = 0;
  // Going through UTF-32 gives one element per character, so the two UTF-8 bytes of ö count as one
  // glyph.
  for (char32_t ch : std::u32string(U"Hello, wörld")) {
    sum += fUnitsToFloat64(c.font->Advance(scale, c.font->Index(ch)));
  }
  EXPECT_EQ(*width, sum);
  c.gc->Fill();
  int inside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (c.image.At(x, y).A == 0) continue;
      ++inside;
      // The outline can end inside a pixel, which is then partly painted, so the limits are
      // widened to whole pixels.
      EXPECT_GE(x, std::floor(10 + bounds->Left));
      EXPECT_LT(x, std::ceil(10 + bounds->Right));
      EXPECT_GE(y, std::floor(40 + bounds->Top));
      EXPECT_LT(y, std::ceil(40 + bounds->Bottom));
    }
  }
  EXPECT_GT(inside, 100);
}

TEST(RasterGraphicContext, BadUtf8AndMissingGlyphs) {
  TextCanvas c;
  // A bad byte is one character U+FFFD; Roboto has it, so it is drawn and advances.
  auto bad = c.gc->CreateStringPath("a\xff", 0, 20);
  // EF BF BD is the UTF-8 form of U+FFFD itself, so both strings must advance by the same amount.
  auto two = c.gc->CreateStringPath("a\xef\xbf\xbd", 0, 20);
  ASSERT_TRUE(bad && two);
  EXPECT_EQ(*bad, *two);
  auto cut = c.gc->GetStringBounds("\xe2\x82");  // a sequence cut short: two bad bytes
  ASSERT_TRUE(cut);
  auto notdef = c.gc->CreateStringPath("\U0010FFFF", 0, 20);  // the font lacks it: glyph 0
  ASSERT_TRUE(notdef);
  EXPECT_EQ(*notdef, fUnitsToFloat64(c.font->Advance(10 * 96, 0)));
}

TEST(RasterGraphicContext, AGlyphThatCannotBeLoadedStopsTheText) {
  TextCanvas c;
  // Only the outline of A is damaged: the font still parses and B still loads. One bad glyph makes
  // the whole of "BA" fail, even though B comes first.
  auto damaged = fixtures::ParsedFont(
      fixtures::WithDamagedGlyph(fixtures::EmbeddedFontBytes(), c.font->Index('A')));
  ASSERT_TRUE(damaged);
  c.gc->SetFont(damaged);
  EXPECT_TRUE(c.gc->CreateStringPath("B", 0, 20));
  auto width = c.gc->CreateStringPath("BA", 0, 20);
  ASSERT_FALSE(width);
  // rfind with position 0 can match only at the start, so this tests the beginning of the message
  // and leaves the rest open.
  EXPECT_EQ(width.error().message().rfind("font: glyph", 0), 0u) << width.error().message();
  auto bounds = c.gc->GetStringBounds("BA");
  ASSERT_FALSE(bounds);
  EXPECT_EQ(bounds.error(), width.error());
  EXPECT_TRUE(c.gc->GetStringBounds("B"));
}

TEST(RasterGraphicContext, KerningMovesTheNextGlyph) {
  TextCanvas plain, kerned;
  // The indexes also hold for the kerned font, which is made from the same font bytes with pairs
  // added.
  const std::uint32_t a = plain.font->Index('A'), v = plain.font->Index('V');
  kerned.font = fixtures::ParsedFont(
      fixtures::WithKerning(fixtures::EmbeddedFontBytes(), {{a, v, -256}, {v, a, 128}}));
  ASSERT_TRUE(kerned.font && kerned.font->HasKerning());
  kerned.gc->SetFont(kerned.font);
  // 10 points at 96 DPI: 960/64 pixels per em of 2048 units; -256 units are -1.875 pixels.
  const double advanceA = fUnitsToFloat64(plain.font->Advance(10 * 96, a));
  const double advanceV = fUnitsToFloat64(plain.font->Advance(10 * 96, v));
  auto width = kerned.gc->CreateStringPath("AV", 0, 20);
  ASSERT_TRUE(width);
  EXPECT_EQ(*width, advanceA + advanceV - 1.875);
  // Builds the expected outline by hand in one path: A at 0, then V at A's advance less the
  // kerning. Comparing the path text shows that the glyph itself moves, not just the returned
  // width.
  ASSERT_TRUE(plain.gc->CreateStringPath("A", 0, 20));
  ASSERT_TRUE(plain.gc->CreateStringPath("V", advanceA - 1.875, 20));
  EXPECT_EQ(kerned.gc->Current().Path.String(), plain.gc->Current().Path.String());
  auto bounds = kerned.gc->GetStringBounds("AV"), unkerned = plain.gc->GetStringBounds("AV");
  ASSERT_TRUE(bounds && unkerned);
  EXPECT_EQ(bounds->Right, unkerned->Right - 1.875);
  // Pairs not in the table, and the pair the other way round, have their own values.
  EXPECT_EQ(*kerned.gc->CreateStringPath("VA", 0, 0), advanceA + advanceV + 0.9375);
  // No entry exists for this pair, so the width is two plain advances. For "VA" above, 128 units
  // are 128 * 15 / 2048 = 0.9375 pixels.
  EXPECT_EQ(*kerned.gc->CreateStringPath("AA", 0, 0), 2 * advanceA);
}

// Bad input paints something defined, or nothing, and returns.
TEST(RasterGraphicContext, FarAndNonFiniteGeometry) {
  // 4e7 is already beyond a 32-bit 26.6 coordinate, whose limit is 2^31 / 64, about 3.36e7. For
  // infinity no pixel is checked; the calls only have to return.
  const double far[] = {1e6, 4e7, 1e12, 1e300, kInf};
  for (double f : far) {
    for (bool dashed : {false, true}) {
      Canvas c;
      c.gc->SetStrokeColor(kBlue);
      c.gc->SetLineWidth(2);
      const std::vector<double> dash{10, 10};
      if (dashed) c.gc->SetLineDash(dash, 0);
      // A line through the image from far away on both sides.
      c.gc->MoveTo(-f, 20);
      c.gc->LineTo(f, 20);
      c.gc->Stroke();
      // The first three distances are whole multiples of the 20-unit dash pattern, so a dash
      // starts exactly at x = 0: pixel 5 is on it and pixel 15 is in the gap.
      if (f < 1e15) {
        EXPECT_EQ(c.image.At(5, 20).A, 255) << f;
        EXPECT_EQ(c.image.At(15, 20).A, dashed ? 0 : 255) << f;
      } else if (std::isfinite(f)) {
        // Beyond about 2^53 the dash phase is lost in rounding; dashes still show.
        int shown = 0;
        for (int x = 0; x < 40; ++x) shown += c.image.At(x, 20).A == 255;
        EXPECT_GE(shown, dashed ? 10 : 40) << f;
      }
      // Mixes lines, curves and an arc of the same extent in one path. Nothing is asserted about
      // the pixels here.
      c.gc->SetFillColor(kRed);
      c.gc->MoveTo(-f, -f);
      c.gc->LineTo(f, -f);
      c.gc->LineTo(f, f);
      c.gc->QuadCurveTo(-f, f, 0, f);
      c.gc->CubicCurveTo(f, -f, -f, f, -f, -f / 2);
      c.gc->ArcTo(0, 0, f, f, 0, 1);
      c.gc->Close();
      c.gc->FillStroke();
    }
  }
  Canvas c;
  c.gc->SetFillColor(kRed);
  c.gc->MoveTo(kNaN, 5);
  c.gc->LineTo(10, kNaN);
  c.gc->QuadCurveTo(kNaN, kNaN, 5, 5);
  c.gc->ArcTo(5, 5, kNaN, 3, 0, kInf);
  c.gc->Close();
  c.gc->FillStroke();
  // Painted on the same context after the bad path, to show that nothing of that path lingers. The
  // NaN width suppresses only the stroke; the fill must still appear.
  c.square(1, 1, 3, 3);
  c.gc->SetLineWidth(kNaN);
  c.gc->FillStroke();
  EXPECT_EQ(c.image.At(2, 2).A, 255);
}

TEST(RasterGraphicContext, TransformsThatCannotShowAStroke) {
  // The first matrix sends all points to the origin, the second has determinant 1*2 - 1*2 = 0 and
  // flattens the plane onto a line, and the other two hold NaN or infinity. With a usable
  // transform the square below would cover the whole image.
  const Matrix bad[] = {Matrix{{0, 0, 0, 0, 0, 0}}, Matrix{{1, 1, 2, 2, 0, 0}},
                        Matrix{{kNaN, 0, 0, 1, 0, 0}}, Matrix{{1, 0, 0, 1, kInf, 0}}};
  for (const Matrix& m : bad) {
    Canvas c;
    c.gc->SetMatrixTransform(m);
    const std::vector<double> dash{1, 1};
    c.gc->SetLineDash(dash, 0);
    c.gc->SetFillColor(kRed);
    c.square(-1e9, -1e9, 1e9, 1e9);
    c.gc->FillStroke();
    EXPECT_EQ(c.painted(), 0);
    EXPECT_TRUE(c.gc->Current().Path.IsEmpty());
  }
}

TEST(RasterGraphicContext, DashListsThatCannotDash) {
  const std::vector<std::vector<double>> lists{{0, 0}, {-2, 2}, {kNaN, 1}, {1e-300, 1e-300}};
  for (const auto& dash : lists) {
    Canvas c;
    c.gc->SetStrokeColor(kBlue);
    c.gc->SetLineWidth(2);
    // The infinite offset adds a second bad input to each list, and the repeated LineTo below adds
    // a segment of no length.
    c.gc->SetLineDash(dash, kInf);
    c.gc->MoveTo(0, 5);
    c.gc->LineTo(40, 5);
    c.gc->LineTo(40, 5);
    c.gc->Stroke();
    // Solid, or for the vanishing list, a line shaded at half strength.
    EXPECT_GT(c.image.At(20, 5).A, 100);
  }
}

TEST(RasterGraphicContext, EmptyImagesAndOddSizes) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}, {-5, -5}}) {
    RgbaImage image(w, h);
    auto gc = *NewRasterGraphicContext(&image);
    gc->SetFont(*GetDefaultFont());
    gc->MoveTo(0, 0);
    gc->LineTo(10, 10);
    gc->LineTo(0, 10);
    gc->Close();
    gc->FillStroke();
    // Text outlines and bounds depend on the font and not on pixels, so both succeed even when the
    // image has none.
    EXPECT_TRUE(gc->CreateStringPath("text", 1, 5));
    gc->Fill();
    EXPECT_TRUE(gc->GetStringBounds("text"));
  }
  TextCanvas c;
  // Only success is required for these sizes; what they paint is left open.
  for (double size : {kNaN, -10.0, 0.0, 1e30}) {
    c.gc->SetFontSize(size);
    EXPECT_TRUE(c.gc->CreateStringPath("Ag", 10, 40));
    c.gc->Fill();
    EXPECT_TRUE(c.gc->GetStringBounds("Ag"));
  }
}

}  // namespace
}  // namespace chart::drawing
