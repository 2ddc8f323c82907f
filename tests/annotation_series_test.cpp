#include "chart/annotation_series.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/internal/raster_renderer.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/recorded_calls.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::Calls;
using fixtures::LastBefore;
using fixtures::Only;
using fixtures::RecordingRenderer;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kOpaqueBlack{0, 0, 0, 255};

const Box kEmpty{.Top = 2147483647, .Left = 2147483647, .Right = 0, .Bottom = 0};

// Ranges from 1 to 4 over 100 pixels on the canvas (5, 5)-(105, 105): the points (1, 1) to
// (4, 4) fall at (5, 105), (39, 71), (72, 38) and (105, 5).
struct Plot {
  Box canvas{.Top = 5, .Left = 5, .Right = 105, .Bottom = 105};
  Range x = ContinuousRange{1, 4, 100};
  Range y = ContinuousRange{1, 4, 100};
};

AnnotationSeries FourCallouts(Style style = StyleShow()) {
  return AnnotationSeries{.Style = std::move(style),
                          .Annotations = {{.Label = "1.0", .XValue = 1, .YValue = 1},
                                          {.Label = "2.0", .XValue = 2, .YValue = 2},
                                          {.Label = "3.0", .XValue = 3, .YValue = 3},
                                          {.Label = "4.0", .XValue = 4, .YValue = 4}}};
}

// Every point that the recorded path commands visit.
std::vector<std::pair<std::int64_t, std::int64_t>> PathPoints(const Calls& calls) {
  std::vector<std::pair<std::int64_t, std::int64_t>> points;
  for (const std::string& c : calls) {
    long long x = 0, y = 0;
    if (std::sscanf(c.c_str(), "MoveTo(%lld,%lld)", &x, &y) == 2 ||
        std::sscanf(c.c_str(), "LineTo(%lld,%lld)", &x, &y) == 2) {
      points.emplace_back(x, y);
    }
  }
  return points;
}

TEST(AnnotationSeries, IsASeriesThatChartsCanRecognise) {
  static_assert(SeriesLike<AnnotationSeries>);
  Series s = AnnotationSeries{.Name = "notes", .YAxis = YAxisTypeSecondary};
  ASSERT_NE(s.target<AnnotationSeries>(), nullptr);
  EXPECT_EQ(s.GetName(), "notes");
  EXPECT_EQ(s.GetYAxis(), YAxisTypeSecondary);
  EXPECT_TRUE(s.GetStyle().IsZero());
  // It offers no values, so it takes no part in fitting the ranges.
  EXPECT_FALSE(s.AsValueProvider());
  EXPECT_FALSE(s.AsBoundedValueProvider());
  EXPECT_FALSE(s.HasValueFormatters());
}

TEST(AnnotationSeries, CalloutDefaultsComeFromTheSeriesDefaults) {
  FontPtr font = *GetDefaultFont();
  Style defaults{.Show = true,
                 .Padding = {1, 1, 1, 1},
                 .StrokeWidth = 3,
                 .StrokeColor = kRed,
                 .FillColor = kRed,
                 .FontSize = 20,
                 .FontColor = kRed,
                 .Font = font,
                 .TextRotationDegrees = 45};
  Style want{.Padding = DefaultAnnotationPadding,
             .StrokeWidth = 3,
             .StrokeColor = kRed,
             .FillColor = DefaultAnnotationFillColor,
             .FontSize = 10,
             .FontColor = DefaultTextColor,
             .Font = font};
  EXPECT_EQ(AnnotationSeries{}.annotationStyleDefaults(defaults).String(), want.String());
}

TEST(AnnotationSeries, MeasureIsTheUnionOfTheCallouts) {
  // With the embedded font at 10 points and 96 DPI the labels are 19 by 13 on the vector
  // renderer: the callout at (105, 5) reaches 105 + 10 + 5 + 19 + 5, plus the stroke width 1.
  Plot p;
  std::unique_ptr<Renderer> r = *SVG(110, 110);
  r->SetDPI(96);
  Style defaults{.FontSize = 10, .Font = *GetDefaultFont()};
  Box box = FourCallouts().Measure(*r, p.canvas, p.x, p.y, defaults);
  EXPECT_EQ(box, (Box{.Top = -6, .Left = 5, .Right = 145, .Bottom = 116}));
  EXPECT_FALSE(box.IsZero());
}

TEST(AnnotationSeries, MeasureAndRenderOnTheRasterRenderer) {
  Plot p;
  Style defaults{.FontSize = 10, .Font = *GetDefaultFont()};
  std::unique_ptr<Renderer> r = *PNG(110, 110);
  EXPECT_EQ(FourCallouts().Measure(*r, p.canvas, p.x, p.y, defaults),
            (Box{.Top = -5, .Left = 5, .Right = 147, .Bottom = 115}));

  // Just up and to the left of the second point (39, 71) lies the black stroke of its nose.
  std::unique_ptr<Renderer> drawn = *PNG(110, 110);
  FourCallouts(Style{.Show = true, .StrokeColor = kOpaqueBlack, .FillColor = ColorWhite})
      .Render(*drawn, p.canvas, p.x, p.y, defaults);
  auto* raster = dynamic_cast<rasterRenderer*>(drawn.get());
  ASSERT_NE(raster, nullptr);
  platform::Rgba8 px = raster->Image().At(38, 70);
  EXPECT_EQ(px.R, 0);
  EXPECT_EQ(px.G, 0);
  EXPECT_EQ(px.B, 0);
  EXPECT_GT(px.A, 0);
}

TEST(AnnotationSeries, RenderDrawsEveryCalloutWithinWhatMeasureReports) {
  Plot p;
  Style seriesStyle{.Show = true, .StrokeColor = kOpaqueBlack};
  AnnotationSeries s = FourCallouts(seriesStyle);
  s.Annotations[1].Style.FillColor = kRed;
  RecordingRenderer r;
  Style defaults{.StrokeWidth = 2, .StrokeColor = kRed, .FontSize = 10};
  s.Render(r, p.canvas, p.x, p.y, defaults);

  // Each callout's nose tip is on its point; labels start 5 past the 10-pixel nose.
  std::vector<std::string> moves = Only(r.calls, "MoveTo");
  EXPECT_EQ(moves, (Calls{"MoveTo(5,105)", "MoveTo(39,71)", "MoveTo(72,38)", "MoveTo(105,5)"}));
  EXPECT_EQ(Only(r.calls, "Text"),
            (Calls{"Text(1.0,20,110)", "Text(2.0,54,76)", "Text(3.0,87,43)", "Text(4.0,120,10)"}));
  // The callout's own fill wins; the others keep the white default. The series' stroke colour
  // wins over the defaults', whose width is kept.
  std::vector<std::string> fills, strokes, widths;
  for (std::size_t i = 0; i < r.calls.size(); ++i) {
    if (r.calls[i] != "FillStroke()") continue;
    fills.push_back(LastBefore(r.calls, i, "SetFillColor"));
    strokes.push_back(LastBefore(r.calls, i, "SetStrokeColor"));
    widths.push_back(LastBefore(r.calls, i, "SetStrokeWidth"));
  }
  std::string white = "SetFillColor(rgba(255,255,255,1.0))";
  EXPECT_EQ(fills, (Calls{white, "SetFillColor(rgba(255,0,0,1.0))", white, white}));
  EXPECT_EQ(strokes, Calls(4, "SetStrokeColor(rgba(0,0,0,1.0))"));
  EXPECT_EQ(widths, Calls(4, "SetStrokeWidth(2)"));

  Box box = s.Measure(r, p.canvas, p.x, p.y, defaults);
  for (auto [x, y] : PathPoints(r.calls)) {
    EXPECT_GE(x, box.Left);
    EXPECT_LE(x, box.Right);
    EXPECT_GE(y, box.Top);
    EXPECT_LE(y, box.Bottom);
  }
}

TEST(AnnotationSeries, HiddenOrEmptySeriesDrawAndTakeNothing) {
  Plot p;
  struct Case {
    const char* name;
    AnnotationSeries series;
  };
  const Case cases[] = {
      {"colour without Show", FourCallouts(Style{.FillColor = kRed})},
      {"font size without Show", FourCallouts(Style{.FontSize = 12})},
      {"no annotations", AnnotationSeries{.Style = StyleShow()}},
  };
  for (const Case& c : cases) {
    RecordingRenderer r;
    c.series.Render(r, p.canvas, p.x, p.y, Style{});
    EXPECT_EQ(c.series.Measure(r, p.canvas, p.x, p.y, Style{}), kEmpty) << c.name;
    EXPECT_TRUE(r.calls.empty()) << c.name;
  }
  // A wholly unset style is visible.
  RecordingRenderer r;
  FourCallouts(Style{}).Render(r, p.canvas, p.x, p.y, Style{});
  EXPECT_EQ(Only(r.calls, "FillStroke").size(), 4u);
}

TEST(AnnotationSeries, ACalloutsPaddingReplacesTheSeriesPaddingWhole) {
  // The callout sets only its top; its other sides become 5, not the series' 20.
  Plot p;
  AnnotationSeries s{
      .Style = {.Show = true, .Padding = {20, 20, 20, 20}},
      .Annotations = {{.Style = {.Padding = {.Top = 2}}, .Label = "ab", .XValue = 1, .YValue = 4}}};
  RecordingRenderer r;
  // The point is (5, 5); the label is 20 by 10.
  EXPECT_EQ(s.Measure(r, p.canvas, p.x, p.y, Style{}),
            (Box{.Top = -2, .Left = 5, .Right = 5 + 10 + 5 + 20 + 5 + 1, .Bottom = 15}));
}

TEST(AnnotationSeries, BadPointsHaveDefinedBoxes) {
  constexpr std::int64_t kMax = platform::kMaxPixel;
  Plot p;
  AnnotationSeries s{.Style = StyleShow(),
                     .Annotations = {{.Label = "a", .XValue = kNaN, .YValue = kNaN},
                                     {.Label = "b", .XValue = kInf, .YValue = -kInf}}};
  RecordingRenderer r;
  Box box = s.Measure(r, p.canvas, p.x, p.y, Style{});
  // NaN lands on the range minimum (5, 105); infinities saturate.
  EXPECT_EQ(box, (Box{.Top = 105 - 5 - 5,
                      .Left = 5,
                      .Right = 5 + kMax + 10 + 5 + 10 + 5 + 1,
                      .Bottom = 105 + kMax + 5 + 5}));
  s.Render(r, p.canvas, p.x, p.y, Style{});
  EXPECT_EQ(Only(r.calls, "MoveTo"),
            (Calls{"MoveTo(5,105)",
                   "MoveTo(" + std::to_string(5 + kMax) + "," + std::to_string(105 + kMax) + ")"}));

  // Callouts wholly above and left of the image never pull Right or Bottom below 0.
  AnnotationSeries far{.Style = StyleShow(),
                       .Annotations = {{.Label = "a", .XValue = -100, .YValue = 100}}};
  Box farBox = far.Measure(r, p.canvas, p.x, p.y, Style{});
  EXPECT_EQ(farBox.Right, 0);
  EXPECT_EQ(farBox.Bottom, 0);
  EXPECT_LT(farBox.Left, 0);
  EXPECT_LT(farBox.Top, 0);
}

}  // namespace
}  // namespace chart
