/*
 * Draws into a recorder that keeps each renderer call as a line of text, then compares the
 * recording with the calls expected. Pushed builds the block of style settings that comes before a
 * shape or text, and Join strings such blocks together with the path calls. Most tests compare the
 * whole list, so a changed order of calls fails them just as a changed coordinate does. The ranges
 * and boxes are chosen so that values land on whole pixels and can be worked out by hand.
 */
#include "chart/draw.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/continuous_series.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;
using Calls = std::vector<std::string>;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

constexpr const char* kRedText = "rgba(255,0,0,1.0)";
constexpr const char* kBlueText = "rgba(0,0,255,1.0)";

// The settings that pushing a style writes, spelled out: what a field left unset gives is the
// getters' fall-back (transparent colours, a 1-pixel stroke, 10 points, no font, no rotation).
struct Push {
  // Designated initialisers must follow the order of declaration, so moving these fields breaks
  // the calls that set several of them.
  std::string stroke = "rgba(0,0,0,0.0)";
  std::string width = "1";
  std::string fill = "rgba(0,0,0,0.0)";
  std::string fontSize = "10";
  std::string rotation = "";
};
// The order is the one the recordings are compared in. Dash array, font and font colour are fixed
// at their fall-backs, so a style that sets one of them cannot be checked with this helper. The
// rotation is cleared in each push and set again only when one is given, which makes the block
// eight entries long, or nine with a rotation.
Calls Pushed(const Push& p) {
  Calls out{"SetStrokeColor(" + p.stroke + ")",
            "SetStrokeWidth(" + p.width + ")",
            "SetStrokeDashArray([])",
            "SetFillColor(" + p.fill + ")",
            "SetFont(null)",
            "SetFontColor(rgba(0,0,0,0.0))",
            "SetFontSize(" + p.fontSize + ")",
            "ClearTextRotation()"};
  if (!p.rotation.empty()) out.push_back("SetTextRotation(" + p.rotation + ")");
  return out;
}

Calls Join(std::initializer_list<Calls> parts) {
  Calls out;
  for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A canvas where x = 20 + 10 vx (0 to 8) and y = 50 - 10 vy (0 to 4).
struct Canvas {
  Box box{.Top = 10, .Left = 20, .Right = 100, .Bottom = 50};
  // The third number is the pixel length and matches the box: 100 - 20 = 80 across and 50 - 10 =
  // 40 down, so one unit is 10 pixels on both axes. The point (4, 3) lands on (60, 20).
  Range x = ContinuousRange{0, 8, 80};
  Range y = ContinuousRange{0, 4, 40};
};

// A bounded provider that counts its reads.
struct Band {
  std::vector<std::tuple<double, double, double>> values{};
  std::vector<std::int64_t> reads{};
  std::int64_t Len() { return static_cast<std::int64_t>(values.size()); }
  std::tuple<double, double, double> GetBoundedValue(std::int64_t i) {
    reads.push_back(i);
    // at() throws for an index outside the values, so a read past either end fails the test
    // instead of returning garbage.
    return values.at(static_cast<std::size_t>(i));
  }
};

// A provider that claims a length it does not have.
struct Liar {
  std::int64_t n;
  std::int64_t Len() { return n; }
  // Having both getters lets one type stand in for the line, histogram and bounded providers.
  std::pair<double, double> GetValue(std::int64_t) { return {1, 1}; }
  std::tuple<double, double, double> GetBoundedValue(std::int64_t) { return {1, 1, 1}; }
};

TEST(DrawLineSeries, StrokesThePointsAndFillsDownToTheZeroLine) {
  Canvas c;
  ContinuousSeries s{.XValues = {0, 4, 8}, .YValues = {1, 3, 2}};
  Style style{.StrokeWidth = 2, .StrokeColor = kRed, .FillColor = kBlue};
  RecordingRenderer r;
  Draw::LineSeries(r, c.box, c.x, c.y, style, std::ref(s));
  // The fill comes first so that the stroke lies on top of it. Its path follows the points, drops
  // to the zero line at y = 50, runs back to the first x and closes on the first point. Each pass
  // pushes only its own part of the style: the fill has no stroke colour, the stroke no fill
  // colour.
  EXPECT_EQ(r.calls, Join({Pushed({.fill = kBlueText}),
                           {"MoveTo(20,40)", "LineTo(60,20)", "LineTo(100,30)", "LineTo(100,50)",
                            "LineTo(20,50)", "LineTo(20,40)", "Fill()"},
                           Pushed({.stroke = kRedText, .width = "2"}),
                           {"MoveTo(20,40)", "LineTo(60,20)", "LineTo(100,30)", "Stroke()"}}));

  // Without a fill colour only the stroke is drawn.
  RecordingRenderer stroke;
  Draw::LineSeries(stroke, c.box, c.x, c.y, Style{.StrokeColor = kRed}, std::ref(s));
  EXPECT_EQ(stroke.calls, Join({Pushed({.stroke = kRedText}),
                                {"MoveTo(20,40)", "LineTo(60,20)", "LineTo(100,30)", "Stroke()"}}));
}

TEST(DrawLineSeries, TheFillNeverReachesBelowTheCanvas) {
  Canvas c;
  Style fill{.FillColor = kBlue};
  ContinuousSeries s{.XValues = {0, 8}, .YValues = {2, 3}};
  // Values from 1 upward: the zero line lies 10 pixels below the canvas bottom.
  c.y = ContinuousRange{1, 5, 40};
  RecordingRenderer above;
  Draw::LineSeries(above, c.box, c.x, c.y, fill, std::ref(s));
  // Skips the eight pushed settings and the two points, which leaves the corner under the last
  // point. The zero line would be at 50 + 10 = 60, but the fill stops at the canvas bottom, 50.
  EXPECT_EQ(above.calls[Pushed({}).size() + 2], "LineTo(100,50)");
  EXPECT_EQ(above.calls[Pushed({}).size() + 3], "LineTo(20,50)");
  // All below 0 on a range whose top is -1: the fill reaches up to the zero line above it.
  ContinuousSeries negative{.XValues = {0, 8}, .YValues = {-4, -2}};
  c.y = ContinuousRange{-5, -1, 40};
  RecordingRenderer below;
  Draw::LineSeries(below, c.box, c.x, c.y, fill, std::ref(negative));
  // Zero lies 5 units above the bottom value, at 50 - 50 = 0. That is above the canvas top of 10,
  // so the limit applies to the bottom only.
  EXPECT_EQ(below.calls[Pushed({}).size() + 2], "LineTo(100,0)");
}

TEST(DrawLineSeries, OnePointAndNoPoints) {
  Canvas c;
  ContinuousSeries one{.XValues = {4}, .YValues = {2}};
  Style style{.FillColor = kBlue};
  RecordingRenderer r;
  Draw::LineSeries(r, c.box, c.x, c.y, style, std::ref(one));
  // With one point the fill collapses to a vertical line, and both lower corners are (60,50). The
  // stroke pass still runs, with a move and no line.
  EXPECT_EQ(r.calls,
            Join({Pushed({.fill = kBlueText}),
                  {"MoveTo(60,30)", "LineTo(60,50)", "LineTo(60,50)", "LineTo(60,30)", "Fill()"},
                  Pushed({}),
                  {"MoveTo(60,30)", "Stroke()"}}));
  // A length of zero or less must return before the style is pushed, so not even settings are
  // recorded. One recorder takes all three calls, and a single stray entry from one of them fails
  // the check.
  for (std::int64_t n : {0, -5}) {
    RecordingRenderer empty;
    Draw::LineSeries(empty, c.box, c.x, c.y, style, Liar{n});
    Draw::BoundedSeries(empty, c.box, c.x, c.y, style, Liar{n});
    Draw::HistogramSeries(empty, c.box, c.x, c.y, style, Liar{n});
    EXPECT_TRUE(empty.calls.empty()) << n;
  }
}

TEST(DrawBoundedSeries, RunsForwardAlongY1AndBackAlongY2) {
  Canvas c;
  Style style{.StrokeColor = kRed, .FillColor = kBlue};
  Band band{.values = {{0, 4, 0}, {2, 3, 1}, {4, 4, 2}, {6, 3, 1}, {8, 4, 0}}};
  RecordingRenderer r;
  // std::ref makes the reads land in this band, where they are counted below.
  Draw::BoundedSeries(r, c.box, c.x, c.y, style, std::ref(band));
  // The point {4, 4, 2} gives (60,10) on the way out and (60,30) on the way back. (100,50) appears
  // twice because the edge down from y1 to y2 at the last point is drawn first, and the way back
  // then starts at that same point.
  EXPECT_EQ(r.calls,
            Join({Pushed({.stroke = kRedText, .fill = kBlueText}),
                  {"MoveTo(20,10)", "LineTo(40,20)", "LineTo(60,10)", "LineTo(80,20)",
                   "LineTo(100,10)", "LineTo(100,50)", "LineTo(100,50)", "LineTo(80,40)",
                   "LineTo(60,30)", "LineTo(40,40)", "LineTo(20,50)", "Close()", "FillStroke()"}}));
  // The path passes each point twice, so the y2 values have to be kept from the first pass.
  EXPECT_EQ(band.reads, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));  // each value read once
}

TEST(DrawBoundedSeries, PointsBeforeTheOffsetAreOnlyMovedTo) {
  Canvas c;
  Band band{.values = {{0, 4, 0}, {2, 3, 1}, {4, 4, 2}, {6, 3, 1}, {8, 4, 0}}};
  // With offset 2, indexes 0 to 2 are moves, and the outline starts at the last of them, (60,10).
  // Lines begin at index 3, and the way back ends at index 2 with (60,30), so Close joins the two
  // edges there.
  Calls path = {"MoveTo(20,10)",  "MoveTo(40,20)",  "MoveTo(60,10)",  "LineTo(80,20)",
                "LineTo(100,10)", "LineTo(100,50)", "LineTo(100,50)", "LineTo(80,40)",
                "LineTo(60,30)",  "Close()",        "FillStroke()"};
  RecordingRenderer r;
  Draw::BoundedSeries(r, c.box, c.x, c.y, Style{}, std::ref(band), 2);
  EXPECT_EQ(r.calls, Join({Pushed({}), path}));

  // From Len - 1 on, only the closed segment at the last point remains.
  for (std::int64_t offset : {4, 5, 1000}) {
    RecordingRenderer last;
    Draw::BoundedSeries(last, c.box, c.x, c.y, Style{}, std::ref(band), offset);
    Calls want = {"MoveTo(20,10)", "MoveTo(40,20)",  "MoveTo(60,10)",
                  "MoveTo(80,20)", "MoveTo(100,10)", "LineTo(100,50)"};
    // The way back counts down from index 4 to the offset. Offset 4 leaves one step, while 5 and
    // 1000 leave none.
    if (offset == 4) want.push_back("LineTo(100,50)");  // the way back is the last point alone
    want.insert(want.end(), {"Close()", "FillStroke()"});
    EXPECT_EQ(last.calls, Join({Pushed({}), want})) << offset;
  }
  // A negative offset counts as 0 instead of running back below the first point.
  RecordingRenderer negative, zero;
  Draw::BoundedSeries(negative, c.box, c.x, c.y, Style{}, std::ref(band), -3);
  Draw::BoundedSeries(zero, c.box, c.x, c.y, Style{}, std::ref(band), 0);
  EXPECT_EQ(negative.calls, zero.calls);

  Band one{.values = {{4, 3, 1}}};
  RecordingRenderer single;
  Draw::BoundedSeries(single, c.box, c.x, c.y, Style{}, std::ref(one));
  // The single value spans from y1 = 3 at 20 to y2 = 1 at 40, and the lower end is repeated just
  // as for a longer band.
  EXPECT_EQ(single.calls,
            Join({Pushed({}),
                  {"MoveTo(60,20)", "LineTo(60,40)", "LineTo(60,40)", "Close()", "FillStroke()"}}));
}

TEST(DrawHistogramSeries, BarsFromTheZeroLine) {
  Box canvas{.Top = 0, .Left = 0, .Right = 100, .Bottom = 100};
  Range x = ContinuousRange{0, 100, 100};
  // 20 units over 100 pixels make 5 pixels a unit, with zero at y = 50. The value 5 therefore
  // reaches up to 25 and -5 reaches down to 75.
  Range y = ContinuousRange{-10, 10, 100};
  ContinuousSeries s{.XValues = {20, 50}, .YValues = {5, -5}};
  Style style{.FillColor = kBlue};
  RecordingRenderer r;
  Draw::HistogramSeries(r, canvas, x, y, style, std::ref(s));  // 100 / 2 = 50 wide
  // Bars are centred on their x value: 20 with a half width of 25 runs from -5 to 45, and the left
  // edge is not cut off at the canvas. The style is pushed again for each bar.
  EXPECT_EQ(r.calls, Join({Pushed({.fill = kBlueText}),
                           {"MoveTo(-5,50)", "LineTo(45,50)", "LineTo(45,25)", "LineTo(-5,25)",
                            "LineTo(-5,50)", "FillStroke()"},
                           Pushed({.fill = kBlueText}),
                           {"MoveTo(25,50)", "LineTo(75,50)", "LineTo(75,75)", "LineTo(25,75)",
                            "LineTo(25,50)", "FillStroke()"}}));

  // A given odd width is halved by a shift; too many values for the domain give width 0.
  RecordingRenderer odd;
  Draw::HistogramSeries(odd, canvas, x, y, style, std::ref(s), 5);
  // 5 >> 1 is 2, so the bar runs from 20 - 2 to 20 + 2 and is 4 pixels wide, not 5.
  EXPECT_EQ(odd.calls[Pushed({.fill = kBlueText}).size()], "MoveTo(18,50)");
  EXPECT_EQ(odd.calls[Pushed({.fill = kBlueText}).size() + 1], "LineTo(22,50)");
  ContinuousSeries many;
  // 200 values share 100 pixels, and the integer division 100 / 200 gives 0. Such bars are still
  // drawn, with both sides at the same x.
  for (int i = 0; i < 200; ++i) {
    many.XValues.push_back(i / 2.0);
    many.YValues.push_back(1);
  }
  RecordingRenderer thin;
  Draw::HistogramSeries(thin, canvas, x, y, style, std::ref(many));
  EXPECT_EQ(thin.calls[Pushed({.fill = kBlueText}).size()], "MoveTo(0,50)");
  EXPECT_EQ(thin.calls[Pushed({.fill = kBlueText}).size() + 1], "LineTo(0,50)");
}

TEST(DrawBox, FivePointsAndOneFillStroke) {
  Style style{.StrokeColor = kRed, .FillColor = kBlue};
  RecordingRenderer r;
  // Top is larger than Bottom here on purpose of the check: the corners are used as given, without
  // being swapped. The path returns to its first corner by a line, with no Close call.
  Draw::Box(r, Box{.Top = 30, .Left = 1, .Right = 9, .Bottom = 10}, style);
  EXPECT_EQ(r.calls, Join({Pushed({.stroke = kRedText, .fill = kBlueText}),
                           {"MoveTo(1,30)", "LineTo(9,30)", "LineTo(9,10)", "LineTo(1,10)",
                            "LineTo(1,30)", "FillStroke()"}}));
}

TEST(DrawAnnotation, CalloutAroundTheLabel) {
  // "4.0" measures 30 x 10: tw 30, hh 5; zero padding becomes 5 on each side.
  Style style{.StrokeColor = kRed, .FillColor = kBlue, .FontSize = 12};
  RecordingRenderer r;
  Draw::Annotation(r, Box{}, style, 105, 5, "4.0");
  // The tip is at the given point (105,5) and the label box starts 10 pixels to its right, at 115.
  // It ends at 115 + 5 + 30 + 5 = 155 and spans 5 - 5 - 5 = -5 to 5 + 5 + 5 = 15. The text starts
  // after the left padding, at x 120, with its baseline half a text height below the tip, at 10.
  // The font must be set before measuring, hence the first push.
  EXPECT_EQ(r.calls, Join({Pushed({.fontSize = "12"}),
                           {"MeasureText(4.0)"},
                           Pushed({.stroke = kRedText, .fill = kBlueText}),
                           {"MoveTo(105,5)", "LineTo(115,-5)", "LineTo(155,-5)", "LineTo(155,15)",
                            "LineTo(115,15)", "LineTo(105,5)", "Close()", "FillStroke()"},
                           Pushed({.fontSize = "12"}),
                           {"Text(4.0,120,10)"}}));

  RecordingRenderer m;
  EXPECT_EQ(Draw::MeasureAnnotation(m, Box{}, style, 105, 5, "4.0"),
            (Box{.Top = -5, .Left = 105, .Right = 156, .Bottom = 15}));
  EXPECT_EQ(m.calls, Join({Pushed({.stroke = kRedText, .fill = kBlueText, .fontSize = "12"}),
                           {"MeasureText(4.0)"}}));

  // Padding sides that are set are used, and the stroke width widens the measured box.
  Style padded{.Padding = {.Top = 1, .Left = 2, .Right = 0, .Bottom = 4}, .StrokeWidth = 3.9};
  EXPECT_EQ(Draw::MeasureAnnotation(m, Box{}, padded, 0, 100, "ab"),
            (Box{.Top = 94, .Left = 0, .Right = 10 + 2 + 20 + 5 + 3, .Bottom = 109}));
}

TEST(DrawText, PushesTheTextOptions) {
  Style style{.StrokeColor = kRed, .FontSize = 14, .TextRotationDegrees = 90};
  RecordingRenderer r;
  Draw::Text(r, "hello", 3, 4, style);
  // 90 degrees reach the renderer as radians, pi / 2. The red stroke colour is left out, because
  // only text options are pushed.
  EXPECT_EQ(r.calls, Join({Pushed({.fontSize = "14", .rotation = "1.5707963267948966"}),
                           {"Text(hello,3,4)"}}));
}

// The Text calls of a recording, in order.
Calls Texts(const Calls& calls) {
  Calls out;
  for (const std::string& c : calls) {
    // Matching from the start of the line keeps MeasureText calls out.
    if (c.starts_with("Text(")) out.push_back(c);
  }
  return out;
}

TEST(DrawTextWithin, OneLineCallByCall) {
  Style style{.FontSize = 12, .TextHorizontalAlign = TextHorizontalAlignRight};
  RecordingRenderer r;
  Draw::TextWithin(r, "abc", Box{.Top = 5, .Left = 10, .Right = 110, .Bottom = 5}, style);
  // The font settings come before the first measurement, which depends on them. "abc" is 30 wide,
  // so its right-aligned start is 110 - 30 = 80, and the baseline is one text height below the
  // top, 5 + 10 = 15.
  EXPECT_EQ(r.calls, Join({{"SetFont(null)", "SetFontColor(rgba(0,0,0,0.0))", "SetFontSize(12)"},
                           {"MeasureText(abc)"},
                           Pushed({.fontSize = "12"}),
                           {"MeasureText(abc)"},
                           Pushed({.fontSize = "12"}),
                           {"Text(abc,80,15)"}}));
}

TEST(DrawTextWithin, AlignsEachLineAndStacksThemDownward) {
  // Lines "ab" (20 wide) and "cdef" (40 wide), each 10 high, in a box 100 wide.
  Box box{.Top = 50, .Left = 0, .Right = 100, .Bottom = 150};
  // Lines are 10 high with a fall-back spacing of 5, so the block is 25 high and the baselines are
  // 15 apart. From the top, the first baseline is 50 + 10 = 60. Centring gives (100 - 20) / 2 = 40
  // for "ab" and (100 - 40) / 2 = 30 for "cdef". For the bottom cases the block starts at 50 - 25
  // = 25, which puts the baselines at 35 and 50.
  struct Case {
    TextHorizontalAlign h;
    TextVerticalAlign v;
    Calls want;
  } cases[] = {
      {TextHorizontalAlignUnset, TextVerticalAlignUnset, {"Text(ab,0,60)", "Text(cdef,0,75)"}},
      {TextHorizontalAlignLeft, TextVerticalAlignTop, {"Text(ab,0,60)", "Text(cdef,0,75)"}},
      {TextHorizontalAlignCenter, TextVerticalAlignUnset, {"Text(ab,40,60)", "Text(cdef,30,75)"}},
      {TextHorizontalAlignRight, TextVerticalAlignUnset, {"Text(ab,80,60)", "Text(cdef,60,75)"}},
      // The block's last line ends at the box's top edge.
      {TextHorizontalAlignLeft, TextVerticalAlignBottom, {"Text(ab,0,35)", "Text(cdef,0,50)"}},
      {TextHorizontalAlignLeft,
       TextVerticalAlignBottomAlternate,
       {"Text(ab,0,35)", "Text(cdef,0,50)"}},
      // Centred in the box: (100 - 25) / 2 = 37 below its top.
      {TextHorizontalAlignLeft, TextVerticalAlignMiddle, {"Text(ab,0,97)", "Text(cdef,0,112)"}},
      {TextHorizontalAlignLeft,
       TextVerticalAlignMiddleAlternate,
       {"Text(ab,0,97)", "Text(cdef,0,112)"}},
  };
  for (const Case& c : cases) {
    // A wrap mode has to be set for the line feed to split the text.
    Style style{.TextHorizontalAlign = c.h, .TextVerticalAlign = c.v, .TextWrap = TextWrapWord};
    RecordingRenderer r;
    Draw::TextWithin(r, "ab\ncdef", box, style);
    EXPECT_EQ(Texts(r.calls), c.want) << c.h << " " << c.v;
  }
}

TEST(DrawTextWithin, WrapsToTheBoxWidthWithTheStylesSpacing) {
  Style style{.TextWrap = TextWrapWord, .TextLineSpacing = 2};
  RecordingRenderer r;
  // At 40 pixels "ab c" no longer fits.
  Draw::TextWithin(r, "ab cd", Box{.Top = 0, .Left = 0, .Right = 40, .Bottom = 0}, style);
  // The second baseline is 10 + 2 + 10 = 22, so the style's spacing replaces the fall-back of 5.
  // The space at the break is dropped.
  EXPECT_EQ(Texts(r.calls), (Calls{"Text(ab,0,10)", "Text(cd,0,22)"}));
  // Without a wrap mode the text stays one line, line feeds included, and runs out of the box.
  RecordingRenderer none;
  Draw::TextWithin(none, "ab cd", Box{.Top = 0, .Left = 0, .Right = 40, .Bottom = 0}, Style{});
  EXPECT_EQ(Texts(none.calls), (Calls{"Text(ab cd,0,10)"}));
}

}  // namespace
}  // namespace chart
