/*
 * Connects a series of x and y values to the shared line drawing, with plain float formatters for
 * both axes.
 */
#include "chart/continuous_series.hpp"

#include <functional>

#include "chart/draw.hpp"
#include "chart/internal/series_values.hpp"

namespace chart {

std::pair<double, double> ContinuousSeries::GetLastValue() const {
  return {internal::LastValue(XValues), internal::LastValue(YValues)};
}

std::pair<ValueFormatter, ValueFormatter> ContinuousSeries::GetValueFormatters() const {
  return {FloatValueFormatter, FloatValueFormatter};
}

void ContinuousSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                              const Range& yrange, const chart::Style& defaults) const {
  // std::ref passes the series without copying its values; the reference is needed only during
  // this call.
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

}  // namespace chart
