/*
 * Checks how axis ticks are generated, chosen and sorted. The generated count follows from the
 * room and the size of the minimum's label: the label plus 20 pixels is one tick size, two tick
 * sizes are taken off the domain, and the rest is divided into whole steps. The recording renderer
 * supplies label sizes through its measure hook, and its call log, WatchedRange and counting
 * formatters show what the code under test used. GetAxisTicks is tested for its order of
 * preference, SortTicks and TickLess for how they treat NaN.
 */
#include "chart/tick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A range that records which of its operations are used.
struct WatchedRange {
  // Does the real work; the wrapper's methods just log their name first and then forward, through
  // the comma operator. String forwards without logging.
  ContinuousRange inner;
  std::vector<std::string> used{};
  double GetDelta() { return used.push_back("GetDelta"), inner.GetDelta(); }
  std::int64_t GetDomain() { return used.push_back("GetDomain"), inner.GetDomain(); }
  double GetMax() { return used.push_back("GetMax"), inner.GetMax(); }
  double GetMin() { return used.push_back("GetMin"), inner.GetMin(); }
  bool IsZero() { return used.push_back("IsZero"), inner.IsZero(); }
  void SetDomain(std::int64_t d) { used.push_back("SetDomain"), inner.SetDomain(d); }
  void SetMax(double v) { used.push_back("SetMax"), inner.SetMax(v); }
  void SetMin(double v) { used.push_back("SetMin"), inner.SetMin(v); }
  std::string String() { return inner.String(); }
  std::int64_t Translate(double v) { return used.push_back("Translate"), inner.Translate(v); }
};

// A label box of the given width and a fixed height of 11, so horizontal and vertical axes get
// different tick sizes.
Box Wide(std::int64_t width) { return Box{0, 0, width, 11}; }

TEST(GenerateContinuousTicks, SpacesTicksByTheMinimumsLabel) {
  // A label 37 wide gives a tick size of 57: floor((1024 - 114) / 57) = 15 steps, 16 ticks.
  RecordingRenderer r;
  r.measure = [](std::string_view) { return Wide(37); };
  WatchedRange watched{.inner = {10, 100, 1024}};
  Style style{.StrokeColor = {1, 2, 3, 255}, .FontSize = 14};
  // Passed by reference so that the calls are logged in this object, which is inspected below.
  Ticks ticks = GenerateContinuousTicks(r, std::ref(watched), false, style, FloatValueFormatter);
  ASSERT_EQ(ticks.size(), 16u);
  EXPECT_EQ(ticks.front().Value, 10);
  EXPECT_EQ(ticks.front().Label, "10.00");
  EXPECT_EQ(ticks.back().Value, 100);
  EXPECT_EQ(ticks.back().Label, "100.00");
  // Steps of 90 / 15 = 6, each offset rounded up to a multiple of 0.1.
  for (std::size_t i = 1; i + 1 < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i].Value, 10 + 6.0 * i, 1e-9) << i;
    EXPECT_EQ(ticks[i].Label, FloatValueFormatter(ticks[i].Value));
  }
  // Only the minimum's label is measured, after the text options are written.
  RecordingRenderer want;
  style.GetTextOptions().WriteToRenderer(want);
  want.MeasureText("10.00");
  // Comparing the whole log with a hand-made one proves that nothing else was sent to the
  // renderer, in whatever order.
  EXPECT_EQ(r.calls, want.calls);
  EXPECT_EQ(watched.used, (std::vector<std::string>{"GetMin", "GetMax", "GetDomain"}));

  // Vertical: the label's height counts, 11 + 20 = 31, floor(962 / 31) = 31 steps.
  EXPECT_EQ(
      GenerateContinuousTicks(r, ContinuousRange{10, 100, 1024}, true, style, FloatValueFormatter)
          .size(),
      32u);
}

TEST(GenerateContinuousTicks, OffsetsAreRoundedUpToATenthOfTheRangesStep) {
  RecordingRenderer r;
  r.measure = [](std::string_view) { return Wide(0); };  // tick size 20
  // Over 0 to 10 (GetRoundToForDelta 0.1, so a unit of 0.01) in 160 pixels: floor(120 / 20) = 6
  // steps of 10 / 6, each rounded up.
  Ticks ticks =
      GenerateContinuousTicks(r, ContinuousRange{0, 10, 160}, false, Style{}, FloatValueFormatter);
  // The second step is 3.333, rounded up to 3.34. The third being 5.00 and not 5.01 shows that
  // each offset is computed from the start and then rounded, instead of adding up rounded steps.
  std::vector<std::string> labels;
  for (const Tick& t : ticks) labels.push_back(t.Label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"0.00", "1.67", "3.34", "5.00", "6.67", "8.34", "10.00"}));
}

TEST(GenerateContinuousTicks, NoRoomGivesTheMinimumAndTheMaximum) {
  RecordingRenderer r;
  r.measure = [](std::string_view) { return Wide(30); };  // tick size 50
  // With 100 pixels taken off, 149 leaves 49, less than one step, and 199 leaves 99, a single step
  // with nothing between the ends. INT64_MIN checks that taking off the margin does not overflow.
  for (std::int64_t domain :
       {std::int64_t{0}, std::int64_t{-500}, std::int64_t{149}, std::int64_t{199}, INT64_MIN}) {
    Ticks ticks = GenerateContinuousTicks(r, ContinuousRange{1, 2, domain}, false, Style{},
                                          FloatValueFormatter);
    ASSERT_EQ(ticks.size(), 2u) << domain;
    EXPECT_EQ(ticks[0].Value, 1);
    EXPECT_EQ(ticks[1].Value, 2);
  }
  // 200 pixels make two steps: one intermediate tick.
  EXPECT_EQ(
      GenerateContinuousTicks(r, ContinuousRange{1, 2, 200}, false, Style{}, FloatValueFormatter)
          .size(),
      3u);
}

// Without a cap the tick count would grow with the domain and exhaust memory at INT64_MAX. The
// limit is 1024 ticks before the maximum, which is then added as the last one.
TEST(GenerateContinuousTicks, AHugeDomainIsCappedAt1025Ticks) {
  RecordingRenderer r;
  for (std::int64_t domain : {std::int64_t{1'000'000'000}, INT64_MAX}) {
    int calls = 0;
    ValueFormatter counting = [&calls](const std::any& v) {
      ++calls;
      return FloatValueFormatter(v);
    };
    Ticks ticks =
        GenerateContinuousTicks(r, ContinuousRange{0, 1e12, domain}, true, Style{}, counting);
    ASSERT_EQ(ticks.size(), 1025u) << domain;
    // One call more than there are ticks, so the formatter's work is bounded by the cap as well.
    EXPECT_EQ(calls, 1026);
    EXPECT_EQ(ticks.back().Value, 1e12);
    EXPECT_LT(ticks[1023].Value, 1e12);  // the intermediate ticks cover only the first steps
  }
  // Labels 10 high: ticks 30 apart, floor((60060 - 60) / 30) = 2000 steps of 1000, capped at 1024
  // ticks after the first; offsets round up to multiples of 2e6 / 10 / 100 = 1e4.
  Ticks capped = GenerateContinuousTicks(r, ContinuousRange{0, 2e6, 60060}, true, Style{},
                                         FloatValueFormatter);
  ASSERT_EQ(capped.size(), 1025u);
  // Offsets 1000 to 10000 all round up to 1e4, so ticks 1 to 10 share that value and tick 11, at
  // 11000, is the first at 2e4. Tick 1023 has offset 1,023,000, which becomes 1.03e6.
  EXPECT_EQ(capped[1].Value, 1e4);
  EXPECT_EQ(capped[11].Value, 2e4);
  EXPECT_EQ(capped[1023].Value, 1.03e6);
  EXPECT_EQ(capped[1024].Value, 2e6);
}

TEST(GenerateContinuousTicks, DegenerateRangesGiveTheirEnds) {
  RecordingRenderer r;
  // Covers a zero, NaN or infinite span. In the last case both ends are finite, but their
  // difference, 2e308, overflows a double to infinity.
  struct Case {
    double min, max;
  } cases[] = {{5, 5}, {kNaN, 10}, {0, kNaN}, {0, kInf}, {-kInf, kInf}, {-1e308, 1e308}};
  for (const Case& c : cases) {
    Ticks ticks = GenerateContinuousTicks(r, ContinuousRange{c.min, c.max, 1000}, false, Style{},
                                          FloatValueFormatter);
    ASSERT_EQ(ticks.size(), 2u) << c.min << " " << c.max;
    // Labels are compared instead of values because NaN is not equal to itself.
    EXPECT_EQ(ticks[0].Label, FloatValueFormatter(c.min));
    EXPECT_EQ(ticks[1].Label, FloatValueFormatter(c.max));
  }
}

// The same room as for 0 to 10 gives the same six steps, so seven ticks, but with a negative step
// that ends at the minimum's side, 0.
TEST(GenerateContinuousTicks, AReversedRangeStepsDown) {
  RecordingRenderer r;
  r.measure = [](std::string_view) { return Wide(0); };
  Ticks ticks =
      GenerateContinuousTicks(r, ContinuousRange{10, 0, 160}, false, Style{}, FloatValueFormatter);
  ASSERT_EQ(ticks.size(), 7u);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_LT(ticks[i].Value, ticks[i - 1].Value);
  EXPECT_EQ(ticks.back().Value, 0);
}

TEST(GenerateContinuousTicks, ThrowsWithoutAFormatterBeforeTouchingAnything) {
  RecordingRenderer r;
  WatchedRange watched{.inner = {0, 1, 100}};
  try {
    GenerateContinuousTicks(r, std::ref(watched), false, Style{}, ValueFormatter());
    // Reached just when no exception was thrown.
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "vf is nil; did you remember to set a default value formatter?");
  }
  // Both logs are empty, so the formatter is checked before the style is written or the range is
  // read.
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(watched.used.empty());
}

// A range with ticks of its own that keeps the defaults it was given.
struct OwnTicksRange : ContinuousRange {
  // Lets the test see which style the range was handed.
  chart::Style seen{};
  std::vector<Tick> GetTicks(Renderer&, const chart::Style& defaults, const ValueFormatter& vf) {
    seen = defaults;
    return {{GetMin(), vf(GetMin())}, {GetMax(), vf(GetMax())}};
  }
};

// Each stage supplies what the one before lacks, so the test empties the axis's ticks for the
// second and uses a plain range for the third.
TEST(GetAxisTicks, TheAxisOwnTicksThenTheRangesThenGenerated) {
  RecordingRenderer r;
  Style axisStyle{.FontSize = 20}, defaults{.FontSize = 10, .FontColor = {1, 1, 1, 255}};
  int calls = 0;
  ValueFormatter counting = [&calls](const std::any& v) {
    ++calls;
    return FloatValueFormatter(v);
  };
  // The axis's own ticks win, even a single one, whatever the range.
  Ticks own = {{1.0, "1.0"}};
  for (bool vertical : {false, true}) {
    Ticks got = GetAxisTicks(own, r, ContinuousRange{0, 100, 1000}, vertical, axisStyle, defaults,
                             counting);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Label, "1.0");
  }
  // Given ticks are returned as they are: their labels are not formatted again and nothing is
  // measured.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(r.calls.empty());

  // A range with ticks of its own gets the defaults unchanged.
  auto ticked = std::make_shared<OwnTicksRange>();
  ticked->Min = 2;
  ticked->Max = 3;
  EXPECT_EQ(GetAxisTicks({}, r, ticked, false, axisStyle, defaults, counting).size(), 2u);
  // The size is 10 and not the axis's 20, so the axis style was not merged in before the range was
  // asked.
  EXPECT_EQ(ticked->seen.FontSize, 10);

  // Otherwise generated with the axis style over the defaults.
  Ticks generated =
      GetAxisTicks({}, r, ContinuousRange{0, 1, 10}, true, axisStyle, defaults, counting);
  // A domain of 10 has no room for a step, so the two ends are all that is generated.
  EXPECT_EQ(generated.size(), 2u);
  // The size comes from the axis style, which wins over the default 10; the colour comes from the
  // defaults because the axis sets none.
  EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "SetFontSize(20)"), r.calls.end());
  EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "SetFontColor(rgba(1,1,1,1.0))"),
            r.calls.end());
}

TEST(Ticks, SortAscendingWithNaNLast) {
  Ticks ticks;
  for (int i = 0; i < 200; ++i) {
    // Every seventh value from 0 to 196 is NaN, 29 in all. The others lie between -50 and 50 and
    // some repeat, so the sort also meets ties.
    double v = i % 7 == 0 ? kNaN : (i * 37) % 101 - 50.0;
    ticks.push_back({v, std::to_string(i)});
  }
  ticks.push_back({-kInf, "-inf"});
  ticks.push_back({kInf, "+inf"});
  SortTicks(ticks);
  std::size_t firstNaN = 0;
  while (firstNaN < ticks.size() && !std::isnan(ticks[firstNaN].Value)) ++firstNaN;
  EXPECT_EQ(ticks.size() - firstNaN, 29u);
  for (std::size_t i = firstNaN; i < ticks.size(); ++i) EXPECT_TRUE(std::isnan(ticks[i].Value));
  for (std::size_t i = 1; i < firstNaN; ++i) EXPECT_LE(ticks[i - 1].Value, ticks[i].Value);
  EXPECT_EQ(ticks.front().Label, "-inf");
  // Positive infinity is still a number and must come last among them, just before the NaN block.
  EXPECT_EQ(ticks[firstNaN - 1].Label, "+inf");
  SortTicks(ticks);  // sorting again keeps the order of values
  EXPECT_EQ(ticks[firstNaN - 1].Label, "+inf");

  Ticks empty;
  SortTicks(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(Ticks, LessIsStrict) {
  Tick one{1, "a"}, otherOne{1, "b"}, two{2, "c"}, nan{kNaN, "d"};
  EXPECT_TRUE(TickLess(one, two));
  EXPECT_FALSE(TickLess(two, one));
  EXPECT_FALSE(TickLess(one, otherOne));
  EXPECT_FALSE(TickLess(otherOne, one));
  // NaN is less than nothing and nothing is less than NaN, so it looks equivalent to both 1 and 2
  // although 1 is less than 2. That breaks the ordering std::sort requires, so TickLess alone is
  // not enough to sort ticks that may hold NaN.
  EXPECT_FALSE(TickLess(nan, one));
  EXPECT_FALSE(TickLess(one, nan));
}

}  // namespace
}  // namespace chart
