/*
 * Checks how a TimeSeries turns its time and value lists into points: times become nanosecond
 * counts held as doubles, and an index without an entry in a list reads as NaN.
 */
#include "chart/time_series.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "chart/math.hpp"

namespace chart {
namespace {

using FormatterFn = std::string (*)(const std::any&);

TEST(TimeSeries, XValuesAreNanosecondsSinceTheEpoch) {
  Time start = Float64ToTime(1.7e18).AddDate(0, 0, -3);
  TimeSeries s{
      .Name = "goog", .XValues = {start, start.Add(std::chrono::hours(24))}, .YValues = {1, 2}};
  EXPECT_EQ(s.Len(), 2);
  auto [x, y] = s.GetValue(0);
  EXPECT_NE(x, 0);
  EXPECT_EQ(x, TimeToFloat64(start));
  EXPECT_EQ(y, 1);
  EXPECT_EQ(s.GetLastValue(), (std::pair<double, double>{s.GetValue(1)}));
  auto [fx, fy] = s.GetValueFormatters();
  // target finds the callable only if the formatter holds a plain function pointer of exactly this
  // type, so wrapping a default in a lambda would break this check.
  EXPECT_EQ(*fx.target<FormatterFn>(), &TimeValueFormatter);
  EXPECT_EQ(*fy.target<FormatterFn>(), &FloatValueFormatter);
}

TEST(TimeSeries, ValuesItsListsLackReadAsNaN) {
  TimeSeries s{.XValues = {Float64ToTime(1.7e18)}};
  EXPECT_TRUE(std::isnan(s.GetValue(0).second));
  EXPECT_TRUE(std::isnan(s.GetValue(1).first));
  EXPECT_TRUE(std::isnan(s.GetValue(-1).first));
  auto [lx, ly] = TimeSeries{}.GetLastValue();
  EXPECT_TRUE(std::isnan(lx) && std::isnan(ly));
}

}  // namespace
}  // namespace chart
