#include "chart/raster_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "chart/defaults.hpp"
#include "chart/style.hpp"
#include "chart/text.hpp"
#include "tests/font_bytes.hpp"
#include "tests/png_decode.hpp"

namespace chart {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color kRed{255, 0, 0, 255};

std::unique_ptr<Renderer> Make(std::int64_t w, std::int64_t h) {
  auto r = PNG(w, h);
  EXPECT_TRUE(r) << r.error().message();
  // The move hands over the unique_ptr held inside the result, which cannot be copied.
  return std::move(*r);
}

fixtures::Decoded SaveAndDecode(Renderer& r) {
  std::ostringstream out;
  auto saved = r.Save(out);
  EXPECT_TRUE(saved) << saved.error().message();
  return fixtures::Decode(out.str());
}

// Adds a closed outline to the current path and paints nothing, so two calls before one Fill form
// a single shape.
void Rect(Renderer& r, std::int64_t l, std::int64_t t, std::int64_t rt, std::int64_t b) {
  r.MoveTo(l, t);
  r.LineTo(rt, t);
  r.LineTo(rt, b);
  r.LineTo(l, b);
  r.Close();
}

// The number of pixels with any coverage inside [x0, x1) x [y0, y1).
int Inked(const fixtures::Decoded& d, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(d.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(d.width, x1); ++x) n += d.At(x, y).A != 0;
  }
  return n;
}

TEST(RasterRenderer, NewImageIsTransparentAt96Dpi) {
  auto r = Make(10, 10);
  EXPECT_EQ(r->GetDPI(), 96);
  r->SetDPI(92);
  EXPECT_EQ(r->GetDPI(), 92);
  fixtures::Decoded d = SaveAndDecode(*r);
  ASSERT_EQ(d.width, 10);
  ASSERT_EQ(d.height, 10);
  EXPECT_EQ(d.color_type, 6);  // RGBA: not every pixel is opaque
  EXPECT_EQ(Inked(d, 0, 0, 10, 10), 0);
}

TEST(RasterRenderer, RefusesImageSizesOutsideTheLimits) {
  // Zero and one-past-the-limit are tried on one side at a time, so a check that looked at only
  // width or only height would be caught.
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{0, 5},
                      {5, 0},
                      {-1, 5},
                      {16385, 1},
                      {1, 16385},
                      {INT64_MAX, INT64_MAX}}) {
    auto r = PNG(w, h);
    ASSERT_FALSE(r) << w << "x" << h;
    EXPECT_EQ(r.error().message(),
              "Invalid image size: width and height must be between 1 and 16384 pixels");
  }
  // The limit itself is allowed: 16384 passes where 16385 is refused.
  EXPECT_TRUE(PNG(16384, 1));
  EXPECT_TRUE(PNG(1, 1));
}

TEST(RasterRenderer, FillsWithThePendingColourAndEvenOddRule) {
  auto r = Make(20, 20);
  r->SetFillColor(kRed);
  Rect(*r, 0, 0, 20, 20);
  Rect(*r, 5, 5, 15, 15);  // the inner square is a hole under even-odd
  r->Fill();
  fixtures::Decoded d = SaveAndDecode(*r);
  EXPECT_EQ(d.color_type, 6);
  EXPECT_EQ(d.At(2, 2), (platform::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(d.At(10, 10).A, 0);
  // A full opaque fill is saved as RGB.
  auto full = Make(4, 4);
  full->SetFillColor({0, 116, 217, 255});
  Rect(*full, 0, 0, 4, 4);
  full->Fill();
  fixtures::Decoded f = SaveAndDecode(*full);
  EXPECT_EQ(f.color_type, 2);
  EXPECT_EQ(f.At(3, 3), (platform::Rgba8{0, 116, 217, 255}));
}

TEST(RasterRenderer, StrokesAreAntiAliasedAndUseThePendingStyle) {
  auto r = Make(11, 10);
  r->SetStrokeColor(kRed);
  r->SetStrokeWidth(1);
  r->MoveTo(5, 0);
  r->LineTo(5, 10);
  r->Stroke();
  fixtures::Decoded d = SaveAndDecode(*r);
  // A one-pixel line on a pixel boundary covers half of the two pixels beside it.
  EXPECT_NEAR(d.At(4, 5).A, 128, 1);
  EXPECT_NEAR(d.At(5, 5).A, 128, 1);
  EXPECT_EQ(d.At(4, 5).R, 255);
  EXPECT_EQ(d.At(3, 5).A, 0);
  EXPECT_EQ(d.At(6, 5).A, 0);

  // A width of 0, or a colour never set, draws nothing; the path is emptied by each painting.
  auto none = Make(10, 10);
  none->SetStrokeWidth(4);
  none->MoveTo(0, 5);
  none->LineTo(10, 5);
  none->Stroke();
  none->SetStrokeColor(kRed);
  none->SetStrokeWidth(0);
  none->MoveTo(0, 5);
  none->LineTo(10, 5);
  none->Stroke();
  none->SetStrokeWidth(4);
  none->Stroke();  // no geometry left
  EXPECT_EQ(Inked(SaveAndDecode(*none), 0, 0, 10, 10), 0);
}

TEST(RasterRenderer, DashedStroke) {
  auto r = Make(40, 4);
  r->SetStrokeColor(kRed);
  r->SetStrokeWidth(2);
  std::vector<double> dashes{5, 5};
  r->SetStrokeDashArray(dashes);
  r->MoveTo(0, 2);
  r->LineTo(40, 2);
  r->Stroke();
  fixtures::Decoded d = SaveAndDecode(*r);
  EXPECT_EQ(d.At(2, 1).A, 255);
  EXPECT_EQ(d.At(7, 1).A, 0);
  EXPECT_EQ(d.At(12, 1).A, 255);
}

TEST(RasterRenderer, CirclesPaintAtOnce) {
  auto r = Make(100, 100);
  r->SetFillColor(kRed);
  r->SetStrokeColor({0, 0, 255, 255});
  r->SetStrokeWidth(1);
  r->Circle(10, 50, 50);
  r->Circle(0, 10, 10);
  fixtures::Decoded d = SaveAndDecode(*r);
  EXPECT_EQ(d.At(50, 50), (platform::Rgba8{255, 0, 0, 255}));
  EXPECT_GT(d.At(60, 50).B, 100);  // the outline
  EXPECT_EQ(d.At(50, 38).A, 0);
  EXPECT_EQ(Inked(d, 0, 0, 30, 30), 0);  // radius 0 paints nothing
}

TEST(RasterRenderer, TextIsDrawnAndMeasuredFromGlyphOutlines) {
  auto r = Make(200, 60);
  EXPECT_EQ(r->MeasureText("Hello"), Box{});  // no font yet
  r->SetFont(*GetDefaultFont());
  r->SetFontSize(12);
  r->SetFontColor(kRed);
  Box box = r->MeasureText("Hello");
  EXPECT_GT(box.Width(), 30);
  EXPECT_GT(box.Height(), 8);
  EXPECT_EQ(r->MeasureText(""), Box{});
  EXPECT_EQ(r->MeasureText("   "), Box{});
  // Raster text is 1.125 times the vector size: 12 pt at 96 DPI is an 18-pixel em.
  r->Text("Hello", 10, 40);
  fixtures::Decoded d = SaveAndDecode(*r);
  EXPECT_GT(Inked(d, 10, 40 - box.Height(), 10 + box.Width() + 1, 41), 40);
  EXPECT_EQ(Inked(d, 0, 0, 200, 40 - box.Height() - 2), 0);
  EXPECT_EQ(Inked(d, 10 + box.Width() + 3, 0, 200, 60), 0);
}

TEST(RasterRenderer, TextWithAGlyphThatCannotBeLoadedMeasuresAsTheZeroBox) {
  auto r = Make(200, 60);
  const platform::Font& plain = **GetDefaultFont();
  r->SetFont(fixtures::ParsedFont(
      fixtures::WithDamagedGlyph(fixtures::EmbeddedFontBytes(), plain.Index('A'))));
  r->SetFontSize(12);
  EXPECT_GT(r->MeasureText("B").Width(), 5);
  EXPECT_EQ(r->MeasureText("BA"), Box{});
}

TEST(RasterRenderer, RotatedTextTurnsAboutItsOwnPoint) {
  auto r = Make(200, 200);
  Style{.FontSize = 12, .FontColor = kRed, .Font = *GetDefaultFont(), .TextRotationDegrees = 90}
      .WriteToRenderer(*r);
  Box unrotated = [&] {
    r->ClearTextRotation();
    Box b = r->MeasureText("Rotate");
    r->SetTextRotation(kPi / 2);
    return b;
  }();
  Box rotated = r->MeasureText("Rotate");
  EXPECT_NEAR(rotated.Width(), unrotated.Height(), 1);
  EXPECT_NEAR(rotated.Height(), unrotated.Width(), 1);
  r->Text("Rotate", 50, 20);
  r->Text("Rotate", 150, 20);
  // A line stroked afterwards is not rotated.
  r->SetStrokeColor({0, 0, 255, 255});
  r->SetStrokeWidth(2);
  r->MoveTo(0, 190);
  r->LineTo(200, 190);
  r->Stroke();
  fixtures::Decoded d = SaveAndDecode(*r);
  // Turned a quarter clockwise, each word runs downward with its glyphs right of its point.
  EXPECT_GT(Inked(d, 49, 20, 50 + unrotated.Height() + 1, 20 + unrotated.Width() + 1), 30);
  EXPECT_GT(Inked(d, 149, 20, 150 + unrotated.Height() + 1, 20 + unrotated.Width() + 1), 30);
  EXPECT_EQ(Inked(d, 0, 0, 48, 180), 0);
  EXPECT_EQ(Inked(d, 50 + unrotated.Height() + 2, 0, 148, 180), 0);
  EXPECT_EQ(d.At(100, 190).B, 255);
  EXPECT_EQ(d.At(100, 186).A, 0);
}

TEST(RasterRenderer, WrappedLinesMeasureAsQuoted) {
  auto r = Make(1024, 1024);
  Style style{.FontSize = 24, .Font = *GetDefaultFont()};
  std::vector<std::string> lines = Text::WrapFitWord(*r, "this is a test string", 100, style);
  ASSERT_EQ(lines, (std::vector<std::string>{"this is", "a test", "string"}));
  std::vector<std::int64_t> widths;
  for (const auto& line : lines) widths.push_back(r->MeasureText(line).Width());
  EXPECT_EQ(widths, (std::vector<std::int64_t>{96, 91, 93}));
  // The box is as wide as the widest line, 96, and its height takes in all three lines.
  EXPECT_EQ(Text::MeasureLines(*r, lines, style), (Box{0, 0, 96, 96}));
  style.TextLineSpacing = 10;
  EXPECT_EQ(Text::MeasureLines(*r, lines, style).Bottom, 106);
  EXPECT_EQ(Text::WrapFitWord(*r, "foo", 100, style), (std::vector<std::string>{"foo"}));
  // A newline always breaks: "this is" fits within 100 as shown above, yet here the two words stay
  // apart.
  EXPECT_EQ(Text::WrapFitWord(*r, "this\nis\na\ntest\nstring", 100, style).size(), 5u);
  // Wrapping carries on after the last newline, so the long remainder is still split to fit.
  EXPECT_EQ(
      Text::WrapFitWord(*r, "this\nis\na\ntest\nstring that is very long", 100, style),
      (std::vector<std::string>{"this", "is", "a", "test", "string", "that is", "very", "long"}));
  // Wrapping by characters keeps the text after the last break as a line of its own.
  EXPECT_EQ(Text::WrapFitRune(*r, "this is a test string", 150, style),
            (std::vector<std::string>{"this is a t", "est strin", "g"}));
}

TEST(RasterRenderer, NonFiniteSettingsAndCoordinatesStayDefined) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  auto r = Make(50, 50);
  Style{.StrokeWidth = kInf,
        .StrokeColor = kRed,
        .FillColor = kRed,
        .FontSize = std::nan(""),
        .FontColor = kRed,
        .Font = *GetDefaultFont()}
      .WriteToRenderer(*r);
  r->SetDPI(std::nan(""));
  EXPECT_EQ(r->MeasureText("x"), Box{});  // a size that is not a number draws at scale 0
  r->Text("x", 10, 10);
  r->SetTextRotation(kInf);
  r->Text("x", 10, 10);
  r->MeasureText("x");
  r->ClearTextRotation();
  r->MoveTo(INT64_MIN, INT64_MAX);
  r->LineTo(INT64_MAX, INT64_MIN);
  r->ArcTo(25, 25, kInf, std::nan(""), 0, kInf);
  r->FillStroke();
  r->Circle(std::nan(""), 25, 25);
  r->Circle(-kInf, 25, 25);
  r->SetStrokeWidth(2);
  std::vector<double> bad{0, -1, std::nan("")};
  r->SetStrokeDashArray(bad);
  r->MoveTo(0, 0);
  r->LineTo(50, 50);
  r->Stroke();
  // The calls with values that are not finite paint nothing; the last line, with a dash list of
  // no positive entry, is stroked solid.
  fixtures::Decoded d = SaveAndDecode(*r);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (std::abs(x - y) > 2) {
        EXPECT_EQ(d.At(x, y).A, 0) << x << "," << y;
      }
    }
    EXPECT_EQ(d.At(y, y).A, 255) << y;
    EXPECT_EQ(d.At(y, y).R, 255) << y;
  }
}

TEST(RasterRenderer, FailingStreamGivesAnError) {
  auto r = Make(8, 8);
  std::ostringstream out;
  // With badbit set beforehand, writes to the stream fail from the first byte, and Save must
  // report that through its result.
  out.setstate(std::ios::badbit);
  auto saved = r->Save(out);
  ASSERT_FALSE(saved);
  EXPECT_FALSE(saved.error().message().empty());
}

}  // namespace
}  // namespace chart

namespace chart {
namespace {

// Renders draw the same with buffers kept from an earlier render, and again after the thread's
// kept buffers are released.
TEST(RasterRenderer, KeptAndReleasedBuffersDrawTheSame) {
  auto render = [] {
    std::unique_ptr<Renderer> r = Make(400, 200);
    r->SetStrokeColor(kRed);
    r->SetStrokeWidth(1.5);
    r->MoveTo(0, 0);
    for (int i = 1; i < 5000; ++i) r->LineTo(i * 400 / 5000, (i * 37) % 200);
    r->Stroke();
    r->SetFillColor(ColorBlack);
    Rect(*r, 10, 10, 50, 30);
    r->Fill();
    return SaveAndDecode(*r).rgba;
  };
  const std::vector<std::uint8_t> first = render();
  EXPECT_EQ(render(), first);
  ReleaseThreadBuffers();
  EXPECT_EQ(render(), first);
  ReleaseThreadBuffers();
  ReleaseThreadBuffers();  // releasing nothing is harmless
}

}  // namespace
}  // namespace chart
