#include "chart/xaxis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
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
using fixtures::LastBefore;
using fixtures::OneTwoThree;
using fixtures::Only;
using fixtures::Pushed;
using fixtures::RecordingRenderer;
using fixtures::Svg96;
using fixtures::TickedRange;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};

TEST(XAxis, GetTickPositionFallsBackToTheDefaultThenUnderTick) {
  XAxis zero;
  EXPECT_EQ(zero.GetTickPosition(), TickPositionUnderTick);
  EXPECT_EQ(zero.GetTickPosition(TickPositionBetweenTicks), TickPositionBetweenTicks);
  // A default is taken as given, even unset.
  EXPECT_EQ(zero.GetTickPosition(TickPositionUnset), TickPositionUnset);
  XAxis between{.TickPosition = TickPositionBetweenTicks};
  EXPECT_EQ(between.GetTickPosition(), TickPositionBetweenTicks);
  EXPECT_EQ(between.GetTickPosition(TickPositionUnderTick), TickPositionBetweenTicks);
}

TEST(XAxis, GetTicksPrefersOwnTicksThenTheRangesThenGenerated) {
  FontPtr font = *GetDefaultFont();
  Style defaults = AxisDefaults(font);
  std::unique_ptr<Renderer> r = Svg96(1024, 1024);
  Range ra = ContinuousRange{10, 100, 1024};

  // "10.00" is 35 pixels wide: floor((1024 - 110) / 55) = 16 steps, 17 ticks.
  std::vector<Tick> generated = XAxis{}.GetTicks(*r, ra, defaults, FloatValueFormatter);
  ASSERT_EQ(generated.size(), 17u);
  EXPECT_EQ(generated.front().Label, "10.00");
  EXPECT_EQ(generated.back().Label, "100.00");
  // The axis style over the defaults measures the labels: larger text, fewer ticks.
  XAxis large{.Style = {.FontSize = 20}};
  EXPECT_LT(large.GetTicks(*r, ra, defaults, FloatValueFormatter).size(), 17u);

  XAxis own{.Ticks = {{1.0, "1.0"}}};
  std::vector<Tick> ticks = own.GetTicks(*r, ra, defaults, FloatValueFormatter);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].Value, 1.0);
  EXPECT_EQ(ticks[0].Label, "1.0");
  // Own ticks need no formatter.
  EXPECT_EQ(own.GetTicks(*r, ra, defaults, ValueFormatter{}).size(), 1u);

  // A range's own ticks get the defaults as given, not the axis style over them.
  auto provider = std::make_shared<TickedRange>();
  provider->inner = {5, 10, 100};
  std::vector<Tick> fromRange = large.GetTicks(*r, provider, defaults, FloatValueFormatter);
  ASSERT_EQ(fromRange.size(), 1u);
  EXPECT_EQ(fromRange[0].Label, "5.00");
  EXPECT_EQ(provider->seen.FontSize, 10);

  EXPECT_THROW(XAxis{}.GetTicks(*r, ra, defaults, ValueFormatter{}), std::logic_error);
}

TEST(XAxis, GetGridLinesPrefersTheCallersLines) {
  Style major{.Show = true, .StrokeColor = kRed};
  XAxis axis{.GridMajorStyle = major};
  std::vector<GridLine> derived = axis.GetGridLines(OneTwoThree());
  ASSERT_EQ(derived.size(), 1u);
  EXPECT_EQ(derived[0].Value, 2);
  EXPECT_EQ(derived[0].Style.StrokeColor, kRed);
  axis.GridLines = {{.Value = 7}, {.IsMinor = true, .Value = 8}};
  EXPECT_EQ(axis.GetGridLines(OneTwoThree()).size(), 2u);
}

TEST(XAxis, MeasureSpansTheLabelsUnderTheirTicks) {
  // Labels are 10 pixels a character and 10 high: "1.0" spans tx - 15 to tx + 15.
  Range ra = ContinuousRange{1, 3, 100};
  RecordingRenderer r;
  XAxis axis{.TickStyle = {.FontSize = 30}};
  std::vector<Tick> given = {{3, "3.0"}, {1, "1.0"}, {2, "2.0"}};
  Box box = axis.Measure(r, kCanvas, ra, AxisDefaults(), given);
  EXPECT_EQ(box, (Box{.Top = 100, .Left = -15, .Right = 115, .Bottom = 120}));

  // Each label is measured after the text options of the axis style over the defaults (not the
  // tick style) are written, in ascending order; the caller's list stays as it was.
  Calls textOptions = Pushed(AxisDefaults().GetTextOptions());
  EXPECT_EQ(r.calls, Join({textOptions,
                           {"MeasureText(1.0)"},
                           textOptions,
                           {"MeasureText(2.0)"},
                           textOptions,
                           {"MeasureText(3.0)"}}));
  EXPECT_EQ(given[0].Value, 3);
  EXPECT_EQ(given[1].Value, 1);

  // A shown name adds its height and 10.
  axis.Name = "Name";
  axis.NameStyle = StyleShow();
  EXPECT_EQ(axis.Measure(r, kCanvas, ra, AxisDefaults(), given).Bottom, 140);
  // A name without NameStyle.Show, or a shown empty name, takes no room.
  EXPECT_EQ((XAxis{.Name = "Name"}.Measure(r, kCanvas, ra, AxisDefaults(), given).Bottom), 120);
  EXPECT_EQ((XAxis{.NameStyle = StyleShow()}.Measure(r, kCanvas, ra, AxisDefaults(), given).Bottom),
            120);
}

TEST(XAxis, MeasureWithTheEmbeddedFont) {
  // "1.0" at 10 points and 96 DPI is 19 by 13 on the vector renderer.
  std::unique_ptr<Renderer> r = Svg96();
  Range ra = ContinuousRange{1, 3, 100};
  Box box = XAxis{}.Measure(*r, kCanvas, ra, AxisDefaults(*GetDefaultFont()), OneTwoThree());
  EXPECT_EQ(box, (Box{.Top = 100, .Left = -9, .Right = 109, .Bottom = 123}));
  EXPECT_EQ(box.Width(), 118);
  EXPECT_EQ(box.Height(), 23);
}

TEST(XAxis, MeasureAndTicksOnTheRasterRenderer) {
  // The raster renderer at its starting 96 DPI sizes text 1.125 times larger: "1.0" is 22 by 11.
  std::unique_ptr<Renderer> r = *PNG(100, 100);
  Range ra = ContinuousRange{1, 3, 100};
  Style defaults = AxisDefaults(*GetDefaultFont());
  Box box = XAxis{}.Measure(*r, kCanvas, ra, defaults, OneTwoThree());
  EXPECT_EQ(box.Top, 100);
  EXPECT_EQ(box.Width(), 122);
  EXPECT_EQ(box.Height(), 21);

  std::unique_ptr<Renderer> big = *PNG(1024, 1024);
  Range wide = ContinuousRange{10, 100, 1024};
  EXPECT_EQ(XAxis{}.GetTicks(*big, wide, defaults, FloatValueFormatter).size(), 16u);
  EXPECT_EQ(
      (XAxis{.Ticks = {{1.0, "1.0"}}}.GetTicks(*big, wide, defaults, FloatValueFormatter).size()),
      1u);
}

TEST(XAxis, MeasureBetweenTicksSpansFromThePreviousTick) {
  Range ra = ContinuousRange{0, 100, 100};
  XAxis axis{.TickPosition = TickPositionBetweenTicks};
  RecordingRenderer r;
  Box box = axis.Measure(r, Box{.Top = 0, .Left = 20, .Right = 120, .Bottom = 100}, ra,
                         AxisDefaults(), {{0, "a"}, {50, "wide label"}, {100, "b"}});
  EXPECT_EQ(box, (Box{.Top = 100, .Left = 20, .Right = 120, .Bottom = 120}));

  // A single tick gets no label and no width, but its height is reserved.
  Box single = axis.Measure(r, kCanvas, ra, AxisDefaults(), {{50, "a"}});
  EXPECT_EQ(single, (Box{.Top = 100, .Left = 2147483647, .Right = 0, .Bottom = 120}));
}

TEST(XAxis, MeasureWithoutTicks) {
  Range ra = ContinuousRange{0, 10, 100};
  RecordingRenderer r;
  EXPECT_EQ(XAxis{}.Measure(r, kCanvas, ra, AxisDefaults(), {}),
            (Box{.Top = 100, .Left = 2147483647, .Right = 0, .Bottom = 0}));
  EXPECT_TRUE(r.calls.empty());

  // The name is measured with the labels' settings even when no label wrote them: a renderer
  // left without a font would otherwise measure it as nothing.
  std::unique_ptr<Renderer> svg = Svg96();
  svg->SetFont(nullptr);
  XAxis named{.Name = "Name", .NameStyle = StyleShow()};
  EXPECT_EQ(named.Measure(*svg, kCanvas, ra, AxisDefaults(*GetDefaultFont()), {}),
            (Box{.Top = 100, .Left = 2147483647, .Right = 0, .Bottom = 23}));
}

TEST(XAxis, RenderDrawsTheLineMarksLabelsAndName) {
  Range ra = ContinuousRange{0, 10, 100};
  XAxis axis{.Name = "Name",
             .NameStyle = {.Show = true, .FontSize = 12},
             .Style = {.StrokeWidth = 2},
             .TickStyle = {.FontColor = kRed}};
  Style defaults = AxisDefaults();
  RecordingRenderer r;
  std::vector<Tick> given = {{10, "bb"}, {0, "a"}};
  axis.Render(r, kCanvas, ra, defaults, given);

  Style tickStyle = axis.Style.InheritFrom(defaults);
  Calls stroke = Pushed(tickStyle.GetStrokeOptions());
  Calls label = Pushed(axis.TickStyle.InheritFrom(tickStyle));
  EXPECT_EQ(r.calls, Join({stroke,
                           {"MoveTo(0,100)", "LineTo(100,100)", "Stroke()"},
                           stroke,
                           {"MoveTo(0,100)", "LineTo(0,105)", "Stroke()"},
                           label,
                           {"MeasureText(a)", "Text(a,-5,120)"},
                           stroke,
                           {"MoveTo(100,100)", "LineTo(100,105)", "Stroke()"},
                           label,
                           {"MeasureText(bb)", "Text(bb,90,120)"},
                           Pushed(axis.NameStyle.InheritFrom(defaults).GetTextOptions()),
                           // Centred on the canvas: 100 - (50 + 20); 10 below the labels.
                           {"MeasureText(Name)", "Text(Name,30,140)"}}));
  EXPECT_EQ(given[0].Value, 10);
}

TEST(XAxis, RenderBetweenTicksCentresLabelsInTheirSpans) {
  Range ra = ContinuousRange{0, 100, 100};
  XAxis axis{.Name = "N",
             .NameStyle = StyleShow(),
             .Style = {.FontColor = kGreen},
             .TickStyle = {.FontColor = kRed},
             .TickPosition = TickPositionBetweenTicks};
  RecordingRenderer r;
  axis.Render(r, kCanvas, ra, AxisDefaults(), {{0, "first"}, {50, "a"}, {100, "bcd"}});

  // The first tick has no label; "a" is centred in 0..50 and "bcd" in 50..100, their tops 10
  // below the canvas. The name follows the tallest label's block.
  EXPECT_EQ(Only(r.calls, "Text"), (Calls{"Text(a,20,120)", "Text(bcd,60,120)", "Text(N,45,140)"}));
  // Three marks besides the axis line.
  EXPECT_EQ(Only(r.calls, "LineTo"),
            (Calls{"LineTo(100,100)", "LineTo(0,105)", "LineTo(50,105)", "LineTo(100,105)"}));
  // The labels are drawn with the axis style over the defaults, not with the tick style.
  for (std::size_t i = 0; i < r.calls.size(); ++i) {
    if (r.calls[i].starts_with("Text(a") || r.calls[i].starts_with("Text(bcd")) {
      EXPECT_EQ(LastBefore(r.calls, i, "SetFontColor"), "SetFontColor(rgba(0,255,0,1.0))");
    }
  }

  // An alignment of the axis style wins over the centring.
  RecordingRenderer left;
  axis.Style.TextHorizontalAlign = TextHorizontalAlignLeft;
  axis.Render(left, kCanvas, ra, AxisDefaults(), {{0, "first"}, {50, "a"}, {100, "bcd"}});
  EXPECT_EQ(Only(left.calls, "Text"),
            (Calls{"Text(a,0,120)", "Text(bcd,50,120)", "Text(N,45,140)"}));
}

TEST(XAxis, BetweenTicksWrappedLabelsPushTheNameDown) {
  // Words wrapped to the 50-pixel span make a block of two lines (10 + 5 + 10).
  Range ra = ContinuousRange{0, 100, 100};
  XAxis axis{.Name = "N",
             .NameStyle = StyleShow(),
             .Style = {.TextWrap = TextWrapWord},
             .TickPosition = TickPositionBetweenTicks};
  RecordingRenderer r;
  axis.Render(r, kCanvas, ra, AxisDefaults(), {{0, ""}, {50, "aa bb"}});
  EXPECT_EQ(Only(r.calls, "Text"), (Calls{"Text(aa,15,120)", "Text(bb,15,135)", "Text(N,45,155)"}));
}

TEST(XAxis, UnknownTickPositionsDrawMarksButNoLabels) {
  Range ra = ContinuousRange{0, 10, 100};
  XAxis axis{.TickPosition = static_cast<TickPosition>(7)};
  RecordingRenderer r;
  axis.Render(r, kCanvas, ra, AxisDefaults(), {{0, "a"}, {10, "b"}});
  EXPECT_TRUE(Only(r.calls, "Text").empty());
  EXPECT_EQ(Only(r.calls, "Stroke").size(), 3u);
  EXPECT_EQ(axis.Measure(r, kCanvas, ra, AxisDefaults(), {{0, "a"}, {10, "b"}}),
            (Box{.Top = 100, .Left = 2147483647, .Right = 0, .Bottom = 120}));
}

TEST(XAxis, RenderDrawsShownGridLinesLast) {
  Range ra = ContinuousRange{1, 3, 100};
  RecordingRenderer r;
  XAxis{.GridMajorStyle = {.Show = true, .StrokeColor = kRed}}.Render(
      r, kCanvas, ra, AxisDefaults(), OneTwoThree());
  Calls tail(r.calls.end() - 6, r.calls.end());
  EXPECT_EQ(tail, (Calls{"SetStrokeColor(rgba(255,0,0,1.0))", "SetStrokeWidth(1)",
                         "SetStrokeDashArray([])", "MoveTo(50,100)", "LineTo(50,0)", "Stroke()"}));

  // Not shown: no grid line, even when the caller lists some.
  RecordingRenderer hidden;
  XAxis{.GridLines = {{.Value = 2}}}.Render(hidden, kCanvas, ra, AxisDefaults(), OneTwoThree());
  EXPECT_EQ(Only(hidden.calls, "Stroke").size(), 4u);
}

TEST(XAxis, EmptyTicksDrawOnlyTheLine) {
  Range ra = ContinuousRange{0, 10, 100};
  RecordingRenderer r;
  XAxis{.GridMajorStyle = StyleShow()}.Render(r, kCanvas, ra, AxisDefaults(), {});
  EXPECT_EQ(r.calls, Join({Pushed(AxisDefaults().GetStrokeOptions()),
                           {"MoveTo(0,100)", "LineTo(100,100)", "Stroke()"}}));
}

TEST(XAxis, NonFiniteValuesHaveDefinedPlaces) {
  constexpr std::int64_t kMax = platform::kMaxPixel;
  Range ra = ContinuousRange{0, 10, 100};
  std::vector<Tick> ticks = {{kNaN, "n"}, {kInf, "i"}, {-kInf, "m"}, {5, "f"}};
  RecordingRenderer r;
  XAxis{}.Render(r, kCanvas, ra, AxisDefaults(), ticks);
  // Ascending, NaN last: infinities saturate, NaN lands on the range minimum.
  EXPECT_EQ(Only(r.calls, "Text"),
            (Calls{"Text(m," + std::to_string(-kMax - 5) + ",120)", "Text(f,45,120)",
                   "Text(i," + std::to_string(kMax - 5) + ",120)", "Text(n,-5,120)"}));
  EXPECT_EQ(XAxis{}.Measure(r, kCanvas, ra, AxisDefaults(), ticks),
            (Box{.Top = 100, .Left = -kMax - 5, .Right = kMax + 5, .Bottom = 120}));

  // A range whose bounds are not numbers puts every tick on the canvas left; a zero-width canvas
  // centres the name on its one column.
  Range nan = ContinuousRange{kNaN, kNaN, 0};
  Box line{.Top = 0, .Left = 50, .Right = 50, .Bottom = 100};
  RecordingRenderer degenerate;
  XAxis named{.Name = "Name", .NameStyle = StyleShow(), .TickPosition = TickPositionBetweenTicks};
  named.Render(degenerate, line, nan, AxisDefaults(), {{1, "a"}, {2, "b"}});
  EXPECT_EQ(Only(degenerate.calls, "Text"), (Calls{"Text(b,45,120)", "Text(Name,30,140)"}));
  EXPECT_EQ(named.Measure(degenerate, line, nan, AxisDefaults(), {{1, "a"}, {2, "b"}}),
            (Box{.Top = 100, .Left = 50, .Right = 50, .Bottom = 140}));
}

TEST(XAxis, HugeLabelsWithTheEmbeddedFont) {
  std::string huge(200000, 'W');
  Range ra = ContinuousRange{0, 10, 100};
  std::unique_ptr<Renderer> r = Svg96();
  Style defaults = AxisDefaults(*GetDefaultFont());
  for (TickPosition tp : {TickPositionUnderTick, TickPositionBetweenTicks}) {
    XAxis axis{.TickPosition = tp};
    Box box = axis.Measure(*r, kCanvas, ra, defaults, {{0, huge}, {10, huge}});
    EXPECT_EQ(box.Bottom, 123) << tp;
    axis.Render(*r, kCanvas, ra, defaults, {{0, huge}, {10, huge}});
  }
  Box box = XAxis{}.Measure(*r, kCanvas, ra, defaults, {{5, huge}});
  EXPECT_GT(box.Width(), 1000000);
  EXPECT_EQ(box.Left + box.Right, 100);
}

}  // namespace
}  // namespace chart
