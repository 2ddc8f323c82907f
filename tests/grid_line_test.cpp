/*
 * Checks how grid lines are generated from axis ticks, how one line is drawn, and how an axis
 * chooses and filters its lines. Generation and choice are checked on the returned vectors.
 * Drawing goes through a recording renderer, whose call strings are compared in order, so both the
 * coordinates and the sequence of style and path calls are fixed by the expectations.
 */
#include "chart/grid_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;
using Calls = std::vector<std::string>;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};

// Labels stay empty because the tests look only at values, kinds and styles.
Ticks TicksAt(std::initializer_list<double> values) {
  Ticks ticks;
  for (double v : values) ticks.push_back({v, ""});
  return ticks;
}

TEST(GenerateGridLines, InnerTicksAlternateMajorAndMinor) {
  Style major{.StrokeColor = kRed}, minor{.StrokeColor = kGreen};
  // The outermost ticks get no line: 1 and 4 drop out, 2 becomes major and 3 minor.
  std::vector<GridLine> lines = GenerateGridLines(TicksAt({1, 2, 3, 4}), major, minor);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Value, 2);
  EXPECT_FALSE(lines[0].IsMinor);
  EXPECT_EQ(lines[0].Style.StrokeColor, kRed);
  EXPECT_EQ(lines[1].Value, 3);
  EXPECT_TRUE(lines[1].IsMinor);
  EXPECT_EQ(lines[1].Style.StrokeColor, kGreen);

  std::vector<GridLine> seven = GenerateGridLines(TicksAt({0, 1, 2, 3, 4, 5, 6}), major, minor);
  std::vector<bool> minors;
  for (const GridLine& l : seven) minors.push_back(l.IsMinor);
  EXPECT_EQ(minors, (std::vector<bool>{false, true, false, true, false}));

  // Three ticks are the fewest that give a line, since two or fewer have no inner tick.
  EXPECT_EQ(GenerateGridLines(TicksAt({1, 2, 3}), major, minor).size(), 1u);
  for (const Ticks& few : {TicksAt({}), TicksAt({1}), TicksAt({1, 2})}) {
    EXPECT_TRUE(GenerateGridLines(few, major, minor).empty());
  }
}

TEST(GridLine, RenderFallsBackToTheDefaultsThenTransparent) {
  // The 100 by 100 canvas sits away from the origin, so a position that ignored Left or Bottom
  // would fail. A value v lies 10 * v pixels along the range.
  Box canvas{.Top = 10, .Left = 20, .Right = 120, .Bottom = 110};
  Range ra = ContinuousRange{0, 10, 100};
  RecordingRenderer r;
  GridLine{.Value = 0}.Render(r, canvas, ra, true, Style{});
  // Horizontal, at y = 110 - 50 = 60. The line's own width 3 beats the default 2, while the colour
  // it lacks comes from the defaults.
  GridLine{.Style = {.StrokeWidth = 3, .StrokeDashArray = {2, 1}}, .Value = 5}.Render(
      r, canvas, ra, false, Style{.StrokeWidth = 2, .StrokeColor = kGreen});
  // Each field falls back separately: own red, default dashes, and width 1 because neither style
  // sets one.
  GridLine{.Style = {.StrokeColor = kRed}, .Value = 10}.Render(
      r, canvas, ra, false, Style{.StrokeColor = kGreen, .StrokeDashArray = {4}});
  EXPECT_EQ(
      r.calls,
      (Calls{"SetStrokeColor(rgba(0,0,0,0.0))", "SetStrokeWidth(1)", "SetStrokeDashArray([])",
             "MoveTo(20,110)", "LineTo(20,10)", "Stroke()", "SetStrokeColor(rgba(0,255,0,1.0))",
             "SetStrokeWidth(3)", "SetStrokeDashArray([2 1])", "MoveTo(20,60)", "LineTo(120,60)",
             "Stroke()", "SetStrokeColor(rgba(255,0,0,1.0))", "SetStrokeWidth(1)",
             "SetStrokeDashArray([4])", "MoveTo(20,10)", "LineTo(120,10)", "Stroke()"}));
}

TEST(GridLine, AnAxisDrawsTheKindsItsGridStylesShow) {
  Box canvas{.Top = 0, .Left = 0, .Right = 100, .Bottom = 100};
  Range ra = ContinuousRange{0, 10, 100};
  std::vector<GridLine> lines = {{.IsMinor = false, .Value = 2},
                                 {.IsMinor = true, .Style = {.StrokeWidth = 4}, .Value = 3},
                                 {.IsMinor = false, .Value = 4}};
  Style major{.Show = true, .StrokeColor = kRed};
  Style minor{.Show = true, .StrokeWidth = 2, .StrokeColor = kGreen};
  Style hiddenMajor = major, hiddenMinor = minor;
  hiddenMajor.Show = hiddenMinor.Show = false;

  RecordingRenderer none;
  RenderAxisGridLines(none, canvas, ra, true, lines, hiddenMajor, hiddenMinor);
  EXPECT_TRUE(none.calls.empty());

  RecordingRenderer onlyMinor;
  // Only the line at 3 is minor, so one vertical line appears at x = 30, with its own width 4 and
  // the default green.
  RenderAxisGridLines(onlyMinor, canvas, ra, true, lines, hiddenMajor, minor);
  EXPECT_EQ(onlyMinor.calls,
            (Calls{"SetStrokeColor(rgba(0,255,0,1.0))", "SetStrokeWidth(4)",
                   "SetStrokeDashArray([])", "MoveTo(30,100)", "LineTo(30,0)", "Stroke()"}));

  RecordingRenderer both;
  RenderAxisGridLines(both, canvas, ra, false, lines, major, minor);
  // Three lines at six calls each; the first is major, at y = 100 - 20 = 80.
  EXPECT_EQ(both.calls.size(), 18u);
  EXPECT_EQ(both.calls[0], "SetStrokeColor(rgba(255,0,0,1.0))");
  EXPECT_EQ(both.calls[3], "MoveTo(0,80)");
}

TEST(GridLine, AnAxisTakesItsOwnLinesOverGeneratedOnes) {
  Ticks ticks = TicksAt({1, 2, 3, 4});
  // No tick has the value 9, so finding it shows that the line came from this list.
  std::vector<GridLine> own = {{.IsMinor = true, .Value = 9}};
  EXPECT_EQ(GetAxisGridLines(own, ticks, Style{}, Style{}).size(), 1u);
  EXPECT_EQ(GetAxisGridLines(own, ticks, Style{}, Style{})[0].Value, 9);
  EXPECT_EQ(GetAxisGridLines({}, ticks, Style{}, Style{}).size(), 2u);
}

}  // namespace
}  // namespace chart
