// The simple moving average of a series: each value keeps the inner x and replaces the inner y
// by the mean of the last Period inner y values.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// A Series and ValueProvider that keeps no state: every read consults the inner series afresh,
// so the record may be copied and put into a chart by value. Copies share the inner series,
// which the caller keeps alive while the average is in use.
//
// The value at index i averages the inner y values at max(0, i - p + 1) ... i, with p =
// GetPeriod(): p values once i >= p - 1, and every value from index 0 before that. Each value
// reads its whole window, so a pass over n values costs about n * min(p, n) inner reads.
//
// Bad input gives these values:
//   - a Period of 0 or below means 16;
//   - an absent InnerSeries gives Len 0 and the value (0, 0) at every index;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN) and reads nothing, so GetLastValue of
//     an empty inner series is (NaN, NaN); a negative inner length counts as 0;
//   - NaN and infinite inner y values enter the sum as they are: the mean of a window that
//     holds one is NaN or infinite, and the values after it recover once it leaves the window.
struct CHART_EXPORT SMASeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The number of values averaged; 0 or below means 16.
  std::int64_t Period{};
  // The series averaged; may be absent.
  chart::ValueProvider InnerSeries{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // Period when it is positive, else 16.
  std::int64_t GetPeriod() const;
  // Period when it is positive, else defaultPeriod as given (even 0).
  std::int64_t GetPeriod(std::int64_t defaultPeriod) const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x at index, the mean of the window ending at index).
  std::pair<double, double> GetValue(std::int64_t index) const;
  // The value at the last inner index, GetValue(Len() - 1).
  std::pair<double, double> GetLastValue() const;
  // Draws the averages as a line (Draw::LineSeries) with Style inheriting from defaults.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) const;

 private:
  double getAverage(std::int64_t index) const;
};

}  // namespace chart
