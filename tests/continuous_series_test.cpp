/*
 * Checks a series built from separate x and y lists, first as data and then as drawing. The data
 * tests read it by index, including lists of unequal length and indexes outside them. The drawing
 * test renders into a recorder and compares the whole call list, so an extra, missing or reordered
 * call fails it.
 */
#include "chart/continuous_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using FormatterFn = std::string (*)(const std::any&);

// Index i holds the pair {i + 1, i + 1}, so index 9 is the last and reads {10, 10}.
ContinuousSeries OneToTen() {
  ContinuousSeries s{.Name = "one to ten"};
  for (int i = 1; i <= 10; ++i) {
    s.XValues.push_back(i);
    s.YValues.push_back(i);
  }
  return s;
}

TEST(ContinuousSeries, ReadsItsLists) {
  ContinuousSeries s = OneToTen();
  EXPECT_EQ(s.GetName(), "one to ten");
  EXPECT_EQ(s.Len(), 10);
  EXPECT_EQ(s.GetValue(0), (std::pair<double, double>{1, 1}));
  EXPECT_EQ(s.GetValue(9), (std::pair<double, double>{10, 10}));
  EXPECT_EQ(s.GetLastValue(), (std::pair<double, double>{10, 10}));
  auto [fx, fy] = s.GetValueFormatters();
  // target gives null unless the formatter holds a plain function pointer of exactly this type, so
  // wrapping it in a lambda would break this dereference.
  EXPECT_EQ(*fx.target<FormatterFn>(), &FloatValueFormatter);
  EXPECT_EQ(*fy.target<FormatterFn>(), &FloatValueFormatter);
}

TEST(ContinuousSeries, ValuesItsListsLackReadAsNaN) {
  ContinuousSeries s{.XValues = {1, 2, 3}, .YValues = {5}};
  EXPECT_EQ(s.Len(), 3);  // the x values count
  EXPECT_EQ(s.GetValue(0), (std::pair<double, double>{1, 5}));
  EXPECT_EQ(s.GetValue(2).first, 3);
  EXPECT_TRUE(std::isnan(s.GetValue(2).second));
  // Just below and just past the valid indexes, then the extremes, where arithmetic on the index
  // could overflow.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, INT64_MIN, INT64_MAX}) {
    auto [x, y] = s.GetValue(index);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << index;
  }
  auto [lx, ly] = ContinuousSeries{}.GetLastValue();
  EXPECT_TRUE(std::isnan(lx) && std::isnan(ly));
  // Each list gives its own last entry: x is 2 from index 1, y is 9 from index 2.
  EXPECT_EQ((ContinuousSeries{.XValues = {1, 2}, .YValues = {7, 8, 9}}.GetLastValue()),
            (std::pair<double, double>{2, 9}));
}

TEST(ContinuousSeries, RendersAsALineWithItsStyleOverTheDefaults) {
  ContinuousSeries s{.Style = {.StrokeWidth = 3}, .XValues = {0, 4, 8}, .YValues = {1, 3, 2}};
  Style defaults{.StrokeWidth = 1, .StrokeColor = {0, 116, 217, 255}, .FontSize = 10};
  Range x = ContinuousRange{0, 8, 80};
  Range y = ContinuousRange{0, 4, 40};
  Box canvas{10, 20, 100, 50};

  // x = 20 + 10 vx, y = 50 - 10 vy; no fill colour, so only the stroke, in the series' width.
  fixtures::RecordingRenderer got;
  s.Render(got, canvas, x, y, defaults);
  // The width 3 comes from the series, the stroke colour and font size from the defaults. The
  // point (4, 3) lands on 20 + 40 = 60 and 50 - 30 = 20.
  EXPECT_EQ(got.calls,
            (std::vector<std::string>{"SetStrokeColor(rgba(0,116,217,1.0))", "SetStrokeWidth(3)",
                                      "SetStrokeDashArray([])", "SetFillColor(rgba(0,0,0,0.0))",
                                      "SetFont(null)", "SetFontColor(rgba(0,0,0,0.0))",
                                      "SetFontSize(10)", "ClearTextRotation()", "MoveTo(20,40)",
                                      "LineTo(60,20)", "LineTo(100,30)", "Stroke()"}));
}

}  // namespace
}  // namespace chart
