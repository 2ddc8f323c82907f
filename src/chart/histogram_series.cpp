/*
 * Passes an inner series through unchanged and splits each value around zero into an upper and a
 * lower bound, so that a bar can span from the zero line to the value.
 */
#include "chart/histogram_series.hpp"

#include <functional>

#include "chart/draw.hpp"
#include "chart/indicator.hpp"

namespace chart {

std::int64_t HistogramSeries::Len() const { return internal::InnerLen(InnerSeries); }

std::pair<double, double> HistogramSeries::GetValue(std::int64_t index) const {
  if (!InnerSeries) return {0, 0};
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  return InnerSeries.GetValue(index);
}

std::tuple<double, double, double> HistogramSeries::GetBoundedValue(std::int64_t index) const {
  if (!InnerSeries) return {0, 0, 0};
  auto [x, y] = GetValue(index);
  // A y of 3 gives the bounds 3 and 0, and -2 gives 0 and -2. NaN fails the comparison, so an
  // index out of range yields NaN, 0, NaN.
  if (y > 0) return {x, y, 0};
  return {x, 0, y};
}

void HistogramSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                             const Range& yrange, const chart::Style& defaults) const {
  Draw::HistogramSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults),
                        std::cref(*this));
}

}  // namespace chart
