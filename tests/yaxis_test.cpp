#include "chart/yaxis.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/internal/vector_renderer.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/value_formatter.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/axis_fixtures.hpp"
#include "tests/recorded_calls.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::AxisDefaults;
using fixtures::Calls;
using fixtures::Join;
using fixtures::kCanvas;
using fixtures::kInf;
using fixtures::kNaN;
using fixtures::OneTwoThree;
using fixtures::Only;
using fixtures::Pushed;
using fixtures::RecordingRenderer;
using fixtures::Svg96;

constexpr Color kRed{255, 0, 0, 255};

TEST(YAxis, GetTicksStacksGeneratedLabelsVertically) {
  std::unique_ptr<Renderer> r = Svg96(1024, 1024);
  Range ra = ContinuousRange{10, 100, 1024};
  Style defaults = AxisDefaults(*GetDefaultFont());
  // Labels are 13 high: floor((1024 - 66) / 33) = 29 steps, 30 ticks.
  std::vector<Tick> ticks = YAxis{}.GetTicks(*r, ra, defaults, FloatValueFormatter);
  EXPECT_EQ(ticks.size(), 30u);
  EXPECT_LT(YAxis{.Style = {.FontSize = 20}}.GetTicks(*r, ra, defaults, FloatValueFormatter).size(),
            30u);

  std::vector<Tick> own = YAxis{.Ticks = {{1.0, "1.0"}}}.GetTicks(*r, ra, defaults, {});
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].Label, "1.0");
  EXPECT_THROW(YAxis{}.GetTicks(*r, ra, defaults, ValueFormatter{}), std::logic_error);

  Style major = StyleShow();
  EXPECT_EQ(YAxis{.GridMajorStyle = major}.GetGridLines(OneTwoThree()).size(), 1u);
  EXPECT_EQ((YAxis{.GridLines = {{}, {}}}.GetGridLines(OneTwoThree()).size()), 2u);
}

TEST(YAxis, MeasureBesideTheCanvasOnEitherSide) {
  // Labels are 10 pixels a character and 10 high; ticks at y = 100, 50 and 0.
  Range ra = ContinuousRange{1, 3, 100};
  struct Case {
    const char* name;
    YAxis axis;
    Box want;
  };
  const Case cases[] = {
      {"primary", YAxis{}, Box{.Top = -5, .Left = 100, .Right = 140, .Bottom = 105}},
      {"secondary", YAxis{.AxisType = YAxisTypeSecondary},
       Box{.Top = -5, .Left = -40, .Right = 0, .Bottom = 105}},
      // A shown name takes the tallest label's height + 10 on the outer side.
      {"named primary", YAxis{.Name = "Name", .NameStyle = StyleShow()},
       Box{.Top = -5, .Left = 100, .Right = 160, .Bottom = 105}},
      {"named secondary",
       YAxis{.Name = "Name", .NameStyle = StyleShow(), .AxisType = YAxisTypeSecondary},
       Box{.Top = -5, .Left = -60, .Right = 0, .Bottom = 105}},
      {"hidden name", YAxis{.Name = "Name"},
       Box{.Top = -5, .Left = 100, .Right = 140, .Bottom = 105}},
      // The line's stroke width does not move what is measured.
      {"wide line", YAxis{.Style = {.StrokeWidth = 2}},
       Box{.Top = -5, .Left = 100, .Right = 140, .Bottom = 105}},
  };
  for (const Case& c : cases) {
    RecordingRenderer r;
    std::vector<Tick> given = {{3, "3.0"}, {1, "1.0"}, {2, "2.0"}};
    EXPECT_EQ(c.axis.Measure(r, kCanvas, ra, AxisDefaults(), given), c.want) << c.name;
    EXPECT_EQ(given[0].Value, 3) << c.name;
  }
  // Beside a canvas away from the image's left edge: the secondary labels end 10 left of it.
  RecordingRenderer away;
  EXPECT_EQ((YAxis{.AxisType = YAxisTypeSecondary}.Measure(
                away, Box{.Top = 0, .Left = 200, .Right = 300, .Bottom = 100}, ra, AxisDefaults(),
                {{3, "3.0"}, {1, "1.0"}, {2, "2.0"}})),
            (Box{.Top = -5, .Left = 160, .Right = 190, .Bottom = 105}));

  // The tick style over the axis style over the defaults is written once, then each label is
  // measured in ascending order.
  YAxis styled{.Style = {.FontSize = 12}, .TickStyle = {.FontColor = kRed}};
  RecordingRenderer r;
  styled.Measure(r, kCanvas, ra, AxisDefaults(), {{3, "c"}, {1, "a"}, {2, "b"}});
  EXPECT_EQ(r.calls,
            Join({Pushed(styled.TickStyle.InheritFrom(styled.Style.InheritFrom(AxisDefaults()))),
                  {"MeasureText(a)", "MeasureText(b)", "MeasureText(c)"}}));
}

TEST(YAxis, MeasureWithTheEmbeddedFont) {
  // "1.0" at 10 points and 96 DPI is 19 by 13 on the vector renderer.
  Range ra = ContinuousRange{1, 3, 100};
  std::unique_ptr<Renderer> r = Svg96();
  Style defaults = AxisDefaults(*GetDefaultFont());
  Box primary = YAxis{}.Measure(*r, kCanvas, ra, defaults, OneTwoThree());
  EXPECT_EQ(primary, (Box{.Top = -6, .Left = 100, .Right = 129, .Bottom = 106}));
  EXPECT_EQ(primary.Height(), 112);
  Box secondary =
      YAxis{.AxisType = YAxisTypeSecondary}.Measure(*r, kCanvas, ra, defaults, OneTwoThree());
  EXPECT_EQ(secondary, (Box{.Top = -6, .Left = -29, .Right = 0, .Bottom = 106}));
}

TEST(YAxis, MeasureAndTicksOnTheRasterRenderer) {
  // The raster renderer at its starting 96 DPI: "1.0" is 22 by 11.
  std::unique_ptr<Renderer> r = *PNG(100, 100);
  Range ra = ContinuousRange{1, 3, 100};
  Style defaults = AxisDefaults(*GetDefaultFont());
  Box primary = YAxis{}.Measure(*r, kCanvas, ra, defaults, OneTwoThree());
  EXPECT_EQ(primary.Left, 100);
  EXPECT_EQ(primary.Width(), 32);
  EXPECT_EQ(primary.Height(), 110);
  Box secondary =
      YAxis{.AxisType = YAxisTypeSecondary}.Measure(*r, kCanvas, ra, defaults, OneTwoThree());
  EXPECT_EQ(secondary.Right, 0);
  EXPECT_EQ(secondary.Left, -32);
  EXPECT_EQ(secondary.Height(), 110);

  std::unique_ptr<Renderer> big = *PNG(1024, 1024);
  Range wide = ContinuousRange{10, 100, 1024};
  EXPECT_EQ(YAxis{}.GetTicks(*big, wide, defaults, FloatValueFormatter).size(), 32u);
}

TEST(YAxis, MeasureWithoutTicks) {
  Range ra = ContinuousRange{0, 10, 100};
  RecordingRenderer r;
  EXPECT_EQ(YAxis{}.Measure(r, kCanvas, ra, AxisDefaults(), {}),
            (Box{.Top = 2147483647, .Left = 2147483647, .Right = 0, .Bottom = 0}));
  EXPECT_EQ(
      (YAxis{.Name = "N", .NameStyle = StyleShow()}.Measure(r, kCanvas, ra, AxisDefaults(), {})),
      (Box{.Top = 2147483647, .Left = 2147483647, .Right = 10, .Bottom = 0}));
  EXPECT_EQ((YAxis{.Name = "N", .NameStyle = StyleShow(), .AxisType = YAxisTypeSecondary}.Measure(
                r, kCanvas, ra, AxisDefaults(), {})),
            (Box{.Top = 2147483647, .Left = 2147483637, .Right = 0, .Bottom = 0}));
}

TEST(YAxis, RenderPrimaryRightOfTheCanvas) {
  Range ra = ContinuousRange{0, 10, 100};
  YAxis axis{.Name = "Name",
             .NameStyle = {.Show = true, .FontSize = 12},
             .Style = {.StrokeWidth = 2},
             .TickStyle = {.FontColor = kRed}};
  Style defaults = AxisDefaults();
  RecordingRenderer r;
  std::vector<Tick> given = {{10, "bb"}, {0, "a"}};
  axis.Render(r, kCanvas, ra, defaults, given);

  Style axisStyle = axis.Style.InheritFrom(defaults);
  Calls line = Pushed(axisStyle);
  Calls label = Pushed(axis.TickStyle.InheritFrom(axisStyle));
  Style nameStyle = axis.NameStyle.InheritFrom(defaults.InheritFrom({.TextRotationDegrees = 90}));
  // The line sits one stroke width (2) right of the canvas, the labels 10 beyond it, centred on
  // their values: the tick at the range maximum has its baseline half a label below the top.
  EXPECT_EQ(r.calls, Join({line,
                           {"MoveTo(102,100)", "LineTo(102,0)", "Stroke()"},
                           label,
                           {"MeasureText(a)", "Text(a,112,105)"},
                           line,
                           {"MoveTo(102,100)", "LineTo(107,100)", "Stroke()"},
                           label,
                           {"MeasureText(bb)", "Text(bb,112,5)"},
                           line,
                           {"MoveTo(102,0)", "LineTo(107,0)", "Stroke()"},
                           Pushed(nameStyle.GetTextOptions()),
                           // 20 beyond the line and the widest label; y from the measured width.
                           {"MeasureText(Name)", "Text(Name,142,30)"}}));
  EXPECT_EQ(nameStyle.TextRotationDegrees, 90);
  EXPECT_EQ(given[0].Value, 10);
}

TEST(YAxis, RenderSecondaryLeftOfTheCanvas) {
  Range ra = ContinuousRange{0, 10, 100};
  Box canvas{.Top = 0, .Left = 50, .Right = 150, .Bottom = 100};
  YAxis axis{.Name = "N", .NameStyle = StyleShow(), .AxisType = YAxisTypeSecondary};
  RecordingRenderer r;
  axis.Render(r, canvas, ra, AxisDefaults(), {{0, "a"}, {10, "bb"}});
  // Labels end 10 left of the line at 49; marks point left; the name is 20 beyond the widest
  // label.
  EXPECT_EQ(Only(r.calls, "Text"), (Calls{"Text(a,29,105)", "Text(bb,19,5)", "Text(N,9,45)"}));
  EXPECT_EQ(Only(r.calls, "LineTo"), (Calls{"LineTo(49,0)", "LineTo(44,100)", "LineTo(44,0)"}));
}

TEST(YAxis, TheNameIsRotatedAndMeasuredRotated) {
  // With the embedded font "Name" is 36 by 13, so rotated 13 wide: y = 100 - (50 + 6).
  Range ra = ContinuousRange{1, 3, 100};
  std::unique_ptr<Renderer> r = Svg96(200, 100);
  auto* svg = dynamic_cast<vectorRenderer*>(r.get());
  ASSERT_NE(svg, nullptr);
  YAxis axis{.Name = "Name", .NameStyle = StyleShow()};
  axis.Render(*r, kCanvas, ra, AxisDefaults(*GetDefaultFont()), OneTwoThree());
  // x = 100 + 1 + 19 + 20.
  EXPECT_NE(svg->Document().find("<text x=\"140\" y=\"44\""), std::string::npos) << svg->Document();
  EXPECT_NE(svg->Document().find("transform=\"rotate(90.00,140,44)\">Name</text>"),
            std::string::npos);

  // The name style's rotation, else the defaults', wins over 90 degrees.
  for (auto [nameRotation, defaultsRotation, want] :
       {std::tuple{270.0, 0.0, "SetTextRotation(4.71238898038469)"},
        std::tuple{0.0, 45.0, "SetTextRotation(0.7853981633974483)"},
        std::tuple{0.0, 0.0, "SetTextRotation(1.5707963267948966)"}}) {
    RecordingRenderer rec;
    Style defaults = AxisDefaults();
    defaults.TextRotationDegrees = defaultsRotation;
    YAxis{.Name = "N", .NameStyle = {.Show = true, .TextRotationDegrees = nameRotation}}.Render(
        rec, kCanvas, ra, defaults, {});
    EXPECT_EQ(Only(rec.calls, "SetTextRotation").back(), want);
  }
}

TEST(YAxis, TheZeroLineIsDrawnWhenShown) {
  Range ra = ContinuousRange{0, 10, 100};
  Box canvas{.Top = 0, .Left = 20, .Right = 120, .Bottom = 100};
  Calls line = {"MoveTo(20,50)", "LineTo(120,50)", "Stroke()"};
  {
    RecordingRenderer r;
    YAxis{.Zero = {.Style = {.Show = true, .StrokeColor = kRed}, .Value = 5}}.Render(
        r, canvas, ra, AxisDefaults(), {});
    Calls tail(r.calls.end() - 6, r.calls.end());
    EXPECT_EQ(
        tail,
        Join({{"SetStrokeColor(rgba(255,0,0,1.0))", "SetStrokeWidth(1)", "SetStrokeDashArray([])"},
              line}));
  }
  {
    // Without a stroke colour the line is transparent; the axis style does not lend it one.
    RecordingRenderer r;
    YAxis{.Style = {.StrokeColor = kRed},
          .Zero = {.Style = {.Show = true, .StrokeWidth = 3}, .Value = 5}}
        .Render(r, canvas, ra, AxisDefaults(), {});
    Calls tail(r.calls.end() - 6, r.calls.end());
    EXPECT_EQ(
        tail,
        Join({{"SetStrokeColor(rgba(0,0,0,0.0))", "SetStrokeWidth(3)", "SetStrokeDashArray([])"},
              line}));
  }
  {
    RecordingRenderer r;
    YAxis{.Zero = {.Style = {.StrokeColor = kRed}, .Value = 5}}.Render(r, canvas, ra,
                                                                       AxisDefaults(), {});
    EXPECT_EQ(Only(r.calls, "Stroke").size(), 1u);
  }
}

TEST(YAxis, GridLinesAreHorizontalAndComeLast) {
  Range ra = ContinuousRange{1, 3, 100};
  RecordingRenderer r;
  YAxis{.Zero = {.Style = StyleShow(), .Value = 1},
        .GridLines = {{.IsMinor = true, .Value = 2}, {.Value = 3}},
        .GridMinorStyle = StyleShow()}
      .Render(r, kCanvas, ra, AxisDefaults(), OneTwoThree());
  // The line, three marks, the zero line at the bottom, then only the minor grid line.
  EXPECT_EQ(Only(r.calls, "MoveTo"), (Calls{"MoveTo(101,100)", "MoveTo(101,100)", "MoveTo(101,50)",
                                            "MoveTo(101,0)", "MoveTo(0,100)", "MoveTo(0,50)"}));
}

TEST(YAxis, NonFiniteInputHasDefinedResults) {
  constexpr std::int64_t kMax = platform::kMaxPixel;
  Range ra = ContinuousRange{0, 10, 100};
  std::vector<Tick> ticks = {{kNaN, "n"}, {kInf, "i"}, {-kInf, "m"}};
  RecordingRenderer r;
  YAxis{}.Render(r, kCanvas, ra, AxisDefaults(), ticks);
  // Ascending, NaN last (on the range minimum).
  EXPECT_EQ(Only(r.calls, "Text"),
            (Calls{"Text(m,111," + std::to_string(100 + kMax + 5) + ")",
                   "Text(i,111," + std::to_string(100 - kMax + 5) + ")", "Text(n,111,105)"}));
  EXPECT_EQ(YAxis{}.Measure(r, kCanvas, ra, AxisDefaults(), ticks),
            (Box{.Top = 100 - kMax - 5, .Left = 100, .Right = 120, .Bottom = 100 + kMax + 5}));

  // A stroke width that is not a number counts as no width; a huge one saturates.
  RecordingRenderer nan;
  YAxis{.Style = {.StrokeWidth = kNaN}}.Render(nan, kCanvas, ra, AxisDefaults(), {{0, "a"}});
  EXPECT_EQ(Only(nan.calls, "Text"), (Calls{"Text(a,110,105)"}));
  RecordingRenderer huge;
  YAxis{.Name = "N", .NameStyle = StyleShow(), .Style = {.StrokeWidth = 1e300}}.Render(
      huge, kCanvas, ra, AxisDefaults(), {{0, "a"}});
  EXPECT_EQ(Only(huge.calls, "MoveTo").front(), "MoveTo(" + std::to_string(100 + kMax) + ",100)");

  // Bounds that are not numbers put every tick on the canvas bottom.
  RecordingRenderer bounds;
  Range nanRange = ContinuousRange{kNaN, kInf, 100};
  EXPECT_EQ(YAxis{}.Measure(bounds, kCanvas, nanRange, AxisDefaults(), {{1, "a"}, {2, "b"}}),
            (Box{.Top = 95, .Left = 100, .Right = 120, .Bottom = 105}));
}

}  // namespace
}  // namespace chart
