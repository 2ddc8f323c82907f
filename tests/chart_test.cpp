/*
 * Checks how a Chart turns series, ranges, ticks and styles into an image, an error or an
 * exception, from the defaults of its accessors through range fitting and canvas layout to the
 * drawing order. The tests build a Chart, render it as SVG or through a RecordingProvider that
 * logs calls and measures text in fixed steps, and compare exact results. Three helpers expose the
 * inside of a render: a Seen element keeps the canvas it is given, a Probe series keeps what it is
 * drawn with, and a range held by shared_ptr shows the bounds the render wrote into it.
 */
#include "chart/chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/annotation_series.hpp"
#include "chart/continuous_range.hpp"
#include "chart/continuous_series.hpp"
#include "chart/defaults.hpp"
#include "chart/ema_series.hpp"
#include "chart/legend.hpp"
#include "chart/market_hours_range.hpp"
#include "chart/math.hpp"
#include "chart/time_series.hpp"
#include "chart/value_formatter.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/chart_fixture.hpp"
#include "tests/record_access.hpp"
#include "tests/xml_check.hpp"

namespace chart {
namespace {

using fixtures::Probe;
using fixtures::RecordingProvider;
using fixtures::RenderSVG;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Color kOpaqueBlack{0, 0, 0, 255};
// These texts are compared in full, so a change of wording in the chart has to be repeated here.
// The same text also covers a span of zero.
constexpr const char* kXError = "Invalid (infinite or NaN) x-range delta";
constexpr const char* kYError = "Invalid (infinite or NaN) y-range delta";
constexpr const char* kYAltError = "Invalid (infinite or NaN) y-secondary-range delta";

// Fonts are compared by pointer in these tests, which relies on GetDefaultFont giving the same
// object on each call.
FontPtr DefaultFont() { return *GetDefaultFont(); }

// A font object of its own, parsed from the font file.
FontPtr SecondFont() {
  // Opened in binary mode so that no byte of the font is translated on the way in.
  std::ifstream in(CHART_SOURCE_DIR "/src/chart/fonts/Roboto-Medium.ttf", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto font = platform::Font::Parse(bytes);
  return font ? *font : nullptr;
}

// Visibility hangs on the style. An empty style leaves the series visible, while one with a field
// set but without Show hides it, which is why hidden series below are made with {.StrokeWidth =
// 2}. The two lists may differ in length.
ContinuousSeries Line(std::vector<double> xs, std::vector<double> ys,
                      YAxisType axis = YAxisTypePrimary, Style style = {}) {
  return ContinuousSeries{.Style = style, .YAxis = axis, .XValues = xs, .YValues = ys};
}

// An element that keeps the canvas box and default style it is drawn with.
struct Seen {
  // Both lists grow by one entry per call, so equal indexes belong to the same draw.
  std::vector<Box> boxes;
  std::vector<Style> defaults;
  // The returned function keeps a pointer to this object, so the Seen has to stay alive and in
  // place until the render is over. It draws nothing itself.
  Renderable Element() {
    return [this](Renderer&, Box canvasBox, Style d) {
      boxes.push_back(canvasBox);
      defaults.push_back(d);
    };
  }
};

// The final canvas box of c, rendered through recording renderers.
Box FinalCanvas(Chart c, RecordingProvider& rec) {
  Seen seen;
  // c is a copy, so the caller's chart doesn't gain this element. Ranges handed over by shared_ptr
  // are still shared with the caller, which is how the range tests read back what a render fitted.
  c.Elements.push_back(seen.Element());
  std::ostringstream out;
  auto done = c.Render(rec.Provider(), out);
  EXPECT_TRUE(done) << done.error().message();
  // An empty box stands for an element that was not reached, so a failed render shows up as a
  // mismatch and not as a read from an empty list.
  return seen.boxes.empty() ? Box{} : seen.boxes.back();
}

TEST(ChartAccessors, FallBackToTheirDefaults) {
  Chart zero;
  EXPECT_EQ(zero.GetDPI(), 92);
  // The argument is a fallback for an unset resolution; a resolution set on the chart wins over
  // it.
  EXPECT_EQ(zero.GetDPI(192), 192);
  Chart dpi{.DPI = 128};
  EXPECT_EQ(dpi.GetDPI(), 128);
  EXPECT_EQ(dpi.GetDPI(192), 128);
  // NaN counts as set, since the fallback of 192 is not used. It has to be tested with isnan
  // because NaN is not equal to itself.
  EXPECT_TRUE(std::isnan(Chart{.DPI = kNaN}.GetDPI(192)));

  EXPECT_EQ(zero.GetWidth(), 1024);
  EXPECT_EQ(zero.GetHeight(), 400);
  Chart sized{.Width = 1034, .Height = 410};
  EXPECT_EQ(sized.GetWidth(), 1034);
  EXPECT_EQ(sized.GetHeight(), 410);

  // GetFont gives only what the caller set. The default font is not reported here, although a
  // render uses it.
  EXPECT_EQ(zero.GetFont(), nullptr);
  Chart withFont{.Font = DefaultFont()};
  EXPECT_EQ(withFont.GetFont(), DefaultFont());

  // A box lists top, left, right and bottom in that order. With the default padding of 5 the right
  // edge is 1024 - 5 = 1019 and the bottom 400 - 5 = 395.
  EXPECT_EQ(zero.Box(), (Box{5, 5, 1019, 395}));
  EXPECT_EQ(Private(zero).getDefaultCanvasBox(), (Box{5, 5, 1019, 395}));
  Chart padded{.Background = {.Padding = {6, 6, 6, 6}}};
  EXPECT_EQ(Private(padded).getDefaultCanvasBox(), (Box{6, 6, 1018, 394}));
  // Each unset side takes the default 5 on its own.
  Chart oneSide{.Width = 100, .Height = 50, .Background = {.Padding = {.Left = 20}}};
  // Only left is set, so left is 20 while top is 5, right is 100 - 5 = 95 and bottom is 50 - 5 =
  // 45.
  EXPECT_EQ(oneSide.Box(), (Box{5, 20, 95, 45}));
}

TEST(ChartAccessors, AxesAndStyles) {
  // One shown axis of the three is enough for hasAxes.
  EXPECT_FALSE(Private(Chart{}).hasAxes());
  EXPECT_TRUE(Private(Chart{.XAxis = {.Style = {.Show = true}}}).hasAxes());
  EXPECT_TRUE(Private(Chart{.YAxis = {.Style = {.Show = true}}}).hasAxes());
  EXPECT_TRUE(Private(Chart{.YAxisSecondary = {.Style = {.Show = true}}}).hasAxes());
  // A set style without Show does not show an axis.
  EXPECT_FALSE(Private(Chart{.XAxis = {.Style = {.StrokeWidth = 3}}}).hasAxes());

  Chart zero;
  EXPECT_EQ(Private(zero).getBackgroundStyle().FillColor, DefaultBackgroundColor);
  EXPECT_EQ(Private(zero).getBackgroundStyle().StrokeColor, DefaultBackgroundStrokeColor);
  EXPECT_EQ(Private(zero).getBackgroundStyle().StrokeWidth, 1.0);
  // Only the fill is set, so the stroke colour and width still come from the defaults: each field
  // falls back by itself.
  Chart black{.Background = {.FillColor = kOpaqueBlack}, .Canvas = {.FillColor = kOpaqueBlack}};
  EXPECT_EQ(Private(black).getBackgroundStyle().FillColor, kOpaqueBlack);
  EXPECT_EQ(Private(black).getBackgroundStyle().StrokeColor, DefaultBackgroundStrokeColor);
  EXPECT_EQ(Private(black).getCanvasStyle().FillColor, kOpaqueBlack);
  EXPECT_EQ(Private(black).getCanvasStyle().StrokeColor, DefaultCanvasStrokeColor);
  EXPECT_EQ(Private(black).getCanvasStyle().StrokeWidth, 1.0);

  Chart font{.Font = DefaultFont()};
  // The series index picks the default colour. The fill stays unset, so by default a series gets a
  // line colour but no area colour.
  Style series = Private(font).styleDefaultsSeries(7);
  EXPECT_EQ(series.StrokeColor, GetDefaultColor(7));
  EXPECT_EQ(series.StrokeWidth, 1.0);
  EXPECT_EQ(series.FontSize, 10.0);
  EXPECT_EQ(series.Font, DefaultFont());
  EXPECT_TRUE(series.FillColor.IsZero());
  Style axes = Private(font).styleDefaultsAxes();
  EXPECT_EQ(axes.StrokeColor, DefaultAxisColor);
  EXPECT_EQ(axes.FontColor, DefaultAxisColor);
  EXPECT_EQ(axes.FontSize, 10.0);
  EXPECT_EQ(axes.StrokeWidth, 1.0);
  // Elements are given the font and nothing else. The styles are compared through their text form.
  EXPECT_EQ(Private(font).styleDefaultsElements().String(), Style{.Font = DefaultFont()}.String());
}

TEST(ChartRender, RefusesAChartWithoutSeriesBeforeCheckingItsSize) {
  // The width of -1 is invalid as well, so the message tells which check runs first. A count of
  // zero renderers shows that the chart is refused before the provider is asked for one.
  RecordingProvider rec;
  std::ostringstream out;
  auto done = Chart{.Width = -1}.Render(rec.Provider(), out);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message(), "Please provide at least one series");
  EXPECT_EQ(rec.made, 0);
  EXPECT_TRUE(out.str().empty());
}

TEST(ChartRender, AcceptsTheSmallestAndLargestSizes) {
  // The first pair spells out its type so that the other two can be plain braces. On a side of 1
  // pixel the default padding of 5 at each end is larger than the image, and the render still has
  // to succeed.
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{1, 1}, {16384, 1}, {1, 16384}}) {
    Chart c{.Width = w,
            .Height = h,
            .XAxis = {.Style = {.Show = true}},
            .YAxis = {.Style = {.Show = true}},
            .Series = {Line({1, 2, 3}, {1, 3, 2})}};
    RecordingProvider rec;
    std::ostringstream out;
    auto done = c.Render(rec.Provider(), out);
    EXPECT_TRUE(done) << w << "x" << h << ": " << done.error().message();
    EXPECT_EQ(rec.width, w);
    EXPECT_EQ(rec.height, h);
    // Rendered a second time as SVG, because the recorder only checks that the size is passed on
    // and this checks that the document is well formed.
    std::string svg = RenderSVG(c);
    EXPECT_EQ(fixtures::XmlProblems(svg), "") << w << "x" << h;
  }
}

// Each case is refused because the span of some range, its maximum less its minimum, is zero,
// infinite or NaN. The spans are checked in the order x, y, secondary y, and the first bad one
// decides the message.
TEST(ChartRender, ReportsUnusableRanges) {
  struct Case {
    const char* name;
    std::function<Chart()> make;
    const char* error;
  };
  const Case cases[] = {
      {"x all +Inf",
       [] {
         return Chart{.Series = {Line({kInf, kInf, kInf}, {1, 2, 3})}};
       },
       kXError},
      {"x all NaN",
       [] {
         return Chart{.Series = {Line({kNaN, kNaN}, {1, 2})}};
       },
       kXError},
      {"everything NaN",
       [] {
         // Both spans are unusable here; the x message shows that x is checked first.
         return Chart{.Series = {Line({kNaN, kNaN}, {kNaN, kNaN})}};
       },
       kXError},
      {"one NaN among the y values",
       [] {
         // The x values give a good span of 2. A single NaN among the y values is enough to spoil
         // the y range, even with usable neighbours on both sides.
         return Chart{.Series = {Line({1, 2, 3}, {1, kNaN, 3})}};
       },
       kYError},
      {"equal x values",
       [] {
         // Equal values give a span of 2 - 2 = 0, which is refused with the same text as an
         // infinite or NaN one.
         return Chart{.Series = {Line({2, 2, 2}, {1, 2, 3})}};
       },
       kXError},
      {"a single point", [] { return Chart{.Series = {Line({2}, {3})}}; }, kXError},
      {"no points", [] { return Chart{.Series = {Line({}, {})}}; }, kXError},
      {"y all 3",
       [] {
         return Chart{.Series = {Line({1, 2, 3}, {3, 3, 3})}};
       },
       kYError},
      {"y all 0",
       [] {
         return Chart{.Series = {Line({1, 2, 3}, {0, 0, 0})}};
       },
       kYError},
      {"caller y from -Inf to +Inf",
       [] {
         return Chart{.YAxis = {.Range = ContinuousRange{.Min = -kInf, .Max = kInf}},
                      .Series = {Line({1, 2}, {1, 2})}};
       },
       kYError},
      {"caller x spanning more than a double",
       [] {
         // Both bounds are finite, but 1e308 - (-1e308) = 2e308 is more than a double can hold
         // (about 1.8e308), so the span becomes infinite.
         return Chart{.XAxis = {.Range = ContinuousRange{.Min = -1e308, .Max = 1e308}},
                      .Series = {Line({1, 2}, {1, 2})}};
       },
       kXError},
      {"x ticks of one value",
       [] {
         // Ticks decide the range before the data does. Two ticks at 4 give a span of 0, although
         // the x values 1 to 2 would have been usable.
         return Chart{.XAxis = {.Ticks = {{4, "a"}, {4, "b"}}}, .Series = {Line({1, 2}, {1, 2})}};
       },
       kXError},
      {"only series hidden",
       [] {
         // With its only series hidden, the chart has no values to fit x to.
         return Chart{.Series = {Line({1, 2}, {1, 2}, YAxisTypePrimary, {.StrokeWidth = 2})}};
       },
       kXError},
      {"only secondary series hidden",
       [] {
         // A hidden series on the secondary axis still makes the chart check that axis, but lends
         // it no values. The result is an error and not a chart without the axis.
         return Chart{.Series = {Line({1, 2}, {1, 2}),
                                 Line({1, 2}, {5, 6}, YAxisTypeSecondary, {.StrokeWidth = 2})}};
       },
       kYAltError},
      {"only secondary series empty",
       [] {
         return Chart{.Series = {Line({1, 2}, {1, 2}), Line({}, {}, YAxisTypeSecondary)}};
       },
       kYAltError},
      {"only series on the secondary axis",
       [] {
         // The series counts towards x whichever axis it is on, so x passes. The primary y axis
         // has no series to fit and fails.
         return Chart{.Series = {Line({1, 2}, {1, 2}, YAxisTypeSecondary)}};
       },
       kYError},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // RenderSVG reports a failed render as text, "error: " followed by the message, so an image
    // would not match either.
    EXPECT_EQ(RenderSVG(tc.make()), std::string("error: ") + tc.error);
  }
  // Without the hidden secondary series the chart renders.
  std::string svg = RenderSVG(Chart{.Series = {Line({1, 2}, {1, 2})}});
  EXPECT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 200);
}

TEST(ChartRender, PassesOnTheStreamsError) {
  Chart c{.Series = {Line({1, 2}, {1, 2})}};
  std::ostringstream broken;
  // The stream is broken before the render starts, so nothing can be written and the failure
  // surfaces when the document is saved. The chart hands that message on unchanged.
  broken.setstate(std::ios::badbit);
  auto done = c.Render(SVG, broken);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message(), "svg: writing the document failed");
}

TEST(ChartRender, ThrowsWhenAShownAxisHasNoFormatter) {
  // An annotation series offers no formatters, so the shown x axis has none to label with.
  Chart c{.XAxis = {.Style = {.Show = true}, .Range = ContinuousRange{.Min = 0, .Max = 10}},
          .YAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
          .Series = {AnnotationSeries{.Annotations = {{.Label = "a", .XValue = 1, .YValue = 1}}}}};
  // Both ranges are given by hand, so the render doesn't depend on fitting and gets as far as
  // labelling the axis.
  std::ostringstream out;
  try {
    (void)c.Render(SVG, out);
    // Reached only if Render returns, whether with a result or an error. Without this line a
    // render that doesn't throw would pass.
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    // This problem comes as an exception, unlike an unusable range, which Render returns as an
    // error.
    EXPECT_STREQ(e.what(), "vf is nil; did you remember to set a default value formatter?");
  }
  EXPECT_TRUE(out.str().empty());
  // An axis formatter mends it.
  c.XAxis.ValueFormatter = FloatValueFormatter;
  // The same chart now renders, which shows that the formatter was the only thing lacking.
  EXPECT_EQ(fixtures::XmlProblems(RenderSVG(c)), "");
}

TEST(ChartRender, LetsThroughTheExceptionsItLists) {
  // Three points a day apart. The series is held by shared_ptr because the last case uses it
  // twice, as a series of the chart and as the inner series of the average.
  auto days = std::make_shared<ContinuousSeries>(
      Line({1.7e18, 1.7e18 + 86400e9, 1.7e18 + 2 * 86400e9}, {1, 2, 3}));
  // With every day a holiday the search for the next market opening finds no day to stop at, and
  // gives up with an exception.
  auto everyDayOff = [](const Time&) { return true; };
  struct Case {
    const char* name;
    Chart chart;
    const char* message;
  };
  // The last case has a shown secondary axis whose only series is the average. That series has no
  // formatter to lend, and the one of the series on the primary axis is not borrowed.
  const Case cases[] = {
      {"an absent series handle", Chart{.Series = {Line({1, 2}, {1, 2}), Series{}}},
       "chart::Series::GetStyle called on an absent handle"},
      {"a holiday provider that reports every day",
       Chart{.XAxis = {.Range = MarketHoursRange{.Min = Float64ToTime(1.7e18),
                                                 .Max = Float64ToTime(1.7e18 + 2 * 86400e9),
                                                 .HolidayProvider = everyDayOff}},
             .Series = {days}},
       "Have exhausted day window looking for next market open."},
      {"a secondary axis holding only an indicator series",
       Chart{.YAxisSecondary = {.Style = {.Show = true}},
             .Series = {days, EMASeries{.YAxis = YAxisTypeSecondary, .InnerSeries = days}}},
       "vf is nil; did you remember to set a default value formatter?"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::ostringstream out;
    try {
      (void)tc.chart.Render(SVG, out);
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), tc.message);
    }
    // None of the three leaves part of a document behind in the stream.
    EXPECT_TRUE(out.str().empty());
  }
}

// Series A and B on the primary axis, C on the secondary one.
std::vector<Series> ThreeSeries() {
  // Together the x values span -2 to 5. The primary y values span -2.1 to 4.5, taken from the
  // second and the first series, and the secondary ones 10 to 14.
  return {Line({-2, -1, 0, 1, 2}, {1, 2, 3, 4, 4.5}), Line({1, 2, 3, 4, 5}, {-2.1, -1, 0, 1, 2}),
          Line({1, 2, 3, 4, 5}, {10, 11, 12, 13, 14}, YAxisTypeSecondary)};
}

struct Bounds {
  double min;
  double max;
  // Compares the doubles exactly, so the expected bounds in these tests have to match to the last
  // bit.
  friend bool operator==(const Bounds&, const Bounds&) = default;
};
// Leaves out Domain, the length in pixels that a render also writes into the range.
Bounds Of(const std::shared_ptr<ContinuousRange>& r) { return {r->Min, r->Max}; }

TEST(ChartRanges, FitUnsetRangesToTheVisibleSeries) {
  // Default ranges have both bounds at zero, which the chart treats as unset and fills in. The
  // test keeps the pointers, so it sees the values that the render writes.
  auto x = std::make_shared<ContinuousRange>();
  auto y = std::make_shared<ContinuousRange>();
  auto y2 = std::make_shared<ContinuousRange>();
  Chart c{.XAxis = {.Range = x},
          .YAxis = {.Range = y},
          .YAxisSecondary = {.Range = y2},
          .Series = ThreeSeries()};
  RecordingProvider rec;
  Box canvas = FinalCanvas(c, rec);
  // The rounding step 0.1 leaves these bounds exactly as they are.
  EXPECT_EQ(Of(x), (Bounds{-2, 5}));
  EXPECT_EQ(Of(y), (Bounds{-2.1, 4.5}));
  EXPECT_EQ(Of(y2), (Bounds{10, 14}));
  // The pixel lengths are those of the final canvas, after layout has made room for labels, with
  // the width for x and the height for both y ranges.
  EXPECT_EQ(x->Domain, canvas.Width());
  EXPECT_EQ(y->Domain, canvas.Height());
  EXPECT_EQ(y2->Domain, canvas.Height());

  // Caller ranges that are set stay as given.
  *x = {.Min = 9.8, .Max = 19.8};
  *y = {.Min = 9.9, .Max = 19.9};
  *y2 = {.Min = 9.7, .Max = 19.7};
  // Rendered again with bounds that don't match the data. They are neither fitted nor rounded.
  FinalCanvas(c, rec);
  EXPECT_EQ(Of(x), (Bounds{9.8, 19.8}));
  EXPECT_EQ(Of(y), (Bounds{9.9, 19.9}));
  EXPECT_EQ(Of(y2), (Bounds{9.7, 19.7}));
}

TEST(ChartRender, LabelsEachAxisWithItsSeriesFormatter) {
  // Takes the chart by value and sets the same size, visibility and ranges each time, so the two
  // renders below differ only in the formatter. The minimum of each range is different, which ties
  // a label to its axis.
  auto shown = [](Chart c) {
    c.Width = 1024;
    c.Height = 1024;
    c.XAxis.Style.Show = true;
    c.YAxis.Style.Show = true;
    c.YAxisSecondary.Style.Show = true;
    c.XAxis.Range = ContinuousRange{.Min = 9.8, .Max = 19.8};
    c.YAxis.Range = ContinuousRange{.Min = 9.9, .Max = 19.9};
    c.YAxisSecondary.Range = ContinuousRange{.Min = 9.7, .Max = 19.7};
    return RenderSVG(c);
  };
  // The continuous series' float formatter labels all three axes, from each range's minimum.
  std::string svg = shown(Chart{.Series = ThreeSeries()});
  ASSERT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 200);
  // The leading ">" matters: without it a search for 9.80 would also succeed inside 19.80.
  for (const char* label : {">9.80</text>", ">19.80</text>", ">9.90</text>", ">19.90</text>",
                            ">9.70</text>", ">19.70</text>"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  // An axis's own formatter wins over the series'.
  Chart own{.Series = ThreeSeries()};
  // Returns text such as <9.7>, with one decimal and angle brackets. This shows which formatter
  // was used and also that labels are escaped, as the brackets appear as &lt; and &gt; in the
  // document.
  own.YAxisSecondary.ValueFormatter = [](const std::any& v) {
    return "<" + FloatValueFormatterWithFormat(v, "%.1f") + ">";
  };
  svg = shown(own);
  EXPECT_NE(svg.find(">&lt;9.7&gt;</text>"), std::string::npos);
  // The default label is gone from the secondary axis only; the x axis still has its 9.80.
  EXPECT_EQ(svg.find(">9.70</text>"), std::string::npos);
  EXPECT_NE(svg.find(">9.80</text>"), std::string::npos);
}

TEST(ChartRanges, RoundOnlyDataDerivedYRangesOutward) {
  auto x = std::make_shared<ContinuousRange>();
  auto y = std::make_shared<ContinuousRange>();
  Chart c{.XAxis = {.Range = x}, .YAxis = {.Range = y}, .Series = {Line({0.5, 9.5}, {13, 987})}};
  RecordingProvider rec;
  FinalCanvas(c, rec);
  // The x range takes the data bounds as they are.
  EXPECT_EQ(Of(x), (Bounds{0.5, 9.5}));
  // The y range is widened to round numbers, 13 down to 10 and 987 up to 990, so no point falls
  // outside it.
  EXPECT_EQ(Of(y), (Bounds{10, 990}));
  // Off the rounding step of 0.1 too.
  *x = {};
  *y = {};
  // The two ranges were emptied first. Otherwise the bounds of the first render would count as
  // given by the caller and stay.
  c.Series = {Line({0.25, 9.75}, {0.25, 9.75})};
  FinalCanvas(c, rec);
  EXPECT_EQ(Of(x), (Bounds{0.25, 9.75}));
  // With a step of 0.1 the minimum goes down from 0.25 to 0.2 and the maximum up from 9.75 to 9.8.
  EXPECT_EQ(Of(y), (Bounds{0.2, 9.8}));
}

TEST(ChartRanges, ExplicitTicksBeatTheCallersRange) {
  auto y = std::make_shared<ContinuousRange>(ContinuousRange{.Min = -5, .Max = 5});
  auto y2 = std::make_shared<ContinuousRange>();
  Chart c{.YAxis = {.Range = y},
          .YAxisSecondary = {.Range = y2},
          .Series = {Line({-2, -1, 0, 1, 2}, {1, 2, 3, 4, 4.5})}};
  RecordingProvider rec;
  FinalCanvas(c, rec);
  // The caller's range stands although the data only covers 1 to 4.5.
  EXPECT_EQ(Of(y), (Bounds{-5, 5}));
  EXPECT_EQ(Of(y2), (Bounds{0, 0}));  // no secondary series: never fitted

  // The ticks are out of order on purpose. Their smallest value, 0, and largest, 5, become the
  // bounds, so neither the first tick nor the caller's -5 to 5 decides them.
  c.YAxis.Ticks = {{3, "3.0"}, {0, "Zero"}, {1, "1.0"}, {5, "Five"}, {2, "2.0"}, {4, "4.0"}};
  FinalCanvas(c, rec);
  EXPECT_EQ(Of(y), (Bounds{0, 5}));
  EXPECT_EQ(Of(y2), (Bounds{0, 0}));
  // The caller's tick list keeps its order.
  EXPECT_EQ(c.YAxis.Ticks.front().Label, "3.0");
}

TEST(ChartRanges, CountOnlyVisibleSeriesAndTheirOwnAxis) {
  auto x = std::make_shared<ContinuousRange>();
  auto y = std::make_shared<ContinuousRange>();
  Chart c{.XAxis = {.Range = x},
          .YAxis = {.Range = y},
          .Series = {Line({0, 1}, {2, 3}),
                     // Hidden: counts for nothing.
                     Line({-100, 100}, {-100, 100}, YAxisTypePrimary, {.StrokeWidth = 2}),
                     // Shown with a style: counts.
                     Line({0, 2}, {2, 4}, YAxisTypePrimary, {.Show = true, .StrokeWidth = 2}),
                     // An axis that does not exist widens x only.
                     Line({-10, 20}, {-1000, 1000}, static_cast<YAxisType>(2))}};
  RecordingProvider rec;
  FinalCanvas(c, rec);
  // The bounds come from the series on the axis numbered 2. The hidden series would have given
  // -100 to 100.
  EXPECT_EQ(Of(x), (Bounds{-10, 20}));
  // The union of 2 to 3 and 2 to 4. Neither the hidden values of 100 nor the values of 1000 on the
  // unknown axis are in it.
  EXPECT_EQ(Of(y), (Bounds{2, 4}));
}

// Offers both its points and bands: fitting reads the bands.
struct Banded {
  std::string GetName() const { return ""; }
  Style GetStyle() const { return {}; }
  YAxisType GetYAxis() const { return YAxisTypePrimary; }
  std::int64_t Len() const { return 2; }
  // The single values are all 1. Fitting these would give a span of zero, and the render would
  // fail.
  std::pair<double, double> GetValue(std::int64_t i) const { return {double(i), 1}; }
  std::tuple<double, double, double> GetBoundedValue(std::int64_t i) const {
    // The pairs are (-3, 7) and (2, 1). In the second the first bound is the larger one, so
    // fitting can't take it for granted which of the two is the minimum.
    return {double(i), i == 0 ? -3.0 : 2.0, i == 0 ? 7.0 : 1.0};
  }
  void Render(Renderer&, const Box&, const Range&, const Range&, const Style&) {}
};

TEST(ChartRanges, ReadBothBoundsOfABandedSeries) {
  auto y = std::make_shared<ContinuousRange>();
  Chart c{.YAxis = {.Range = y}, .Series = {Banded{}}};
  RecordingProvider rec;
  FinalCanvas(c, rec);
  EXPECT_EQ(Of(y), (Bounds{-3, 7}));
}

TEST(ChartRanges, FitAZeroCallerRangeOnceButTheirOwnOnEveryRender) {
  // Held by shared_ptr so that the values can be changed between renders while both charts keep
  // using the same series.
  auto data = std::make_shared<ContinuousSeries>(Line({0, 10}, {0, 10}));
  auto kept = std::make_shared<ContinuousRange>();
  // The probe notes the y range it is drawn with. Its one point at (0, 0) lies inside the data, so
  // it doesn't change the fit.
  auto probe = std::make_shared<Probe>(Probe{.Points = {{0, 0}}});
  Chart c{.YAxis = {.Range = kept}, .Series = {data}};
  Chart own{.Series = {data, probe}};
  RecordingProvider rec;
  FinalCanvas(c, rec);
  FinalCanvas(own, rec);
  // After the first render the caller's range holds 0 to 10. It is no longer zero, so later
  // renders take it as given.
  EXPECT_EQ(Of(kept), (Bounds{0, 10}));
  EXPECT_EQ(probe->drawn.back().yMax, 10);

  // The data now reaches 100. The chart holding the caller's range still shows 0 to 10, while the
  // one without a range is fitted afresh and follows the data.
  data->YValues = {0, 100};
  FinalCanvas(c, rec);
  FinalCanvas(own, rec);
  EXPECT_EQ(Of(kept), (Bounds{0, 10}));
  EXPECT_EQ(probe->drawn.back().yMax, 100);
}

// What a render gave: the image, the error's message or the exception's.
std::string Outcome(const Chart& c, std::ostream& out) {
  try {
    // The stream belongs to the caller, who can then check how much was written for each outcome.
    auto done = c.Render(SVG, out);
    // The three outcomes get different prefixes, so a returned error can't be mistaken for an
    // exception with the same text.
    return done ? "image" : "error: " + done.error().message();
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  }
}

TEST(ChartRender, AFailedRenderLeavesTheCallersRangesAsItFoundThem) {
  using Ptr = std::shared_ptr<ContinuousRange>;
  // Holds the state of the range before the render and a function that builds a chart around that
  // very range. The outcome is either a bare error message or a text starting with "threw: ".
  struct Case {
    const char* name;
    ContinuousRange range;
    std::function<Chart(const Ptr&)> make;
    const char* outcome;
  };
  const Case cases[] = {
      // The failed check came after the 0 px canvas had made the range zero (unset).
      {"a canvas 0 px high",
       {.Min = 0, .Max = 0, .Domain = 100},
       [](const Ptr& r) {
         // The padding of 5 at top and bottom uses up all 10 pixels of height. The starting domain
         // of 100 is there so that a domain left changed would be noticed.
         return Chart{.Height = 10, .YAxis = {.Range = r}, .Series = {Line({1, 2}, {1, 2})}};
       },
       kYError},
      {"a canvas 0 px wide, then no formatter",
       {.Min = 0, .Max = 0, .Domain = 100},
       [](const Ptr& r) {
         return Chart{.Width = 10,
                      .XAxis = {.Style = {.Show = true}, .Range = r},
                      .Series = {Probe{.Points = {{1, 1}, {2, 2}}}}};
       },
       kXError},
      // Fitted and given a domain before the exception.
      {"no formatter after fitting",
       {},
       [](const Ptr& r) {
         // The points fit y to 1 to 2 before the shown axis turns out to have no formatter. The
         // range has to be unset again afterwards, its domain included.
         return Chart{.YAxis = {.Style = {.Show = true}, .Range = r},
                      .Series = {Probe{.Points = {{1, 1}, {2, 2}}}}};
       },
       "threw: vf is nil; did you remember to set a default value formatter?"},
      // Explicit ticks set the bounds of a range that is not zero.
      {"ticks over the caller's range, then an unusable y range",
       {.Min = 2, .Max = 3},
       [](const Ptr& r) {
         // The ticks turn the x range from 2 to 3 into 0 to 10, and then the equal y values fail
         // the check. The range has to return to 2 to 3.
         return Chart{.XAxis = {.Range = r, .Ticks = {{0, "0"}, {10, "10"}}},
                      .Series = {Line({1, 2}, {3, 3})}};
       },
       kYError},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto range = std::make_shared<ContinuousRange>(tc.range);
    Chart c = tc.make(range);
    // Repeating the render catches a range that was left changed. A fitted range would count as
    // given the next time and could lead to another outcome.
    for (int i = 0; i < 3; ++i) {
      std::ostringstream out;
      std::string outcome = Outcome(c, out);
      // Two forms are accepted because the table lists errors without the "error: " prefix that
      // Outcome adds, but exceptions with theirs.
      EXPECT_TRUE(outcome == tc.outcome || outcome == std::string("error: ") + tc.outcome)
          << "render " << i << ": " << outcome;
      EXPECT_TRUE(out.str().empty());
      // Compares the whole range, so the domain is checked along with the bounds.
      EXPECT_EQ(*range, tc.range) << "render " << i << ": " << range->String();
    }
  }

  // A stream that fails: the range fitted for the image is put back as well.
  auto zero = std::make_shared<ContinuousRange>();
  Chart c{.YAxis = {.Range = zero}, .Series = {Line({1, 2}, {1, 2})}};
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  // Here the failure comes at the very end, after fitting, layout and drawing are done, and the
  // range is still put back.
  EXPECT_EQ(Outcome(c, broken), "error: svg: writing the document failed");
  EXPECT_EQ(*zero, ContinuousRange{});
  // The same render into a working stream keeps what it fitted.
  std::ostringstream out;
  EXPECT_EQ(Outcome(c, out), "image");
  // Only success keeps the fitted values: the y data 1 to 2, and a pixel length above zero.
  EXPECT_EQ(Of(zero), (Bounds{1, 2}));
  EXPECT_GT(zero->Domain, 0);

  // A time range gets its own bounds and domain back.
  auto hours = std::make_shared<MarketHoursRange>(MarketHoursRange{
      .Min = Float64ToTime(1.7e18), .Max = Float64ToTime(1.7e18 + 3600e9), .Domain = 7});
  // A snapshot in text form. The domain gets a check of its own below.
  std::string before = hours->String();
  // The equal y values make the render fail, while the range being watched is the one on the x
  // axis.
  Chart timed{.XAxis = {.Range = hours}, .Series = {Line({1.7e18, 1.7e18 + 1e12}, {3, 3})}};
  EXPECT_EQ(Outcome(timed, out), std::string("error: ") + kYError);
  EXPECT_EQ(hours->String(), before);
  EXPECT_EQ(hours->Domain, 7);
}

// The chart box and the final canvas of c rendered as SVG.
std::pair<Box, Box> BoxAndCanvas(Chart c) {
  Seen seen;
  c.Elements.push_back(seen.Element());
  // A shown element makes this render end to end as SVG, with that renderer's own text
  // measurements and not the recorder's fixed ones.
  std::string svg = RenderSVG(c);
  EXPECT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 100);
  return {c.Box(), seen.boxes.empty() ? Box{} : seen.boxes.back()};
}

TEST(ChartLayout, TheCanvasStaysInsideTheChartBoxWhateverTheLabelsMeasure) {
  // At ten thousand characters the label is far wider than any of these images, so making full
  // room for it would turn the canvas inside out.
  const std::string longLabel(10000, 'x');
  const std::vector<std::pair<const char*, Chart>> cases{
      {"y values of +-1e307", Chart{.Width = 640,
                                    .YAxis = {.Style = {.Show = true}},
                                    .Series = {Line({0, 1}, {-1e307, 1e307})}}},
      {"a long x label",
       Chart{.Width = 800,
             .XAxis = {.Style = {.Show = true}, .Ticks = {{0, "0"}, {1, longLabel}}},
             .Series = {Line({0, 1}, {0, 1})}}},
      {"a long label on each axis",
       Chart{.Width = 800,
             .XAxis = {.Style = {.Show = true}, .Ticks = {{0, longLabel}, {1, "1"}}},
             .YAxis = {.Style = {.Show = true}, .Ticks = {{0, "0"}, {1, longLabel}}},
             .YAxisSecondary = {.Style = {.Show = true}, .Ticks = {{0, longLabel}, {1, "1"}}},
             .Series = {Line({0, 1}, {0, 1}), Line({0, 1}, {0, 1}, YAxisTypeSecondary)}}},
      {"a long secondary label",
       Chart{.YAxisSecondary = {.Style = {.Show = true}, .Ticks = {{0, "0"}, {1, longLabel}}},
             .Series = {Line({0, 1}, {0, 1}), Line({0, 1}, {0, 1}, YAxisTypeSecondary)}}},
      {"labels taller than the image", Chart{.Height = 60,
                                             .YAxis = {.Style = {.Show = true, .FontSize = 200}},
                                             .Series = {Line({0, 1}, {0, 1})}}},
      {"a callout wider than the image",
       Chart{.Width = 300,
             .Series = {Line({0, 1}, {0, 1}),
                        AnnotationSeries{
                            .Annotations = {{.Label = longLabel, .XValue = 0, .YValue = 1}}}}}},
  };
  for (const auto& [name, chart] : cases) {
    SCOPED_TRACE(name);
    auto [box, canvas] = BoxAndCanvas(chart);
    // At least a pixel each way, from left to right and from top to bottom.
    EXPECT_TRUE(box.Left <= canvas.Left && canvas.Left < canvas.Right && canvas.Right <= box.Right)
        << canvas.String();
    // The strict comparison in the middle is what demands a height of at least one pixel; the
    // outer ones allow the canvas to touch the chart box.
    EXPECT_TRUE(box.Top <= canvas.Top && canvas.Top < canvas.Bottom && canvas.Bottom <= box.Bottom)
        << canvas.String();
  }
}

TEST(ChartLayout, TwoAxisPassesMakeRoomForTheLabels) {
  // Recording renderers measure 10 by 10 pixels per character, so each step can be followed by
  // hand; the chart box is {5, 5, 195, 95}.
  RecordingProvider rec;
  // What sticks out of the chart box is taken off the same side. Left and top labels reach 0, so 5
  // + 5 = 10. On the right 235 is 40 beyond 195, which gives 155, and at the bottom 115 is 20
  // beyond 95, which gives 75.
  Chart c{.Width = 200,
          .Height = 100,
          .XAxis = {.Style = {.Show = true}, .Ticks = {{0, "0"}, {10, "10"}}},
          .YAxis = {.Style = {.Show = true}, .Ticks = {{0, "a"}, {4, "bbb"}}},
          .Series = {Line({0, 10}, {0, 4})}};
  // First pass against the chart box: the x labels reach 0..205 and down to 115; the y labels
  // 195..235 and 0..100. Second pass against {10, 10, 155, 75}: everything fits.
  EXPECT_EQ(FinalCanvas(c, rec), (Box{10, 10, 155, 75}));
  // Measuring paints nothing: the only painting before the canvas is the background.
  auto canvas = std::find(rec.calls.begin(), rec.calls.end(), "MoveTo(10,10)");
  // Drawing the canvas starts by moving to its top left corner, so this call marks the end of the
  // measuring. If it were not found, the loop would run over the whole log and count the real
  // drawing as well.
  ASSERT_NE(canvas, rec.calls.end());
  int painted = 0;
  for (auto it = rec.calls.begin(); it != canvas; ++it) {
    // Calls without arguments are matched in full and those with arguments by their beginning.
    if (*it == "Stroke()" || *it == "Fill()" || *it == "FillStroke()" || it->starts_with("Text(") ||
        it->starts_with("Circle(")) {
      ++painted;
    }
  }
  EXPECT_EQ(painted, 1);

  // The secondary axis measures left of the canvas whatever AxisType the caller gave it.
  Chart alt{.Width = 200,
            .Height = 100,
            .YAxisSecondary = {.Style = {.Show = true},
                               .AxisType = YAxisTypePrimary,
                               .Ticks = {{0, "cc"}, {2, "dddd"}}},
            .Series = {Line({0, 10}, {0, 4}), Line({0, 10}, {0, 2}, YAxisTypeSecondary)}};
  // The label of four characters is 40 wide and stands 10 away from the axis, so it reaches 5 - 50
  // = -45 and the left edge moves from 5 to 55. Half a label height at each end moves top and
  // bottom in by 5, to 10 and 90. The right edge stays at 195.
  EXPECT_EQ(FinalCanvas(alt, rec), (Box{10, 55, 195, 90}));
  EXPECT_EQ(alt.YAxisSecondary.AxisType, YAxisTypePrimary);
}

// The text bodies drawn, in drawing order.
std::vector<std::string> DrawnTexts(const RecordingProvider& rec) {
  // Holds what was drawn and not what was only measured, so each label appears once although
  // layout measures it in several passes.
  std::vector<std::string> out;
  for (const fixtures::DrawnText& t : rec.Shapes().texts) out.push_back(t.text);
  return out;
}

TEST(ChartLayout, TheSecondAxisPassGeneratesTicksForTheShrunkCanvas) {
  // Labels "0.00" to "10.00" are 40 or 50 wide and 10 high: x ticks need 60 pixels, y ticks 30.
  // First pass on {5, 5, 395, 95}: floor((390 - 120) / 60) = 4 x steps, floor((90 - 60) / 30) =
  // 1 y step. The labels reach left to -15, right to 445 and down to 115: the canvas becomes
  // {10, 25, 345, 75}. Second pass: floor((320 - 120) / 60) = 3 x steps of 10/3 (offsets rounded
  // up to 0.01), no y step; everything then fits.
  RecordingProvider rec;
  Chart c{.Width = 400,
          .Height = 100,
          .XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}},
          .Series = {Line({0, 10}, {0, 4})}};
  // From {5, 5, 395, 95} the left edge moves by 20 to 25, the right by 50 to 345, the bottom by 20
  // to 75 and the top by 5 to 10.
  EXPECT_EQ(FinalCanvas(c, rec), (Box{10, 25, 345, 75}));
  // The x labels are drawn before the y labels. 10/3 = 3.333 is rounded up to 3.34 and 20/3 =
  // 6.667 to 6.67. The y axis has room for its two ends only.
  EXPECT_EQ(DrawnTexts(rec),
            (std::vector<std::string>{"0.00", "3.34", "6.67", "10.00", "0.00", "4.00"}));
}

TEST(ChartLayout, TicksAreGeneratedAgainAfterTheAnnotationsShrinkTheCanvas) {
  // The axis passes leave {5, 25, 370, 75} with x ticks 0, 3.34, 6.67, 10 (as above, without the
  // y axis). The callout at x = 10 starts at 370 and is 100 + 21 wide: the right edge moves in
  // by 491 - 395 = 96 to 274. Over 249 pixels: floor((249 - 120) / 60) = 2 steps.
  RecordingProvider rec;
  Chart c{.Width = 400,
          .Height = 100,
          .XAxis = {.Style = {.Show = true}},
          .Series = {Line({0, 10}, {0, 4}),
                     AnnotationSeries{
                         .Annotations = {{.Label = "abcdefghij", .XValue = 10, .YValue = 2}}}}};
  // Only the right edge differs from what the axis passes left, as the callout stays inside the
  // canvas on the other three sides.
  EXPECT_EQ(FinalCanvas(c, rec), (Box{5, 25, 274, 75}));
  // Two steps over 0 to 10 are 5 each, so the ticks 3.34 and 6.67 from the wider canvas are gone.
  // The callout comes last because the series are drawn after the axis.
  EXPECT_EQ(DrawnTexts(rec), (std::vector<std::string>{"0.00", "5.00", "10.00", "abcdefghij"}));
}

TEST(ChartLayout, AnAnnotationOnNoAxisMeasuresAsTheZeroBox) {
  // Its zero box joins the union at (0, 0): the top and left move in by the padding.
  RecordingProvider rec;
  Chart c{.Width = 200,
          .Height = 100,
          .XAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
          .YAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
          .Series = {Line({0, 10}, {0, 10}),
                     AnnotationSeries{.YAxis = static_cast<YAxisType>(2),
                                      .Annotations = {{.Label = "ab", .XValue = 5, .YValue = 5}}}}};
  // The distance from the chart box to (0, 0) is 5 at the top and 5 at the left, so both edges go
  // to 5 + 5 = 10. Right and bottom are not exceeded and stay.
  EXPECT_EQ(FinalCanvas(c, rec), (Box{10, 10, 195, 95}));
}

TEST(ChartRender, HiddenSeriesStillLendTheirFormatters) {
  // The probe offers no formatters; the hidden line's float formatter labels the x axis.
  RecordingProvider rec;
  Chart c{.Width = 200,
          .Height = 100,
          .XAxis = {.Style = {.Show = true}},
          .Series = {Line({0, 1}, {0, 1}, YAxisTypePrimary, {.StrokeWidth = 2}),
                     std::make_shared<Probe>(Probe{.Points = {{0, 0}, {10, 4}}})}};
  FinalCanvas(c, rec);
  // The range 0 to 10 comes from the probe, since the hidden line with its 0 to 1 is not counted.
  // Over 190 pixels there is room for floor((190 - 120) / 60) = 1 step, which leaves just the two
  // ends.
  EXPECT_EQ(DrawnTexts(rec), (std::vector<std::string>{"0.00", "10.00"}));
}

TEST(ChartLayout, NoAxisOutlinesReachTheImage) {
  Chart c{.XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}},
          .YAxisSecondary = {.Style = {.Show = true}},
          .Series = {Line({0, 10}, {0, 4}), Line({0, 10}, {0, 2}, YAxisTypeSecondary)}};
  std::string svg = RenderSVG(c);
  ASSERT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 200);
  // A red or blue outline of 2 pixels around a measured axis box would show up in the document as
  // one of these style texts.
  EXPECT_EQ(svg.find("stroke-width:2;stroke:rgba(217,0,116,1.0)"), std::string::npos);
  EXPECT_EQ(svg.find("stroke-width:2;stroke:rgba(0,116,217,1.0)"), std::string::npos);
}

TEST(ChartLayout, AnnotationsMakeRoomForTheirCallouts) {
  // Fixed ranges of 0 to 10 put the point (10, 10) exactly on the top right corner of the canvas,
  // so the callout sticks out by a known amount.
  auto chartWith = [](Series annotations) {
    return Chart{.Width = 200,
                 .Height = 100,
                 .XAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
                 .YAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
                 .Series = {Line({0, 10}, {0, 10}), annotations}};
  };
  // The callout is 2 * 10 + 21 = 41 wide and half of its height is above the corner. The top
  // therefore moves from 5 to 15 and the right edge from 195 to 154.
  RecordingProvider rec;
  // The callout for "ab" at the top right corner (195, 5) spans -5..15 and 195..236.
  EXPECT_EQ(
      FinalCanvas(
          chartWith(AnnotationSeries{.Annotations = {{.Label = "ab", .XValue = 10, .YValue = 10}}}),
          rec),
      (Box{15, 5, 154, 95}));
  // A series without annotations has nothing to measure and leaves the canvas alone. This differs
  // from an annotation on an unknown axis, which counts as a box at (0, 0).
  EXPECT_EQ(FinalCanvas(chartWith(AnnotationSeries{}), rec), (Box{5, 5, 195, 95}));
  // Hidden: a style set without Show.
  EXPECT_EQ(FinalCanvas(chartWith(AnnotationSeries{
                            .Style = {.StrokeWidth = 3},
                            .Annotations = {{.Label = "ab", .XValue = 10, .YValue = 10}}}),
                        rec),
            (Box{5, 5, 195, 95}));
}

TEST(ChartRender, GivesEachElementTheFinalCanvasAndTheChartsFont) {
  Seen seen;
  Chart c{.Width = 200,
          .Height = 100,
          .XAxis = {.Style = {.Show = true}, .Ticks = {{0, "0"}, {10, "10"}}},
          .YAxis = {.Style = {.Show = true}, .Ticks = {{0, "a"}, {4, "bbb"}}},
          .Series = {Line({0, 10}, {0, 4})},
          .Elements = {seen.Element(), seen.Element()}};
  RecordingProvider rec;
  std::ostringstream sink;
  ASSERT_TRUE(c.Render(rec.Provider(), sink));
  // Both elements write into the same Seen, so the two entries come from one render, in the order
  // of the list.
  ASSERT_EQ(seen.boxes.size(), 2u);
  EXPECT_EQ(seen.boxes[0], (Box{10, 10, 155, 75}));
  EXPECT_EQ(seen.boxes[1], (Box{10, 10, 155, 75}));
  // The text form covers the style as a whole, and the next check adds that the font is the very
  // same object.
  EXPECT_EQ(seen.defaults[0].String(), Style{.Font = DefaultFont()}.String());
  EXPECT_EQ(seen.defaults[0].Font, DefaultFont());
  // The default font is recorded on the render's copy only.
  EXPECT_EQ(c.defaultFont, nullptr);
  EXPECT_EQ(c.GetFont(), nullptr);
  // Elements come last, just before Save.
  EXPECT_EQ(rec.calls.back(), "Save()");

  Seen custom;
  FontPtr other = SecondFont();
  ASSERT_NE(other, DefaultFont());
  // A font set on the chart has to reach the elements in place of the default one, so the test
  // needs a second font object to tell them apart.
  Chart withFont{.Font = other, .Series = {Line({0, 1}, {0, 1})}, .Elements = {custom.Element()}};
  ASSERT_TRUE(withFont.Render(rec.Provider(), sink));
  EXPECT_EQ(custom.defaults[0].Font, other);
}

TEST(ChartRender, CentresTheTitleOnTheImage) {
  // Renders the chart and cuts the calls that concern the title out of the log. The result is
  // empty if the title was not drawn.
  auto titleCalls = [](Chart c) {
    c.Series = {Line({0, 1}, {0, 1})};
    RecordingProvider rec;
    std::ostringstream sink;
    EXPECT_TRUE(c.Render(rec.Provider(), sink));
    std::vector<std::string> calls = rec.calls;
    auto text = std::find(calls.begin(), calls.end(), "MeasureText(Hello!)");
    if (text == calls.end()) return std::vector<std::string>{};
    // Takes the three calls before the measuring, the measuring itself and the one after it: font,
    // colour, size, measure, draw. This fixes their order too, as the size has to be set before
    // the text is measured.
    return std::vector<std::string>(text - 3, text + 2);
  };
  // "Hello!" measures 60 by 10: x = 512 - 30, the baseline 10 + 10 from the top.
  EXPECT_EQ(
      titleCalls(Chart{.Title = "Hello!", .TitleStyle = StyleShow()}),
      (std::vector<std::string>{"SetFont(Roboto Medium)", "SetFontColor(rgba(51,51,51,1.0))",
                                "SetFontSize(18)", "MeasureText(Hello!)", "Text(Hello!,482,20)"}));
  // Half of 301 is 150 in whole pixels, less half the text width of 60 gives 120. The top padding
  // of 30 replaces the default 10, so the baseline is at 30 + 10 = 40.
  EXPECT_EQ(
      titleCalls(Chart{.Title = "Hello!",
                       .TitleStyle = {.Show = true,
                                      .Padding = {.Top = 30},
                                      .FontSize = 24,
                                      .FontColor = kOpaqueBlack},
                       .Width = 301}),
      (std::vector<std::string>{"SetFont(Roboto Medium)", "SetFontColor(rgba(0,0,0,1.0))",
                                "SetFontSize(24)", "MeasureText(Hello!)", "Text(Hello!,120,40)"}));
  // Centred on the image, not on the chart box inside the padding.
  EXPECT_EQ(titleCalls(Chart{.Title = "Hello!",
                             .TitleStyle = StyleShow(),
                             .Background = {.Padding = {.Left = 300}}})
                .back(),
            "Text(Hello!,482,20)");
  // A title needs Show to be set. An empty title style hides it, whereas an empty series style
  // leaves a series visible.
  EXPECT_TRUE(titleCalls(Chart{.Title = "Hello!"}).empty());
  // An empty title is not drawn even when shown.
  RecordingProvider rec;
  Chart untitled{.TitleStyle = StyleShow(), .Series = {Line({0, 1}, {0, 1})}};
  std::ostringstream sink;
  ASSERT_TRUE(untitled.Render(rec.Provider(), sink));
  // 18 is the default font size of a title, as the first case above shows, so its absence from the
  // log means that no title was prepared.
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "SetFontSize(18)"), 0);
}

TEST(ChartRender, DrawsVisibleSeriesAgainstTheirOwnAxis) {
  auto primary = std::make_shared<Probe>(Probe{.Points = {{0, 0}, {1, 10}}});
  // Its value of 50 would widen the y range if a hidden series were counted.
  auto hidden = std::make_shared<Probe>(
      Probe{.Style = {.StrokeColor = kOpaqueBlack}, .Points = {{0, 0}, {1, 50}}});
  auto shown = std::make_shared<Probe>(
      Probe{.Style = {.Show = true, .StrokeColor = kOpaqueBlack}, .Points = {{0, 0}}});
  auto secondary =
      std::make_shared<Probe>(Probe{.YAxis = YAxisTypeSecondary, .Points = {{0, 100}, {1, 200}}});
  // Uses an axis that doesn't exist. It widens x to -5 but has no y range to be drawn against.
  auto elsewhere =
      std::make_shared<Probe>(Probe{.YAxis = static_cast<YAxisType>(5), .Points = {{-5, 0}}});
  Chart c{.Series = {primary, hidden, shown, secondary, elsewhere}};
  RecordingProvider rec;
  Box canvas = FinalCanvas(c, rec);
  // Drawn exactly once, so layout must not call the drawing of a series while it measures.
  ASSERT_EQ(primary->drawn.size(), 1u);
  EXPECT_EQ(primary->drawn[0].canvas, canvas);
  // The maximum is 10 and not 50 or 200, so neither the hidden series nor the secondary one has
  // touched the primary range.
  EXPECT_EQ(primary->drawn[0].yMax, 10);
  EXPECT_EQ(primary->drawn[0].defaults.StrokeColor, GetDefaultColor(0));
  EXPECT_EQ(primary->drawn[0].defaults.Font, DefaultFont());
  EXPECT_TRUE(hidden->drawn.empty());
  ASSERT_EQ(shown->drawn.size(), 1u);
  // Colours go by position in the list, counting hidden series: this one is third and gets colour
  // 2. The default is passed as it is, and the black that the series asks for is not mixed in by
  // the chart.
  EXPECT_EQ(shown->drawn[0].defaults.StrokeColor, GetDefaultColor(2));
  ASSERT_EQ(secondary->drawn.size(), 1u);
  // The secondary series is handed its own range, 100 to 200, in place of the primary one.
  EXPECT_EQ(secondary->drawn[0].yMin, 100);
  EXPECT_EQ(secondary->drawn[0].yMax, 200);
  EXPECT_EQ(secondary->drawn[0].defaults.StrokeColor, GetDefaultColor(3));
  EXPECT_TRUE(elsewhere->drawn.empty());
}

TEST(ChartRender, BadInputGivesAnErrorOrAWellFormedImage) {
  // Builds 3000 named series, so the legend that the loop below adds gets as many entries.
  auto many = [] {
    Chart c{.XAxis = {.Style = {.Show = true}}, .YAxis = {.Style = {.Show = true}}};
    for (int i = 0; i < 3000; ++i) {
      c.Series.push_back(ContinuousSeries{.Name = "s" + std::to_string(i),
                                          .XValues = {0, 1, 2},
                                          .YValues = {double(i), double(i % 7), 1}});
    }
    return c;
  };
  // Turns on a title, both axes, their names and the x grid lines, so that each case passes
  // through as much drawing code as possible. The fields are set one at a time, which keeps the
  // ranges and ticks a case has chosen. The default title holds characters that have to be escaped
  // in XML.
  auto axes = [](Chart c) {
    c.Title = c.Title.empty() ? "title <&>" : c.Title;
    c.TitleStyle = StyleShow();
    c.XAxis.Style = {.Show = true};
    c.XAxis.Name = "x";
    c.XAxis.NameStyle = StyleShow();
    c.XAxis.GridMajorStyle = StyleShow();
    c.YAxis.Style = {.Show = true};
    c.YAxis.Name = "y";
    c.YAxis.NameStyle = StyleShow();
    return c;
  };
  // want: the error's message, "" for an image, nullptr where either is accepted.
  struct Case {
    const char* name;
    std::function<Chart()> make;
    const char* want;
  };
  const Case cases[] = {
      {"reversed caller ranges",
       [&] {
         // The spans are negative, 0 - 10 = -10 in both cases, but finite and not zero, so
         // reversed axes are drawn and not refused.
         return axes(Chart{.XAxis = {.Range = ContinuousRange{.Min = 10, .Max = 0}},
                           .YAxis = {.Range = ContinuousRange{.Min = 5, .Max = -5}},
                           .Series = {Line({0, 5, 10}, {-5, 0, 5})}});
       },
       ""},
      {"zero caller ranges",
       [&] {
         // A range with both bounds at zero counts as unset. It is fitted to the data here and
         // gives no error for its span of zero.
         return axes(Chart{.XAxis = {.Range = ContinuousRange{}},
                           .YAxis = {.Range = ContinuousRange{}},
                           .Series = {Line({0, 5, 10}, {-5, 0, 5})}});
       },
       ""},
      {"NaN and infinite points in set ranges",
       [&] {
         // The ranges are given, so the bad points don't spoil any fit. They reach the drawing,
         // which has to cope with coordinates that are not finite.
         return axes(Chart{.XAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
                           .YAxis = {.Range = ContinuousRange{.Min = 0, .Max = 10}},
                           .Series = {Line({kNaN, kInf, -kInf, 5}, {kInf, kNaN, 3, -kInf})}});
       },
       ""},
      {"enormous values",
       [&] {
         // These spans are as large as possible without trouble: 2e307 still fits into a double,
         // unlike the 2e308 that is refused above.
         return axes(Chart{.Series = {Line({-1e300, 1e300}, {-1e307, 1e307})}});
       },
       ""},
      {"tiny span",
       [&] {
         // Both spans are tiny but not zero. 1 + 1e-15 is a different double from 1, since the
         // spacing there is about 2.2e-16.
         return axes(Chart{.Series = {Line({0, 1e-300}, {1, 1 + 1e-15})}});
       },
       ""},
      {"thousands of series", many, ""},
      {"one pixel",
       [&] {
         return axes(Chart{.Width = 1, .Height = 1, .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"padding larger than the image",
       [&] {
         // The left edge would be at 50 and the right at 20 - 50 = -30, so the box is inside out
         // and there is no room for a canvas.
         return axes(Chart{.Width = 20,
                           .Height = 20,
                           .Background = {.Padding = {50, 50, 50, 50}},
                           .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"negative padding",
       [&] {
         return axes(Chart{.Background = {.Padding = {-1000, -1000, -1000, -1000}},
                           .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"enormous padding",
       [&] {
         // Adding anything positive to this value overflows a 64-bit integer, so box arithmetic
         // has to work at the limits of its type.
         constexpr std::int64_t kBig = std::numeric_limits<std::int64_t>::max();
         return axes(Chart{.TitleStyle = {.Padding = {kBig, kBig, kBig, kBig}},
                           .Background = {.Padding = {kBig, kBig, kBig, kBig}},
                           .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"most negative padding",
       [&] {
         // The other limit is a case of its own, because the most negative integer has no positive
         // counterpart and can't simply be negated.
         constexpr std::int64_t kSmall = std::numeric_limits<std::int64_t>::min();
         return axes(Chart{.TitleStyle = {.Padding = {kSmall, kSmall, kSmall, kSmall}},
                           .Background = {.Padding = {kSmall, kSmall, kSmall, kSmall}},
                           .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"NaN resolution",
       [&] {
         // NaN counts as a set resolution, so it is not replaced by the default and goes on to the
         // text sizes.
         return axes(Chart{.DPI = kNaN, .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"negative resolution",
       [&] {
         return axes(Chart{.DPI = -50, .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"enormous resolution",
       [&] {
         return axes(Chart{.DPI = 1e300, .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"infinite resolution",
       [&] {
         return axes(Chart{.DPI = kInf, .Series = {Line({0, 1}, {0, 1})}});
       },
       ""},
      {"NaN ticks",
       [&] {
         // Comparisons with NaN are false, so whether it ends up in the bounds depends on how the
         // minimum and maximum are compared. The case therefore accepts an image or an error.
         return axes(Chart{.XAxis = {.Ticks = {{kNaN, "n"}, {1, "1"}, {2, "2"}}},
                           .Series = {Line({0, 1}, {0, 1})}});
       },
       nullptr},
      {"unlabelled and odd text",
       [&] {
         // The title mixes bytes that are not valid UTF-8, markup, an entity that has to stay
         // plain text, and a control character that XML 1.0 doesn't allow. The series name puts
         // quotes and angle brackets into the legend.
         return axes(
             Chart{.Title = "\xff\xfe <b>&amp;</b> \x01",
                   .Series = {ContinuousSeries{
                       .Name = "\"quoted\" <name>", .XValues = {0, 1}, .YValues = {0, 1}}}});
       },
       ""},
      {"unequal lists",
       [&] {
         // Four x values give a usable x range. The y list has only two, and that is reported as
         // an unusable y range.
         return axes(Chart{.Series = {Line({0, 1, 2, 3}, {0, 1})}});
       },
       kYError},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Chart c = tc.make();
    // The legend is added here and not in make, because the chart returned from there would be a
    // different object from the one the legend points at.
    c.Elements.push_back(Legend(c));
    // The legend points at c, which stays where it is for the render.
    std::string svg = RenderSVG(c);
    // A text asks for exactly that error. Where both outcomes are accepted an error still has to
    // be the one about x, and in the remaining cases the result has to be a well-formed image.
    if (tc.want != nullptr && *tc.want != '\0') {
      EXPECT_EQ(svg, std::string("error: ") + tc.want);
    } else if (tc.want == nullptr && svg.starts_with("error: ")) {
      EXPECT_EQ(svg, std::string("error: ") + kXError);
    } else {
      EXPECT_TRUE(svg.starts_with("<svg")) << svg.substr(0, 100);
      EXPECT_EQ(fixtures::XmlProblems(svg), "");
    }
  }
}

TEST(ChartRender, ASeriesOfDaysRendersWithDateLabels) {
  std::vector<Time> days;
  std::vector<double> values;
  Time start = Float64ToTime(1.7e18);
  for (int i = 0; i < 3; ++i) {
    // The times ascend: three days, two days and one day before the start. The sum is done on
    // nanoseconds held in a double and then turned back into a time.
    days.push_back(Float64ToTime(TimeToFloat64(start) - (3 - i) * 86400e9));
    values.push_back(i + 1);
  }
  Chart c{.Title = "Hello!",
          .TitleStyle = StyleShow(),
          .XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}, .Range = ContinuousRange{.Min = 0, .Max = 4}},
          .Series = {TimeSeries{.Name = "goog", .XValues = days, .YValues = values}}};
  std::string svg = RenderSVG(c);
  ASSERT_EQ(fixtures::XmlProblems(svg), "") << svg.substr(0, 200);
  EXPECT_NE(svg.find(">Hello!</text>"), std::string::npos);
  // The x labels are dates, the y labels the float formatter's.
  EXPECT_NE(svg.find(">" + TimeValueFormatter(std::any(days.front())) + "</text>"),
            std::string::npos);
  // 4 is the upper end of the given y range and not one of the values 1 to 3, so this label shows
  // that the caller's range was used.
  EXPECT_NE(svg.find(">4.00</text>"), std::string::npos);
}

}  // namespace
}  // namespace chart
