/*
 * Tests PieChart from its size defaults and styles to the shapes and images it produces. Many
 * tests go through Rendered, which records the renderer calls and reads them back as boxes, arcs
 * and texts in drawing order; several also render to SVG or PNG and check the output. Private
 * gives access to single steps such as finalizeValues and drawSlices. An arc is read as centre x,
 * centre y, two radii, start and sweep, with angles in radians clockwise from three o'clock.
 */
#include "chart/pie_chart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/drawn_shapes.hpp"
#include "tests/png_decode.hpp"
#include "tests/record_access.hpp"
#include "tests/recording_renderer.hpp"
#include "tests/xml_check.hpp"

namespace chart {
namespace {

using fixtures::DrawnText;
using fixtures::RecordingProvider;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTurn = 2 * std::numbers::pi;

// Labels of two to six characters let the wedge test check centring at several text widths.
Values SevenColours() {
  return {{.Label = "Blue", .Value = 10}, {.Label = "Green", .Value = 9},
          {.Label = "Gray", .Value = 8},  {.Label = "Orange", .Value = 7},
          {.Label = "HEANG", .Value = 6}, {.Label = "??", .Value = 5},
          {.Label = "!!", .Value = 2}};
}

// Every value gets a label because one without a label draws no text, and some tests count texts
// as well as arcs.
Values ValuesOf(std::initializer_list<double> values) {
  Values out;
  for (double v : values) out.push_back({.Label = "v", .Value = v});
  return out;
}

// EXPECT_TRUE is used since the ASSERT macros return without a value and cannot stand in a
// function that returns one. After a failed render the caller still gets whatever was recorded.
fixtures::DrawnShapes Rendered(const PieChart& c) {
  RecordingProvider rp;
  std::ostringstream out;
  auto rendered = c.Render(rp.Provider(), out);
  EXPECT_TRUE(rendered.has_value()) << (rendered ? "" : rendered.error().message());
  return rp.Shapes();
}

// The angle of (x, y) seen from (cx, cy), from three o'clock clockwise, in [0, 2 pi).
double AngleOf(double cx, double cy, double x, double y) {
  // atan2 gives angles from -pi to pi; adding a turn to the negative ones makes them comparable
  // with the running start angles of the wedges.
  double a = std::atan2(y - cy, x - cx);
  return a < 0 ? a + kTurn : a;
}

TEST(PieChartAccessors, FallBackToTheirDefaultsOnlyWhenZero) {
  PieChart empty;
  EXPECT_EQ(empty.GetDPI(), 92);
  EXPECT_EQ(empty.GetDPI(100), 100);
  // The chart's own DPI wins over the argument, and the argument over the built-in 92.
  EXPECT_EQ(PieChart{.DPI = 300}.GetDPI(100), 300);
  EXPECT_EQ(empty.GetWidth(), 1024);
  EXPECT_EQ(empty.GetHeight(), 1024);
  EXPECT_EQ(empty.GetFont(), nullptr);
  EXPECT_EQ((PieChart{.Width = 300, .Height = 200}.GetWidth()), 300);
  EXPECT_EQ((PieChart{.Width = 300, .Height = 200}.GetHeight()), 200);
}

TEST(PieChartBoxes, TheCanvasIsTheLargestSquareInsideThePadding) {
  PieChart square;
  EXPECT_EQ(square.Box(), (Box{5, 5, 1019, 1019}));
  EXPECT_EQ(Private(square).getCircleAdjustedCanvasBox(square.Box()), (Box{5, 5, 1019, 1019}));
  PieChart wide{.Width = 1024, .Height = 400};
  EXPECT_EQ(wide.Box(), (Box{5, 5, 1019, 395}));
  // Box lists top, left, right, bottom. The padded box is 1014 by 390, so the square has side 390
  // and is centred on x = 512: from 317 to 707.
  EXPECT_EQ(Private(wide).getCircleAdjustedCanvasBox(wide.Box()), (Box{5, 317, 707, 395}));
  EXPECT_EQ((PieChart{.Background = {.Padding = {6, 6, 6, 6}}}.Box()), (Box{6, 6, 1018, 1018}));
  // Too small an image for the padding: nothing left, rather than a box turned inside out.
  EXPECT_EQ((PieChart{.Width = 4, .Height = 4}.Box()), (Box{5, 5, 5, 5}));
}

TEST(PieChartRender, OneValueIsAFullTurnAroundTheCentre) {
  fixtures::DrawnShapes shapes = Rendered(PieChart{.Values = {{.Label = "A", .Value = 1}}});
  ASSERT_EQ(shapes.boxes.size(), 2u);
  // The order is fixed: the background over the whole image first, then the canvas on top of it.
  EXPECT_EQ(shapes.boxes[0], (Box{0, 0, 1024, 1024}));
  EXPECT_EQ(shapes.boxes[1], (Box{5, 5, 1019, 1019}));
  ASSERT_EQ(shapes.arcs.size(), 1u);
  EXPECT_EQ(shapes.arcs[0], (std::array<double, 6>{512, 512, 507, 507, 0, kTurn}));
  // Its label sits two thirds of the radius (338) out along the bisector, at nine o'clock,
  // centred on that point (10 x 10 pixels per character).
  ASSERT_EQ(shapes.texts.size(), 1u);
  EXPECT_NEAR(shapes.texts[0].x, 512 - 338 - 5, 1);
  // A text's y is its lower edge, so centring adds half the height here, while x loses half the
  // width.
  EXPECT_NEAR(shapes.texts[0].y, 512 + 5, 1);
}

TEST(PieChartRender, AWideImageCentresTheSquareCanvas) {
  fixtures::DrawnShapes shapes =
      Rendered(PieChart{.Width = 1024, .Height = 400, .Values = ValuesOf({1, 1})});
  ASSERT_EQ(shapes.boxes.size(), 2u);
  EXPECT_EQ(shapes.boxes[1], (Box{5, 317, 707, 395}));
  ASSERT_EQ(shapes.arcs.size(), 2u);
  // The centre is the middle of the square canvas, (317 + 707) / 2 and (5 + 395) / 2, and the
  // radius is half its side of 390.
  EXPECT_EQ(shapes.arcs[0], (std::array<double, 6>{512, 200, 195, 195, 0, kTurn / 2}));

  std::ostringstream out;
  ASSERT_TRUE(
      (PieChart{.Width = 1024, .Height = 400, .Values = ValuesOf({1, 1})}.Render(SVG, out)));
  std::string svg = out.str();
  EXPECT_EQ(fixtures::XmlProblems(svg), "");
  EXPECT_NE(svg.find("M 317 5\nL 707 5\nL 707 395\nL 317 395\nL 317 5\""), std::string::npos);
  // The first wedge: from the centre to three o'clock, then the arc.
  EXPECT_NE(svg.find("M 512 200\nL 707 200\nA 195 195 "), std::string::npos);
}

TEST(PieChartRender, WedgesFollowEachOtherClockwiseWithLabelsInside) {
  PieChart c{.Canvas = {.FillColor = ColorLightGray}, .Values = SevenColours()};
  Values shares = Private(c).finalizeValues(c.Values);
  // The values add up to 47. 10 / 47 is 0.21277 and is cut, not rounded, to 0.2127; that is why
  // the sum below stays under 1.
  const double want[] = {0.2127, 0.1914, 0.1702, 0.1489, 0.1276, 0.1063, 0.0425};
  double sum = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(shares[i].Value, want[i], 1e-12);
    EXPECT_EQ(shares[i].Label, c.Values[i].Label);
    sum += shares[i].Value;
  }
  EXPECT_NEAR(sum, 0.9996, 1e-12);

  fixtures::DrawnShapes shapes = Rendered(c);
  ASSERT_EQ(shapes.arcs.size(), 7u);
  ASSERT_EQ(shapes.texts.size(), 7u);
  double start = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    const auto& arc = shapes.arcs[i];
    // Each wedge must start where the sweeps before it end, so start accumulates the recorded
    // sweeps rather than the expected ones.
    EXPECT_NEAR(arc[4], start, 1e-12) << i;
    EXPECT_NEAR(arc[5], want[i] * kTurn, 1e-12) << i;
    // The label's centre lies on its wedge's bisector.
    const DrawnText& t = shapes.texts[i];
    auto w = static_cast<double>(t.text.size()) * 10;
    // Half the width to the right and 5 pixels up lead from the recorded text position to the
    // middle of the text.
    double a = AngleOf(512, 512, static_cast<double>(t.x) + w / 2, static_cast<double>(t.y) - 5);
    // One pixel at a distance of 338 is about 0.003 radians, so the tolerance leaves room for
    // positions rounded to whole pixels.
    EXPECT_NEAR(a, start + arc[5] / 2, 0.01) << t.text;
    EXPECT_EQ(t.text, c.Values[i].Label);
    start += arc[5];
  }
  // The rounding leaves a gap of 0.0004 of a turn just before three o'clock.
  EXPECT_NEAR(kTurn - start, 0.0004 * kTurn, 1e-12);

  std::ostringstream out;
  ASSERT_TRUE(c.Render(SVG, out));
  EXPECT_EQ(fixtures::XmlProblems(out.str()), "");

  // In PNG each wedge's colour shows halfway out along its bisector, and the canvas in the
  // corners of the square.
  std::ostringstream png;
  ASSERT_TRUE(c.Render(PNG, png));
  fixtures::Decoded image = fixtures::Decode(png.str());
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 1024);
  auto rgba = [](Color c) { return platform::Rgba8{c.R, c.G, c.B, c.A}; };
  // From here on start counts turns, not radians as in the loop above; kTurn converts when the
  // bisector is computed.
  start = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    double mid = (start + want[i] / 2) * kTurn;
    // 253 is about half the radius of 507, well inside the wedge and clear of the label, whose
    // centre is 338 out.
    int x = static_cast<int>(512 + 253 * std::cos(mid));
    int y = static_cast<int>(512 + 253 * std::sin(mid));
    EXPECT_EQ(image.At(x, y), rgba(GetAlternateColor(static_cast<std::int64_t>(i)))) << i;
    start += want[i];
  }
  // (20, 20) is inside the canvas box but about 696 pixels from the centre, so no wedge covers it.
  EXPECT_EQ(image.At(20, 20), rgba(ColorLightGray));
}

TEST(PieChartRender, AnEmptyLabelKeepsItsWedgeAndItsShareOfTheAngle) {
  fixtures::DrawnShapes shapes = Rendered(
      PieChart{.Values = {{.Label = "A", .Value = 1}, {.Value = 1}, {.Label = "C", .Value = 2}}});
  EXPECT_EQ(shapes.arcs.size(), 3u);
  // Only the text is left out, so texts[1] belongs to the third wedge. With shares of 0.25, 0.25
  // and 0.5 that wedge starts at half a turn and has its middle at 0.75.
  ASSERT_EQ(shapes.texts.size(), 2u);
  // C's bisector is three quarters of a turn round from three o'clock: straight up.
  EXPECT_NEAR(shapes.texts[1].x, 512 - 5, 1);
  EXPECT_NEAR(shapes.texts[1].y, 512 - 338 + 5, 1);
}

TEST(PieChartStyles, SliceStylesLayerOverThePalette) {
  // Only the stroke width is set, so the loop shows that unset fields still come from the palette
  // and the defaults.
  PieChart c{.SliceStyle = {.StrokeWidth = 2}};
  for (std::int64_t i = 0; i < 10; ++i) {
    Style s = Private(c).stylePieChartValue(i);
    EXPECT_EQ(s.FillColor, GetAlternateColor(i));
    EXPECT_EQ(s.StrokeColor, ColorWhite);
    EXPECT_EQ(s.StrokeWidth, 2);
    EXPECT_EQ(s.FontColor, ColorWhite);
  }
  // Colours repeat: the tenth slice looks like the first.
  EXPECT_EQ(Private(c).stylePieChartValue(9).FillColor, Private(c).stylePieChartValue(0).FillColor);
  EXPECT_EQ(Private(PieChart{}).stylePieChartValue(0).StrokeWidth, 5);

  // A value's own fill wins over SliceStyle's, which wins over the palette.
  constexpr Color kMine{1, 2, 3, 255};
  constexpr Color kSlices{4, 5, 6, 255};
  RecordingProvider rp;
  std::ostringstream out;
  PieChart styled{.SliceStyle = {.FillColor = kSlices},
                  .Values = {{.Style = {.FillColor = kMine}, .Value = 1}, {.Value = 1}}};
  ASSERT_TRUE(styled.Render(rp.Provider(), out));
  std::vector<std::string> fills;
  std::string last;
  // An arc call carries no colour, so the last fill set before it is taken as the wedge's. The
  // check therefore also needs the fill to be set before the wedge's path is drawn.
  for (const std::string& call : rp.calls) {
    if (call.rfind("SetFillColor(", 0) == 0) last = call;
    if (call.rfind("ArcTo(", 0) == 0) fills.push_back(last);
  }
  EXPECT_EQ(fills, (std::vector<std::string>{"SetFillColor(" + kMine.String() + ")",
                                             "SetFillColor(" + kSlices.String() + ")"}));
}

TEST(PieChartFonts, SizesFollowTheSmallerSide) {
  struct Case {
    std::int64_t side;
    double title, label;
  };
  // The height of 4096 makes the width the smaller side. Titles change size at exactly 512 and
  // 256, labels only above them: a side of 512 gives a title of 18 but a label of 12.
  for (const Case& c : std::vector<Case>{{2048, 48, 48},
                                         {1024, 24, 24},
                                         {1023, 18, 18},
                                         {513, 18, 18},
                                         {512, 18, 12},
                                         {257, 12, 12},
                                         {256, 12, 10},
                                         {255, 10, 10}}) {
    PieChart p{.Width = c.side, .Height = 4096};
    EXPECT_EQ(Private(p).getTitleFontSize(), c.title) << c.side;
    EXPECT_EQ(Private(p).getScaledFontSize(), c.label) << c.side;
    EXPECT_EQ(Private(p).stylePieChartValue(0).FontSize, c.label) << c.side;
  }
}

TEST(PieChartTitle, IsWhiteAtTheTopOfTheDefaultCanvasBox) {
  PieChart c{.Title = "Title",
             .TitleStyle = StyleShow(),
             .Width = 1024,
             .Height = 400,
             .Values = ValuesOf({1})};
  EXPECT_EQ(Private(c).styleDefaultsTitle().FontColor, ColorWhite);
  // back() picks out the title because it is drawn after the labels. Its five characters are 50
  // pixels wide, so x is 5 + 482 = 487.
  fixtures::DrawnShapes shapes = Rendered(c);
  // Centred in {5, 5, 1019, 395}, not in the square canvas.
  EXPECT_EQ(shapes.texts.back(), (DrawnText{"Title", 5 + ((1014 - 50) >> 1), 15}));

  // This style sets a colour but no longer asks for the title to be shown, so the wedge's label is
  // the one text left.
  c.TitleStyle = {.FontColor = ColorRed};
  EXPECT_EQ(Rendered(c).texts.size(), 1u);
}

TEST(PieChartRender, WorksOnItsOwnCopyAndHandsElementsTheSquareCanvas) {
  // The -1 counts as 0 while rendering; finding it unchanged afterwards shows that the caller's
  // chart was not written to.
  PieChart c{.Width = 1024, .Height = 400, .Values = ValuesOf({-1, 2, 3})};
  std::vector<std::pair<Box, Style>> seen;
  // An empty Renderable comes first to show that it is skipped and that the element behind it
  // still runs.
  c.Elements = {Renderable{}, [&](Renderer&, Box canvas, Style defaults) {
                  seen.emplace_back(canvas, defaults);
                }};
  Rendered(c);
  EXPECT_EQ(c.defaultFont, nullptr);
  EXPECT_EQ(c.Values[0].Value, -1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, (Box{5, 317, 707, 395}));
  // The element receives the default font although c.defaultFont is still null after rendering:
  // the font was filled in on the copy.
  EXPECT_EQ(seen[0].second.Font, *GetDefaultFont());
  EXPECT_EQ(seen[0].second.FontSize, 0);
}

// What bad data gives: always an image. Values that are not positive and finite count as 0;
// with nothing positive left, no wedge and no label is drawn.
TEST(PieChartBadInput, OnlyPositiveFiniteValuesTakeAShare) {
  struct Case {
    const char* name;
    Values values;
    std::vector<double> sweeps;  // in turns; empty for no wedges at all
  };
  // 1e308 + 1e308 exceeds the range of a double, and dividing by that infinite sum would turn both
  // shares into 0; the expected result is still two halves. With infinities in the list, the
  // finite 1 takes the whole turn.
  const std::vector<Case> cases{
      {"a zero value keeps a wedge", ValuesOf({0, 3}), {0, 1}},
      {"NaN", ValuesOf({kNaN, 1}), {0, 1}},
      {"infinities", ValuesOf({kInf, 1, -kInf}), {0, 1, 0}},
      {"negative values", ValuesOf({-5, 5}), {0, 1}},
      {"a sum that overflows", ValuesOf({1e308, 1e308}), {0.5, 0.5}},
      {"one value", ValuesOf({5}), {1}},
      {"all zero", ValuesOf({0, 0}), {}},
      {"nothing finite", ValuesOf({kNaN, kInf}), {}},
      {"only negative", ValuesOf({-1, -2}), {}},
  };
  for (const Case& c : cases) {
    PieChart chart{.Values = c.values};
    fixtures::DrawnShapes shapes = Rendered(chart);
    // ASSERT_EQ ends the test on a mismatch, because the loop below indexes arcs by the expected
    // count.
    ASSERT_EQ(shapes.arcs.size(), c.sweeps.size()) << c.name;
    for (std::size_t i = 0; i < c.sweeps.size(); ++i) {
      for (double arg : shapes.arcs[i]) EXPECT_TRUE(std::isfinite(arg)) << c.name;
      EXPECT_NEAR(shapes.arcs[i][5], c.sweeps[i] * kTurn, 1e-9) << c.name << " " << i;
    }
    // Labels are drawn exactly where wedges are.
    EXPECT_EQ(shapes.texts.size(), c.sweeps.size()) << c.name;

    std::ostringstream out;
    ASSERT_TRUE(chart.Render(SVG, out)) << c.name;
    EXPECT_EQ(fixtures::XmlProblems(out.str()), "") << c.name;
    std::ostringstream png;
    ASSERT_TRUE(chart.Render(PNG, png)) << c.name;
    EXPECT_EQ(fixtures::Decode(png.str()).width, 1024) << c.name;
  }
}

TEST(PieChartBadInput, SharesGivenStraightToDrawSlicesNeverMakeNonFiniteAngles) {
  fixtures::RecordingRenderer r;
  // Calling drawSlices directly bypasses finalizeValues, which would otherwise have replaced the
  // NaN and the infinity.
  Private(PieChart{})
      .drawSlices(r, Box{0, 0, 100, 100},
                  {{.Label = "a", .Value = kNaN},
                   {.Label = "b", .Value = -kInf},
                   {.Label = "c", .Value = 0.5}});
  fixtures::DrawnShapes shapes = fixtures::ReadShapes(r.calls);
  ASSERT_EQ(shapes.arcs.size(), 3u);
  for (const auto& arc : shapes.arcs) {
    for (double arg : arc) EXPECT_TRUE(std::isfinite(arg));
  }
  // The two unusable shares take no angle, so the third wedge starts at 0, yet all three labels
  // are drawn.
  EXPECT_EQ(shapes.arcs[2][4], 0);
  EXPECT_EQ(shapes.texts.size(), 3u);
}

TEST(PieChartBadInput, TinyImagesAndNaNResolutionStillRender) {
  // The three charts stress different limits: an image smaller than its own padding, a resolution
  // that is not a number, and a label far wider than the image.
  for (const PieChart& c : {PieChart{.Width = 1, .Height = 1, .Values = ValuesOf({1, 2})},
                            PieChart{.DPI = kNaN, .Values = ValuesOf({1, 2})},
                            PieChart{.Values = {{.Label = std::string(5000, 'W'), .Value = 1}}}}) {
    std::ostringstream out;
    ASSERT_TRUE(c.Render(SVG, out));
    EXPECT_EQ(fixtures::XmlProblems(out.str()), "");
    std::ostringstream png;
    ASSERT_TRUE(c.Render(PNG, png));
    EXPECT_EQ(fixtures::Decode(png.str()).width, c.GetWidth());
  }
}

}  // namespace
}  // namespace chart
