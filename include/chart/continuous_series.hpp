// A series of points with numeric x values, drawn as a line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/internal/series_values.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

// A Series, ValueProvider and ValueFormatterProvider. Copying the record copies its lists; a
// chart holds it through a Series handle (chart/series.hpp).
struct CHART_EXPORT ContinuousSeries {
  std::string Name{};
  // Unset fields come from the chart's series defaults when drawn.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  std::vector<double> XValues{};
  // One for each x value.
  std::vector<double> YValues{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // The number of x values.
  std::int64_t Len() const { return static_cast<std::int64_t>(XValues.size()); }
  // (XValues[index], YValues[index]). A value that its list lacks (an index outside the list,
  // negative ones included, or lists of unequal length) reads as NaN.
  std::pair<double, double> GetValue(std::int64_t index) const {
    return {internal::ValueAt(XValues, index), internal::ValueAt(YValues, index)};
  }
  // The last element of each list, NaN for an empty list.
  std::pair<double, double> GetLastValue() const;
  // (FloatValueFormatter, FloatValueFormatter).
  std::pair<ValueFormatter, ValueFormatter> GetValueFormatters() const;
  // Draws the series as a line (Draw::LineSeries) with Style inheriting from defaults; an area
  // fill only when the resolved style has a fill colour.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) const;
};

}  // namespace chart
