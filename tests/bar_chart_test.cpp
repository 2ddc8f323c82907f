/*
 * Tests the bar chart at three depths: single layout steps called through Private, whole renders
 * whose drawing calls a recorder keeps, and real SVG and PNG output. Most expected numbers derive
 * from the default 1024 x 400 image, whose canvas is {20, 20, 1014, 350} in the order top, left,
 * right, bottom. With the recorder, text is 10 pixels wide per character and 10 high unless a test
 * changes that. Layout runs from ranges to canvas box to scaled bar sizes, and showing an axis
 * shrinks the canvas in between, so tests that need round numbers leave the y axis hidden.
 */
#include "chart/bar_chart.hpp"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/market_hours_range.hpp"
#include "chart/math.hpp"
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
using fixtures::RecordingRenderer;

// An infinite bar value must end up at a defined pixel position, see kMaxPixel.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The distance from the canvas bottom at which an infinite bar is expected to stop.
constexpr std::int64_t kMaxPixel = std::int64_t{1} << 53;

// The bars get no labels. That matters to the x axis tests, where an empty label draws no text and
// leaves just the tick marks to make room for.
std::vector<Value> BarsOf(std::initializer_list<double> values) {
  std::vector<Value> bars;
  for (double v : values) bars.push_back({.Value = v});
  return bars;
}

// Five bars "One" to "Five" of values 1 to 5 with the x axis shown, on the default 1024 x 400
// image.
BarChart FiveBars() {
  return BarChart{.XAxis = StyleShow(),
                  .Bars = {{.Label = "One", .Value = 1},
                           {.Label = "Two", .Value = 2},
                           {.Label = "Three", .Value = 3},
                           {.Label = "Four", .Value = 4},
                           {.Label = "Five", .Value = 5}}};
}

// The rectangles Render drew after the background.
std::vector<Box> Bars(const fixtures::DrawnShapes& shapes) {
  // Skips the first box, which is the background, so the recording must hold at least one box.
  return {shapes.boxes.begin() + 1, shapes.boxes.end()};
}

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns a string. After a failed render the caller gets whatever was written so far.
std::string RenderSVG(const BarChart& c) {
  std::ostringstream out;
  auto rendered = c.Render(SVG, out);
  EXPECT_TRUE(rendered.has_value()) << (rendered ? "" : rendered.error().message());
  return out.str();
}

TEST(BarChartAccessors, FallBackToTheirDefaultsOnlyWhenZero) {
  BarChart empty;
  EXPECT_EQ(empty.GetDPI(), 92);
  EXPECT_EQ(empty.GetWidth(), 1024);
  EXPECT_EQ(empty.GetHeight(), 400);
  EXPECT_EQ(empty.GetBarSpacing(), 100);
  EXPECT_EQ(empty.GetBarWidth(), 50);
  // The accessor reports an unset font as null and does not load the default one.
  EXPECT_EQ(empty.GetFont(), nullptr);

  auto font = GetDefaultFont();
  ASSERT_TRUE(font.has_value());
  // Width and height sit one below their defaults, which shows that the defaults replace zero and
  // are not minimums.
  BarChart set{
      .Width = 1023, .Height = 399, .DPI = 100, .BarWidth = 75, .BarSpacing = 150, .Font = *font};
  EXPECT_EQ(set.GetDPI(), 100);
  EXPECT_EQ(set.GetWidth(), 1023);
  EXPECT_EQ(set.GetHeight(), 399);
  EXPECT_EQ(set.GetBarSpacing(), 150);
  EXPECT_EQ(set.GetBarWidth(), 75);
  EXPECT_EQ(set.GetFont(), *font);
  // NaN is not equal to zero, so it gets no fallback. The check needs isnan, as NaN does not
  // compare equal to itself either.
  EXPECT_TRUE(std::isnan(BarChart{.DPI = kNaN}.GetDPI()));
}

// Both limits are inclusive: a side may be as small as 1 and as large as 16384.
TEST(BarChartRender, AcceptsTheSizeLimits) {
  std::vector<Value> one = BarsOf({1});
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{1, 1}, {16384, 16384}}) {
    RecordingProvider rp;
    std::ostringstream out;
    BarChart c{.Width = w, .Height = h, .Bars = one};
    EXPECT_TRUE(c.Render(rp.Provider(), out));
    EXPECT_EQ(rp.width, w);
    EXPECT_EQ(rp.height, h);
  }
}

TEST(BarChartRanges, ComeFromTheCallersRangeThenTheTicksThenTheBars) {
  struct Case {
    const char* name;
    std::vector<Value> bars;
    std::vector<Tick> ticks;
    Range range;
    double min;
    double max;
  };
  // The ticks of the third case are out of order, so the bounds have to be searched for and not
  // taken from the ends of the list. Where smallest and largest agree, the range is stretched to
  // include 0: a single tick at 3 gives 0 to 3. If that still leaves no extent, as with bars of 0,
  // it becomes 0 to 1.
  const std::vector<Case> cases{
      {"bars", BarsOf({1, 10}), {}, {}, 1, 10},
      {"caller range wins", BarsOf({1, 10}), {{7, ""}, {11, ""}}, ContinuousRange{5, 15, 0}, 5, 15},
      {"ticks win over bars", BarsOf({1, 10}), {{11, ""}, {7, ""}}, {}, 7, 11},
      {"zero caller range set aside", BarsOf({1, 10}), {}, ContinuousRange{}, 1, 10},
      {"no zero baseline", BarsOf({3, 4, 5}), {}, {}, 3, 5},
      {"NaN and infinities skipped", BarsOf({kNaN, 2, kInf, 6, -kInf}), {}, {}, 2, 6},
      {"non-finite ticks skipped",
       BarsOf({1}),
       {{kNaN, ""}, {2, ""}, {kInf, ""}, {4, ""}},
       {},
       2,
       4},
      // Equal values reach to 0 so that the bars read against the axis.
      {"one positive bar", BarsOf({5}), {}, {}, 0, 5},
      {"equal negative bars", BarsOf({-5, -5}), {}, {}, -5, 0},
      {"zero bars", BarsOf({0, 0}), {}, {}, 0, 1},
      {"nothing finite", BarsOf({kNaN, kInf}), {}, {}, 0, 1},
      {"one tick", BarsOf({1, 10}), {{3, "3"}}, {}, 0, 3},
  };
  for (const Case& c : cases) {
    BarChart chart{.Bars = c.bars};
    chart.YAxis.Range = c.range;
    chart.YAxis.Ticks = c.ticks;
    Range yr = Private(chart).getRanges();
    EXPECT_EQ(yr.GetMin(), c.min) << c.name;
    EXPECT_EQ(yr.GetMax(), c.max) << c.name;
    // A zero range counts as unset, so the result must never be one, even without a finite value.
    EXPECT_FALSE(yr.IsZero()) << c.name;
  }
}

TEST(BarChartRanges, DomainIsTheCanvasHeightAndACallersRangeIsTheSameObject) {
  // Held by shared pointer so that the test can watch the object the chart works on. A range
  // passed by value would hide the write to Domain.
  auto caller = std::make_shared<ContinuousRange>(ContinuousRange{.Min = 0, .Max = 8});
  BarChart c{.Bars = BarsOf({1})};
  c.YAxis.Range = caller;
  Box canvas = Private(c).getDefaultCanvasBox();
  EXPECT_EQ(canvas, (Box{20, 20, 1014, 350}));
  Range yr = Private(c).setRangeDomains(canvas, Private(c).getRanges());
  // Compares addresses: the chart must use the caller's object, not a copy with equal bounds.
  EXPECT_EQ(yr.target<ContinuousRange>(), caller.get());
  // The domain is the canvas height, 350 - 20.
  EXPECT_EQ(caller->Domain, 330);
  EXPECT_EQ(caller->Min, 0);
  EXPECT_EQ(caller->Max, 8);
}

TEST(BarChartCanvas, IsInsideThePaddingAndNeverInsideOut) {
  EXPECT_EQ(Private(BarChart{}).box(), (Box{20, 20, 1014, 350}));
  // Right and bottom follow the padding, 1024 - 30 = 994 and 400 - 60 = 340, while top and left
  // stay at 20 for a padding of 7.
  EXPECT_EQ(
      (Private(
           BarChart{.Background = {.Padding = {.Top = 7, .Left = 7, .Right = 30, .Bottom = 60}}})
           .box()),
      (Box{20, 20, 994, 340}));
  // Too small an image for the padding: nothing left, rather than a box turned inside out.
  EXPECT_EQ((Private(BarChart{.Width = 10, .Height = 10}).box()), (Box{20, 20, 20, 20}));
}

// A wanted size of 0 means the default, 50 for a bar and 100 for a gap. Gaps give way first: 7
// bars want 1050 pixels, so each gap becomes (994 - 350) / 7 = 92 while the bars keep their 50.
// Once the bars alone are too wide, the gaps are 0 and the bars share the canvas.
TEST(BarChartLayout, ShrinksTheGapsFirstThenTheBars) {
  struct Case {
    std::size_t bars;
    std::int64_t barWidth;
    std::int64_t barSpacing;
    // The expected outcome. Total is the bar count times width plus spacing.
    std::int64_t width, spacing, total;
  };
  // The default canvas is 994 pixels wide.
  const std::vector<Case> cases{
      {5, 10, 0, 10, 100, 550},
      {5, 250, 0, 199, 0, 995},
      {6, 0, 0, 50, 100, 900},
      {7, 0, 0, 50, 92, 994},
      {8, 0, 0, 50, 75, 1000},
      {20, 0, 0, 50, 0, 1000},
      {500, 0, 0, 2, 0, 1000},
      // More bars than pixels: one pixel each, running far past the canvas.
      {2000, 0, 0, 1, 0, 2000},
      // Negative wanted sizes count as 0, and a bar is at least one pixel wide.
      {5, -50, 0, 1, 100, 505},
      {5, 0, -100, 50, 0, 250},
      // Sizes whose products overflow saturate.
      {5, std::numeric_limits<std::int64_t>::max(), 0, 199, 0, 995},
      {5, 10, std::numeric_limits<std::int64_t>::max(), 10, 189, 995},
  };
  // Shrunk sizes round up, so the total may pass the canvas by less than a pixel per bar. For 8
  // bars the gap is 594 / 8 = 74.25, taken as 75, and the total is 8 * 125 = 1000 against 994.
  for (const Case& c : cases) {
    BarChart chart{
        .BarWidth = c.barWidth, .BarSpacing = c.barSpacing, .Bars = std::vector<Value>(c.bars)};
    auto [width, spacing, total] = Private(chart).calculateScaledTotalWidth(Private(chart).box());
    EXPECT_EQ(width, c.width) << c.bars << " bars of " << c.barWidth << "+" << c.barSpacing;
    EXPECT_EQ(spacing, c.spacing) << c.bars << " bars of " << c.barWidth << "+" << c.barSpacing;
    EXPECT_EQ(total, c.total) << c.bars << " bars of " << c.barWidth << "+" << c.barSpacing;
  }
}

TEST(BarChartRender, FiveBarsWithTheXAxisOnly) {
  RecordingProvider rp;
  std::ostringstream out;
  ASSERT_TRUE(FiveBars().Render(rp.Provider(), out));
  fixtures::DrawnShapes shapes = rp.Shapes();

  ASSERT_EQ(shapes.boxes.size(), 6u);
  EXPECT_EQ(shapes.boxes[0], (Box{0, 0, 1024, 400}));
  // The range 1 to 5 over 330 pixels; the canvas is not adjusted without the y axis.
  const std::int64_t tops[] = {350, 267, 185, 102, 20};
  // A slot is 150 wide, bar plus gap, with half the gap on each side of the bar: the first bar
  // runs from 20 + 50 = 70 to 120. Heights round up: value 2 is a quarter of the range, 82.5
  // pixels taken as 83, so its top is 350 - 83 = 267.
  for (std::int64_t i = 0; i < 5; ++i) {
    EXPECT_EQ(shapes.boxes[i + 1], (Box{tops[i], 70 + 150 * i, 120 + 150 * i, 350})) << i;
  }

  // The base line spans the canvas. Each slot then gets a mark 5 pixels long at its left edge, and
  // none closes the last slot.
  std::vector<std::array<std::int64_t, 4>> axis{{20, 350, 1014, 350}};
  for (std::int64_t x : {20, 170, 320, 470, 620}) axis.push_back({x, 350, x, 355});
  EXPECT_EQ(shapes.lines, axis);

  // Labels centred in their slots {360, 20 + 150i, 170 + 150i, 400}: 10 pixels per character.
  std::vector<DrawnText> labels;
  const char* names[] = {"One", "Two", "Three", "Four", "Five"};
  // "Three" is 50 wide, so it starts (150 - 50) / 2 = 50 into the slot that begins at 320, at x
  // 370.
  for (std::int64_t i = 0; i < 5; ++i) {
    auto w = static_cast<std::int64_t>(std::string(names[i]).size()) * 10;
    labels.push_back({names[i], 20 + 150 * i + ((150 - w) >> 1), 370});
  }
  EXPECT_EQ(shapes.texts, labels);
  // Saving has to be the last call, or later drawing would be missing from the output.
  EXPECT_EQ(rp.calls.back(), "Save()");
}

// Checks the same geometry as the recorded test in the path text that SVG output really contains.
TEST(BarChartRender, FiveBarsAsSVG) {
  std::string svg = RenderSVG(FiveBars());
  EXPECT_EQ(fixtures::XmlProblems(svg), "");
  // The lowest bar has no height; the highest reaches the canvas top.
  EXPECT_NE(svg.find("M 70 350\nL 120 350\nL 120 350\nL 70 350\nL 70 350\""), std::string::npos);
  // The fifth slot starts at 20 + 4 * 150 = 620, and its bar 50 further on.
  EXPECT_NE(svg.find("M 670 20\nL 720 20\nL 720 350\nL 670 350\nL 670 20\""), std::string::npos);
  EXPECT_NE(svg.find(">Three</text>"), std::string::npos);
}

TEST(BarChartXAxis, TicksMarkSlotBoundariesAndEmptyLabelsDrawNothing) {
  RecordingRenderer r;
  Box canvas{20, 20, 1014, 350};
  BarChart one{.XAxis = StyleShow(), .Bars = {{.Label = "Only", .Value = 1}}};
  // Called directly with a fixed canvas, so neither the canvas adjustment nor the bars take part.
  Private(one).drawXAxis(r, canvas);
  fixtures::DrawnShapes shapes = fixtures::ReadShapes(r.calls);
  EXPECT_EQ(shapes.lines,
            (std::vector<std::array<std::int64_t, 4>>{{20, 350, 1014, 350}, {20, 350, 20, 355}}));
  ASSERT_EQ(shapes.texts.size(), 1u);

  RecordingRenderer r2;
  BarChart unlabelled{
      .XAxis = StyleShow(),
      .Bars = {{.Label = "A", .Value = 1}, {.Value = 2}, {.Label = "C", .Value = 3}}};
  Private(unlabelled).drawXAxis(r2, canvas);
  shapes = fixtures::ReadShapes(r2.calls);
  EXPECT_EQ(shapes.lines.size(), 4u);  // the line and three ticks
  // The empty label's slot still counts: "C" is in the third slot.
  EXPECT_EQ(shapes.texts, (std::vector<DrawnText>{{"A", 20 + 70, 370}, {"C", 320 + 70, 370}}));

  // Without Show in the XAxis style the call must not touch the renderer at all, not even to set a
  // style.
  RecordingRenderer hidden;
  Private(BarChart{.Bars = BarsOf({1})}).drawXAxis(hidden, canvas);
  EXPECT_TRUE(hidden.calls.empty());
}

// With labels, the expected bottom is 320 plus the height of the tallest label block: 330 for 10,
// 349 for 29 and 345 for the wrapped block of 25. At a height of 30 that reaches 350 and the
// canvas keeps its bottom.
TEST(BarChartAdjustedCanvas, TheXAxisLabelsSetTheBottom) {
  struct Case {
    const char* name;
    std::int64_t charHeight;
    std::vector<Value> bars;
    Box want;
  };
  const std::vector<Case> cases{
      {"no labels: 5 for the ticks", 10, BarsOf({1, 2}), {20, 20, 1014, 305}},
      {"labels 10 high", 10, {{.Label = "a", .Value = 1}}, {20, 20, 1014, 330}},
      {"labels 29 high", 29, {{.Label = "a", .Value = 1}}, {20, 20, 1014, 349}},
      {"labels 30 high leave the bottom", 30, {{.Label = "a", .Value = 1}}, {20, 20, 1014, 350}},
      // Wrapped to the wanted slot of 150: "aaaaaaaaaa aaaaaaaaaa" takes two lines, 10 + 5 + 10.
      {"wrapped labels", 10, {{.Label = "aaaaaaaaaa aaaaaaaaaa", .Value = 1}}, {20, 20, 1014, 345}},
      // Twenty default bars take 1000 pixels of the 994: the right edge moves in by 6.
      {"bars past the right edge", 10, std::vector<Value>(20), {20, 20, 1008, 305}},
  };
  for (const Case& c : cases) {
    RecordingRenderer r;
    // The recorder's character height is what varies the label height between the cases.
    r.char_height = c.charHeight;
    BarChart chart{.XAxis = StyleShow(), .Bars = c.bars};
    // The y axis stays hidden in these cases, so just the x axis and the bars move the edges.
    Range yr = ContinuousRange{0, 1, 330};
    EXPECT_EQ(Private(chart).getAdjustedCanvasBox(r, Private(chart).box(), yr, {}), c.want)
        << c.name;
  }
}

TEST(BarChartAdjustedCanvas, TheYAxisLabelsAndNameSetTheRightTopAndBottom) {
  BarChart c{.Bars = BarsOf({1, 5})};
  c.YAxis.Style = StyleShow();
  Range yr = ContinuousRange{1, 5, 330};
  // Four characters make a label 40 wide that ends at 1014 + 10 + 40 = 1064, 50 past the canvas,
  // so the right edge moves in to 964. The labels at the range's ends stick out by half their
  // height, which moves top and bottom in by 5.
  std::vector<Tick> ticks{{1, "1.00"}, {3, "3.00"}, {5, "5.00"}};
  RecordingRenderer r;
  // Labels 40 wide and 10 high from 10 right of the canvas, centred on 350 and 20.
  EXPECT_EQ(Private(c).getAdjustedCanvasBox(r, Private(c).box(), yr, ticks),
            (Box{25, 20, 964, 345}));

  // A shown name is not drawn by the bar chart, yet takes the tallest label's height + 10.
  c.YAxis.Name = "Units";
  // The name needs both its text and Show in its style to take room: 20 more pixels here, from 964
  // to 944.
  c.YAxis.NameStyle = StyleShow();
  EXPECT_EQ(Private(c).getAdjustedCanvasBox(r, Private(c).box(), yr, ticks),
            (Box{25, 20, 944, 345}));
}

TEST(BarChartAdjustedCanvas, NeverTurnsInsideOut) {
  // Labels wider than the whole image.
  BarChart wide{.Bars = BarsOf({1, 2})};
  // The one label is 300 characters, 3000 pixels, wide. Moving the right edge in by that much
  // would put it left of the left edge, so it stops there and the width is 0.
  wide.YAxis.Style = StyleShow();
  RecordingRenderer r;
  Range yr = ContinuousRange{1, 2, 330};
  Box b =
      Private(wide).getAdjustedCanvasBox(r, Private(wide).box(), yr, {{1, std::string(300, 'x')}});
  EXPECT_EQ(b.Left, 20);
  EXPECT_EQ(b.Right, 20);

  // Three thousand bars run 2006 pixels past the canvas.
  BarChart many{.XAxis = StyleShow(), .Bars = std::vector<Value>(3000)};
  // Each bar is one pixel wide, so they end at 3020. The right edge would land at 1014 - 2006 =
  // -992 and is held at 20.
  b = Private(many).getAdjustedCanvasBox(r, Private(many).box(), yr, {});
  EXPECT_EQ(b, (Box{20, 20, 20, 305}));
}

TEST(BarChartYAxis, DrawsTicksAndOneLineLabelsRightOfTheCanvas) {
  BarChart c{.Bars = BarsOf({1})};
  c.YAxis.Style = StyleShow();
  Box canvas{20, 20, 900, 300};
  // The domain of 280 matches the canvas height, 300 - 20, so value 0 falls on the bottom and 10
  // on the top.
  Range yr = ContinuousRange{0, 10, 280};
  RecordingRenderer r;
  // Drawn in list order, not sorted.
  Private(c).drawYAxis(r, canvas, yr, {{10, "10"}, {0, "0"}, {5, "5.0 long label"}});
  fixtures::DrawnShapes shapes = fixtures::ReadShapes(r.calls);
  // The axis line comes first, then a fixed mark at the canvas bottom, then one mark per tick. The
  // mark at 300 therefore appears twice, the second time for the tick at 0.
  EXPECT_EQ(shapes.lines, (std::vector<std::array<std::int64_t, 4>>{{900, 20, 900, 300},
                                                                    {900, 300, 905, 300},
                                                                    {900, 20, 905, 20},
                                                                    {900, 300, 905, 300},
                                                                    {900, 160, 905, 160}}));
  // Labels start 15 right of the axis line and sit half their height, 5, below the tick's y. The
  // long label stays one text although it contains spaces.
  EXPECT_EQ(shapes.texts, (std::vector<DrawnText>{
                              {"10", 915, 25}, {"0", 915, 305}, {"5.0 long label", 915, 165}}));

  RecordingRenderer hidden;
  Private(BarChart{.Bars = BarsOf({1})}).drawYAxis(hidden, canvas, yr, {{1, "1"}});
  EXPECT_TRUE(hidden.calls.empty());
}

// Hidden axis, no ticks: the list must be empty, so that layout and drawing have nothing to
// handle.
TEST(BarChartTicks, ComeFromTheYAxisOnlyWhenItShows) {
  // A 128 x 128 image and the range from getRanges, whose domain is still 0.
  BarChart c{.Width = 128, .Height = 128, .Bars = BarsOf({1, 2, 3})};
  auto font = GetDefaultFont();
  ASSERT_TRUE(font.has_value());
  // The font is set by hand because the steps are called on their own here, outside Render.
  c.Font = *font;
  // Runs on both real renderers, since tick generation is handed the renderer.
  for (const RendererProvider& provider : {RendererProvider(PNG), RendererProvider(SVG)}) {
    auto r = provider(128, 128);
    ASSERT_TRUE(r.has_value());
    c.YAxis.Style = {};
    EXPECT_TRUE(Private(c)
                    .getAxesTicks(**r, Private(c).getRanges(), Private(c).getValueFormatters())
                    .empty());
    EXPECT_FALSE(Private(c).hasAxes());
    c.YAxis.Style = StyleShow();
    EXPECT_TRUE(Private(c).hasAxes());
    // Two ticks are expected even though the range has no pixels to spread them over yet.
    EXPECT_EQ(Private(c)
                  .getAxesTicks(**r, Private(c).getRanges(), Private(c).getValueFormatters())
                  .size(),
              2u);
  }

  // The x axis alone does not count as axes.
  EXPECT_FALSE((Private(BarChart{.XAxis = StyleShow()}).hasAxes()));
}

// The default writes no thousands separator. A formatter set on the y axis replaces it entirely.
TEST(BarChartFormatter, IsTheYAxisFormatterElseTwoDecimals) {
  EXPECT_EQ(Private(BarChart{}).getValueFormatters()(std::any(1234.0)), "1234.00");
  BarChart c;
  c.YAxis.ValueFormatter = [](const std::any&) { return std::string("mine"); };
  EXPECT_EQ(Private(c).getValueFormatters()(std::any(1234.0)), "mine");
}

TEST(BarChartRender, SetsOnlyTheDomainOfACallersRange) {
  auto caller = std::make_shared<ContinuousRange>(ContinuousRange{.Min = 0, .Max = 10});
  BarChart c = FiveBars();
  c.YAxis.Style = StyleShow();
  c.YAxis.Range = caller;
  // Raises the last bar to the range's maximum, so that its box shows the full height of the final
  // canvas.
  c.Bars[4].Value = 10;
  RecordingProvider rp;
  std::ostringstream out;
  ASSERT_TRUE(c.Render(rp.Provider(), out));
  EXPECT_EQ(caller->Min, 0);
  EXPECT_EQ(caller->Max, 10);
  // The bar at the range's maximum spans the final canvas, whose height is the domain.
  Box top = Bars(rp.Shapes()).back();
  EXPECT_EQ(top.Height(), caller->Domain);
  // The y axis labels shrink the canvas, so the domain must have been set again after that
  // adjustment and not left at the first 330.
  EXPECT_LT(caller->Domain, 330);

  // A zero range of the caller's is set aside and left untouched.
  auto zero = std::make_shared<ContinuousRange>();
  // The chart works out a range of its own in this case, so not even the domain is written to the
  // caller's object.
  c.YAxis.Range = zero;
  ASSERT_TRUE(c.Render(rp.Provider(), out));
  EXPECT_EQ(*zero, ContinuousRange{});
}

// Render must leave the chart as it was: the default font it falls back to is not stored, the
// ticks keep their unsorted order, and a second render gives the same bytes.
TEST(BarChartRender, WorksOnItsOwnCopy) {
  BarChart c = FiveBars();
  c.YAxis.Style = StyleShow();
  c.YAxis.Ticks = {{5, "5"}, {1, "1"}};
  std::string first = RenderSVG(c);
  EXPECT_EQ(c.defaultFont, nullptr);
  EXPECT_EQ(c.YAxis.Ticks[0].Value, 5);
  EXPECT_EQ(RenderSVG(c), first);
}

// Setting Canvas must not change a byte of the output, even with a stroke and a fill.
TEST(BarChartRender, IgnoresTheCanvasStyle) {
  BarChart c = FiveBars();
  std::string plain = RenderSVG(c);
  c.Canvas = Style{.StrokeWidth = 4, .StrokeColor = ColorRed, .FillColor = ColorBlue};
  EXPECT_EQ(RenderSVG(c), plain);
}

TEST(BarChartRender, ElementsGetTheFinalCanvasAndTheChartsFont) {
  BarChart c = FiveBars();
  c.YAxis.Style = StyleShow();
  std::vector<std::pair<Box, Style>> seen;
  // The empty element in the middle must be skipped without ending the loop, so two calls are
  // expected from three entries.
  c.Elements = {
      [&](Renderer&, Box canvas, Style defaults) { seen.emplace_back(canvas, defaults); },
      Renderable{},
      [&](Renderer&, Box canvas, Style defaults) { seen.emplace_back(canvas, defaults); }};
  RecordingProvider rp;
  std::ostringstream out;
  ASSERT_TRUE(c.Render(rp.Provider(), out));
  ASSERT_EQ(seen.size(), 2u);
  // The highest bar spans the canvas from top to bottom, which gives the final edges to compare
  // with the box the elements received.
  Box top = Bars(rp.Shapes()).back();
  EXPECT_EQ(seen[0].first.Top, top.Top);
  EXPECT_EQ(seen[0].first.Bottom, top.Bottom);
  EXPECT_EQ(seen[0].second.Font, *GetDefaultFont());
  // The style passed on carries the font but no size, so an element has to choose its own.
  EXPECT_EQ(seen[0].second.FontSize, 0);
  EXPECT_EQ(seen[0].first, seen[1].first);
}

TEST(BarChartTitle, SizeFollowsTheSmallerSideAndTheTitleStartsAtTheCanvasTop) {
  struct Case {
    std::int64_t width, height;
    double size;
  };
  // The values probe both sides of the steps: 512 already gets 18 and 256 already gets 12. The
  // last case shows that the smaller side decides, as 1024 x 400 is sized by its 400.
  for (const Case& c : std::vector<Case>{{2049, 2049, 48},
                                         {1025, 1025, 24},
                                         {513, 513, 18},
                                         {512, 512, 18},
                                         {257, 257, 12},
                                         {256, 256, 12},
                                         {128, 128, 10},
                                         {1024, 400, 12}}) {
    EXPECT_EQ((Private(BarChart{.Width = c.width, .Height = c.height}).getTitleFontSize()), c.size)
        << c.width << "x" << c.height;
  }

  BarChart c = FiveBars();
  c.Title = "Test Title";
  c.TitleStyle = StyleShow();
  RecordingProvider rp;
  std::ostringstream out;
  ASSERT_TRUE(c.Render(rp.Provider(), out));
  // Centred in {20, 20, 1014, 350}, after everything else.
  EXPECT_EQ(rp.Shapes().texts.back(), (DrawnText{"Test Title", 20 + ((994 - 100) >> 1), 30}));

  // Without Show in TitleStyle there is no title.
  c.TitleStyle = {.FontColor = ColorRed};
  // The five texts that remain are the bar labels.
  ASSERT_TRUE(c.Render(rp.Provider(), out));
  EXPECT_EQ(rp.Shapes().texts.size(), 5u);
}

TEST(BarChartRender, TheFullChartRendersAsSVGAndPNG) {
  BarChart c = FiveBars();
  c.Title = "Test Title";
  c.TitleStyle = StyleShow();
  c.YAxis.Style = StyleShow();
  std::string svg = RenderSVG(c);
  EXPECT_EQ(fixtures::XmlProblems(svg), "");
  EXPECT_NE(svg.find(">Test Title</text>"), std::string::npos);
  // This label comes from the y axis: the top of the range, 5, in the default two-decimal format.
  EXPECT_NE(svg.find(">5.00</text>"), std::string::npos);

  std::ostringstream png;
  ASSERT_TRUE(c.Render(PNG, png));
  fixtures::Decoded image = fixtures::Decode(png.str());
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 400);
}

TEST(BarChartRender, BarsLandWhereTheLayoutPutsThemInPNG) {
  // The x axis only, so the canvas is {20, 20, 1014, 350}: bar 4 fills x 670 to 720 from y 20.
  std::ostringstream png;
  ASSERT_TRUE(FiveBars().Render(PNG, png));
  fixtures::Decoded image = fixtures::Decode(png.str());
  ASSERT_EQ(image.width, 1024);
  auto rgba = [](Color c) { return platform::Rgba8{c.R, c.G, c.B, c.A}; };
  // The probe points lie well inside a bar or a gap, away from the edges, where a pixel could be a
  // blend of colours.
  EXPECT_EQ(image.At(695, 200), rgba(GetAlternateColor(4)));
  // Bar 3 covers x 520 to 570 from y 102 down, so (550, 200) is inside it.
  EXPECT_EQ(image.At(550, 200), rgba(GetAlternateColor(3)));
  // Above the canvas top of 20, directly over the tallest bar: the background must show.
  EXPECT_EQ(image.At(695, 10), rgba(ColorWhite));
  EXPECT_EQ(image.At(150, 300), rgba(ColorWhite));  // between bars 0 and 1
}

// What bad data gives: always an image in either format, never an error.
TEST(BarChartBadInput, GivesWellFormedImages) {
  // Shows both axes, so that the bad values also pass through tick generation, label layout and
  // the canvas adjustment.
  auto shown = [](std::vector<Value> bars) {
    BarChart c{.XAxis = StyleShow(), .Bars = std::move(bars)};
    c.YAxis.Style = StyleShow();
    return c;
  };
  const std::vector<std::pair<const char*, BarChart>> cases{
      {"NaN and infinite bars", shown(BarsOf({1, kNaN, kInf, -kInf, 3}))},
      {"negative bars", shown(BarsOf({-3, -1, -2}))},
      {"one bar", shown(BarsOf({5}))},
      {"zero bars", shown(BarsOf({0, 0, 0}))},
      {"hundreds of bars", shown(std::vector<Value>(3000, Value{.Label = "bar", .Value = 1}))},
      {"labels wider than the chart",
       shown({{.Label = std::string(2000, 'W'), .Value = 1},
              {.Label = "many words that go on and on and on and on and on and on", .Value = 2}})},
      {"empty labels", shown({{.Value = 1}, {.Value = 2}})},
      {"a caller range with equal bounds",
       [&] {
         // The range is set after construction because the helper takes nothing but bars.
         BarChart c = shown(BarsOf({1, 2}));
         c.YAxis.Range = ContinuousRange{.Min = 2, .Max = 2};
         return c;
       }()},
      {"a caller range of NaN and infinity",
       [&] {
         BarChart c = shown(BarsOf({1, 2}));
         c.YAxis.Range = ContinuousRange{.Min = kNaN, .Max = kInf};
         return c;
       }()},
      {"a tiny image",
       BarChart{.Width = 1, .Height = 1, .XAxis = StyleShow(), .Bars = BarsOf({1})}},
      {"huge and negative wanted sizes",
       BarChart{.BarWidth = std::numeric_limits<std::int64_t>::max(),
                .BarSpacing = -5,
                .Bars = BarsOf({1, 2})}},
      {"NaN DPI",
       BarChart{.DPI = kNaN, .XAxis = StyleShow(), .Bars = {{.Label = "a", .Value = 1}}}},
  };
  // Each chart is rendered twice, as SVG for well-formed markup and as PNG for a decodable image
  // of the right size. ASSERT guards the results, and its message, which reads the error, is
  // evaluated only on failure.
  for (const auto& [name, chart] : cases) {
    std::ostringstream out;
    auto rendered = chart.Render(SVG, out);
    ASSERT_TRUE(rendered.has_value()) << name << ": " << rendered.error().message();
    EXPECT_EQ(fixtures::XmlProblems(out.str()), "") << name;

    std::ostringstream png;
    rendered = chart.Render(PNG, png);
    ASSERT_TRUE(rendered.has_value()) << name << ": " << rendered.error().message();
    fixtures::Decoded image = fixtures::Decode(png.str());
    // Compared with the accessors, as cases that leave the size at 0 get the default one.
    EXPECT_EQ(image.width, chart.GetWidth()) << name;
    EXPECT_EQ(image.height, chart.GetHeight()) << name;
  }
}

TEST(BarChartBadInput, OutcomesOfNonFiniteAndEqualValues) {
  // Both axes stay hidden, so the canvas keeps its bottom at 350 and its height of 330.
  auto bars = [](BarChart c) {
    RecordingProvider rp;
    std::ostringstream out;
    EXPECT_TRUE(c.Render(rp.Provider(), out));
    return Bars(rp.Shapes());
  };
  // NaN has no height; infinities reach as far as a pixel value may; the finite bars keep their
  // range (1 to 3).
  std::vector<Box> b = bars(BarChart{.Bars = BarsOf({1, kNaN, kInf, -kInf, 3})});
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].Height(), 0);
  EXPECT_EQ(b[1].Height(), 0);
  // Minus infinity goes the same distance the other way, below the canvas bottom, so its Top is
  // larger than 350.
  EXPECT_EQ(b[2].Top, 350 - kMaxPixel);
  EXPECT_EQ(b[3].Top, 350 + kMaxPixel);
  EXPECT_EQ(b[4].Height(), 330);

  // One bar fills the canvas; equal negative bars and zero bars sit at the bottom of theirs.
  EXPECT_EQ(bars(BarChart{.Bars = BarsOf({5})})[0].Height(), 330);
  // The range here is -5 to 0, which puts both bars at its minimum. For the bar of 0 below it is 0
  // to 1, with the same effect, while the bar of 5 above is the maximum of 0 to 5.
  EXPECT_EQ(bars(BarChart{.Bars = BarsOf({-5, -5})})[1].Height(), 0);
  EXPECT_EQ(bars(BarChart{.Bars = BarsOf({0})})[0].Height(), 0);

  // A caller's range with equal bounds is kept: every bar has height 0.
  BarChart flat{.Bars = BarsOf({1, 2, 3})};
  // Equal bounds other than 0 do not make a zero range, so the caller's range is used although it
  // has no extent to scale by.
  flat.YAxis.Range = ContinuousRange{.Min = 2, .Max = 2};
  for (const Box& bar : bars(flat)) EXPECT_EQ(bar.Height(), 0);
}

TEST(BarChartBadInput, NonFiniteTicksAreLeftOutAndBarsKeepAPixel) {
  // Explicit ticks that are not finite are neither laid out nor drawn.
  auto withTicks = [](std::vector<Tick> ticks) {
    BarChart c = FiveBars();
    c.YAxis.Style = StyleShow();
    c.YAxis.Ticks = std::move(ticks);
    RecordingProvider rp;
    std::ostringstream out;
    EXPECT_TRUE(c.Render(rp.Provider(), out));
    return rp.calls;
  };
  EXPECT_EQ(withTicks({{1, "1"}, {kInf, "inf"}, {kNaN, "nan"}, {-kInf, "-inf"}, {5, "5"}}),
            withTicks({{1, "1"}, {5, "5"}}));

  // More bars than the canvas has pixels: with or without the y axis, each keeps one.
  for (bool yAxis : {false, true}) {
    BarChart many{.XAxis = StyleShow(), .Bars = std::vector<Value>(2000, Value{.Value = 1})};
    if (yAxis) many.YAxis.Style = StyleShow();
    RecordingProvider rp;
    std::ostringstream out;
    ASSERT_TRUE(many.Render(rp.Provider(), out));
    std::vector<Box> drawn = Bars(rp.Shapes());
    ASSERT_EQ(drawn.size(), 2000u) << yAxis;
    // ASSERT stops at the first wrong bar, where EXPECT could report 2000 of them.
    for (const Box& bar : drawn) ASSERT_EQ(bar.Width(), 1) << yAxis;
  }
}

// Render writes the domain into the caller's object while it works, so each failing exit has to
// put the old value back. The starting domain of 7 matches no canvas height in this test, so a
// leftover would show.
TEST(BarChartRender, AFailedRenderLeavesTheCallersRangeAsItFoundIt) {
  auto caller =
      std::make_shared<ContinuousRange>(ContinuousRange{.Min = 0, .Max = 10, .Domain = 7});
  BarChart c = FiveBars();
  c.YAxis.Range = caller;
  std::ostringstream broken;
  // A stream with badbit set accepts no output, which makes Render return an error.
  broken.setstate(std::ios::badbit);
  EXPECT_FALSE(c.Render(SVG, broken));
  EXPECT_EQ(*caller, (ContinuousRange{.Min = 0, .Max = 10, .Domain = 7}));
  std::ostringstream out;
  ASSERT_TRUE(c.Render(SVG, out));
  // A successful render does leave its domain behind, the canvas height of 350 - 20.
  EXPECT_EQ(caller->Domain, 330);

  // An exception on the way out of Render puts the domain back as well.
  auto hours = std::make_shared<MarketHoursRange>(
      MarketHoursRange{.Min = Float64ToTime(1.7e18),
                       .Max = Float64ToTime(1.7e18 + 2 * 86400e9),
                       .HolidayProvider = [](const Time&) { return true; },
                       .Domain = 7});
  // The provider calls every day a holiday, so the search for the next market open runs out of
  // days and throws from inside Render. That leaves by unwinding and not by a returned error, and
  // needs the same restoring.
  c.YAxis.Range = hours;
  try {
    (void)c.Render(SVG, out);
    // Reached only if nothing was thrown. Without it the test would pass without having covered
    // the exception.
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    // The message confirms that the exception is the intended one and not another logic_error from
    // an earlier step.
    EXPECT_STREQ(e.what(), "Have exhausted day window looking for next market open.");
  }
  EXPECT_EQ(hours->Domain, 7);
}

}  // namespace
}  // namespace chart
