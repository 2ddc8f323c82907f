// A series of points with points in time as x values, drawn as a line. On the chart's axes a
// time is its nanoseconds since the Unix epoch as a double (TimeToFloat64).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/math.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

// A Series, ValueProvider and ValueFormatterProvider, like ContinuousSeries.
struct CHART_EXPORT TimeSeries {
  std::string Name{};
  chart::Style Style{};
  chart::YAxisType YAxis{};
  std::vector<chart::Time> XValues{};
  std::vector<double> YValues{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // The number of x values.
  std::int64_t Len() const { return static_cast<std::int64_t>(XValues.size()); }
  // (TimeToFloat64(XValues[index]), YValues[index]); a value its list lacks reads as NaN.
  std::pair<double, double> GetValue(std::int64_t index) const;
  // The last element of each list as GetValue gives it, NaN for an empty list.
  std::pair<double, double> GetLastValue() const;
  // (TimeValueFormatter, FloatValueFormatter).
  std::pair<ValueFormatter, ValueFormatter> GetValueFormatters() const;
  // Draws the series as a line, as ContinuousSeries does.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) const;
};

}  // namespace chart
