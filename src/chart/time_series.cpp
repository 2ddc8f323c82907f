/*
 * Presents paired time and value lists as a series of numeric points and draws them as a line.
 * Times become doubles, so that they can share the numeric ranges of the axes.
 */
#include "chart/time_series.hpp"

#include <functional>
#include <limits>

#include "chart/draw.hpp"
#include "chart/internal/series_values.hpp"

namespace chart {
namespace {

double TimeAt(const std::vector<Time>& times, std::int64_t index) {
  // The sign is tested first, since a negative index would turn into a huge unsigned one.
  if (index < 0 || static_cast<std::uint64_t>(index) >= times.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return TimeToFloat64(times[static_cast<std::size_t>(index)]);
}

}  // namespace

std::pair<double, double> TimeSeries::GetValue(std::int64_t index) const {
  return {TimeAt(XValues, index), internal::ValueAt(YValues, index)};
}

std::pair<double, double> TimeSeries::GetLastValue() const {
  // An empty list gives index -1, and so NaN.
  return {TimeAt(XValues, static_cast<std::int64_t>(XValues.size()) - 1),
          internal::LastValue(YValues)};
}

std::pair<ValueFormatter, ValueFormatter> TimeSeries::GetValueFormatters() const {
  return {TimeValueFormatter, FloatValueFormatter};
}

void TimeSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
                        const chart::Style& defaults) const {
  // std::ref passes this series itself and not a copy.
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

}  // namespace chart
