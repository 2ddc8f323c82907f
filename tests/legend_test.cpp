#include "chart/legend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/annotation_series.hpp"
#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/defaults.hpp"
#include "tests/chart_fixture.hpp"
#include "tests/recording_renderer.hpp"
#include "tests/xml_check.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;
using Calls = std::vector<std::string>;

constexpr Color kOpaqueBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
const Box kCanvas{.Top = 20, .Left = 30, .Right = 300, .Bottom = 200};

ContinuousSeries Named(std::string name, Style style = {}) {
  return ContinuousSeries{
      .Name = std::move(name), .Style = style, .XValues = {1, 2}, .YValues = {1, 2}};
}

// The legend's calls that place something: paths, their painting and texts.
Calls Placed(const Calls& calls) {
  Calls out;
  for (const std::string& c : calls) {
    if (c.starts_with("MoveTo") || c.starts_with("LineTo") || c.starts_with("Text") ||
        c == "Stroke()" || c == "FillStroke()") {
      out.push_back(c);
    }
  }
  return out;
}

// The stroke settings of each legend line: the three calls before each row's MoveTo after the
// frame.
Calls LineStrokes(const Calls& calls) {
  Calls out;
  auto frame = std::find(calls.begin(), calls.end(), "FillStroke()");
  for (auto it = frame; it != calls.end(); ++it) {
    if (it->starts_with("MoveTo")) out.insert(out.end(), it - 3, it);
  }
  return out;
}

Calls Draw(const Chart& c, std::vector<Style> userDefaults = {}, Style chartDefaults = {}) {
  RecordingRenderer r;
  Legend(c, std::move(userDefaults))(r, kCanvas, chartDefaults);
  return r.calls;
}

template <class C>
concept CanMakeLegend = requires(C&& c) {
  Legend(std::forward<C>(c));
};
static_assert(CanMakeLegend<Chart&> && CanMakeLegend<const Chart&>);
static_assert(!CanMakeLegend<Chart>, "a legend of a temporary chart would dangle");

TEST(Legend, LaysOutRowsInAFrameAtTheCanvasCorner) {
  // Texts measure 10 by 10 pixels per character: "a" is 10 wide, "bb" 20.
  Chart c{.Series = {Named("a"), Named("bb")}};
  Calls calls = Draw(c);
  EXPECT_EQ(Placed(calls), (Calls{// The frame: 5 + 10 + 20 + 10 + 5 = 50 high, 5 beyond the
                                  // widest row's 20 + 5 + 25 to the right.
                                  "MoveTo(30,20)", "LineTo(90,20)", "LineTo(90,70)",
                                  "LineTo(30,70)", "LineTo(30,20)", "FillStroke()",
                                  // Each line ends 5 inside the frame, half a text height above
                                  // its baseline.
                                  "Text(a,35,35)", "MoveTo(50,30)", "LineTo(80,30)", "Stroke()",
                                  "Text(bb,35,65)", "MoveTo(60,60)", "LineTo(80,60)", "Stroke()"}));
  // The legend's own defaults: 8 points of text colour, then a white frame in the axis colour.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
            (Calls{"SetFont(null)", "SetFontColor(rgba(51,51,51,1.0))", "SetFontSize(8)"}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetFillColor(rgba(255,255,255,1.0))"),
            calls.end());
  // Unstyled series draw solid lines of width 1 in their palette colours.
  EXPECT_EQ(LineStrokes(calls),
            (Calls{"SetStrokeColor(rgba(0,116,217,1.0))", "SetStrokeWidth(1)",
                   "SetStrokeDashArray([])", "SetStrokeColor(rgba(0,217,101,1.0))",
                   "SetStrokeWidth(1)", "SetStrokeDashArray([])"}));
}

TEST(Legend, ListsOnlyVisibleNamedDataSeries) {
  Chart c{.Series = {Named("a"), Named("hidden", {.StrokeColor = kOpaqueBlack}),
                     Named("c", {.Show = true, .StrokeWidth = 3, .StrokeDashArray = {5, 2}}),
                     AnnotationSeries{.Name = "note"}, Named("")}};
  Calls calls = Draw(c);
  Calls texts;
  for (const std::string& call : calls) {
    if (call.starts_with("Text(")) texts.push_back(call);
  }
  EXPECT_EQ(texts, (Calls{"Text(a,35,35)", "Text(c,35,65)"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "MeasureText()"), 0);
  // The third series keeps its index for the colour although the second is hidden; its own
  // width and dashes win.
  EXPECT_EQ(LineStrokes(calls),
            (Calls{"SetStrokeColor(rgba(0,116,217,1.0))", "SetStrokeWidth(1)",
                   "SetStrokeDashArray([])", "SetStrokeColor(rgba(217,0,116,1.0))",
                   "SetStrokeWidth(3)", "SetStrokeDashArray([5 2])"}));
}

TEST(Legend, DrawsAnEmptyFrameWithoutRows) {
  for (const Chart& c :
       {Chart{}, Chart{.Series = {Named(""), Named("hidden", {.StrokeWidth = 2})}}}) {
    EXPECT_EQ(Placed(Draw(c)), (Calls{"MoveTo(30,20)", "LineTo(40,20)", "LineTo(40,30)",
                                      "LineTo(30,30)", "LineTo(30,20)", "FillStroke()"}));
  }
}

TEST(Legend, TakesTheFirstUserStyleOverTheChartsDefaults) {
  Chart c{.Series = {Named("a")}};
  FontPtr font = *GetDefaultFont();
  Calls calls = Draw(c, {Style{.FillColor = kRed, .FontSize = 12}, Style{.FontSize = 30}},
                     Style{.FontColor = kOpaqueBlack, .Font = font});
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
            (Calls{"SetFont(" + font->FamilyName() + ")", "SetFontColor(rgba(0,0,0,1.0))",
                   "SetFontSize(12)"}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetFillColor(rgba(255,0,0,1.0))"), calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetFontSize(30)"), 0);
}

TEST(Legend, ReadsTheChartsSeriesWhenItDraws) {
  Chart c;
  Renderable legend = Legend(c);
  c.Series.push_back(Named("late"));
  RecordingRenderer r;
  legend(r, kCanvas, Style{});
  EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "Text(late,35,35)"), r.calls.end());
}

// A chart with a legend among its elements, handed back as a copy: the chart that the legend was
// made from is gone by the time the copy renders.
Chart ChartWithLegend(std::string name) {
  auto made = std::make_unique<Chart>(Chart{.Series = {Named(std::move(name))}});
  made->Elements.push_back(Legend(*made));
  return *made;
}

bool Lists(const std::string& svg, const std::string& name) {
  return svg.find(">" + name + "</text>") != std::string::npos;
}

TEST(Legend, InAChartsElementsListsTheSeriesOfTheChartBeingRendered) {
  Chart returned = ChartWithLegend("returned");
  EXPECT_TRUE(Lists(fixtures::RenderSVG(returned), "returned"));

  // Each push may move the charts made before it to new storage.
  std::vector<Chart> charts;
  for (int i = 0; i < 20; ++i) {
    charts.push_back(Chart{.Series = {Named("chart " + std::to_string(i))}});
    charts.back().Elements.push_back(Legend(charts.back()));
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(Lists(fixtures::RenderSVG(charts[static_cast<std::size_t>(i)]),
                      "chart " + std::to_string(i)))
        << i;
  }

  // A copy given series of its own lists them, not those of the chart it was copied from.
  Chart original{.Series = {Named("original")}};
  original.Elements = {Legend(original)};
  Chart copy = original;
  copy.Series = {Named("copy")};
  std::string svg = fixtures::RenderSVG(copy);
  EXPECT_TRUE(Lists(svg, "copy"));
  EXPECT_FALSE(Lists(svg, "original"));
  EXPECT_TRUE(Lists(fixtures::RenderSVG(original), "original"));
}

TEST(Legend, SitsAtTheTopLeftOfTheFinalCanvas) {
  Box canvas{};
  Chart c{.XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}},
          .Series = {Named("price"), Named("volume")}};
  c.Elements = {Legend(c), [&](Renderer&, Box cb, Style) { canvas = cb; }};
  std::string svg = fixtures::RenderSVG(c);
  ASSERT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 200);
  EXPECT_NE(svg.find(">price</text>"), std::string::npos);
  EXPECT_NE(svg.find(">volume</text>"), std::string::npos);
  std::string corner =
      "d=\"M " + std::to_string(canvas.Left) + " " + std::to_string(canvas.Top) + "\nL ";
  // The canvas and the legend frame both start at the corner.
  std::size_t first = svg.find(corner);
  ASSERT_NE(first, std::string::npos);
  std::size_t second = svg.find(corner, first + 1);
  ASSERT_NE(second, std::string::npos);
  std::size_t style = svg.find("style=\"", second);
  const std::string frame =
      "style=\"stroke-width:1;stroke:rgba(51,51,51,1.0);fill:rgba(255,255,255,1.0)";
  EXPECT_EQ(svg.substr(style, frame.size()), frame);
}

}  // namespace
}  // namespace chart
