/*
 * Presents the simple moving average of an inner series as a series of its own. Nothing is cached:
 * each GetValue sums its window afresh, so its cost grows with the period.
 */
#include "chart/sma_series.hpp"

#include <algorithm>
#include <functional>

#include "chart/draw.hpp"
#include "chart/indicator.hpp"

namespace chart {
namespace {

constexpr std::int64_t kDefaultPeriod = 16;

}  // namespace

std::int64_t SMASeries::GetPeriod() const { return internal::PositiveOr(Period, kDefaultPeriod); }

std::int64_t SMASeries::GetPeriod(std::int64_t defaultPeriod) const {
  return internal::PositiveOr(Period, defaultPeriod);
}

std::int64_t SMASeries::Len() const { return internal::InnerLen(InnerSeries); }

double SMASeries::getAverage(std::int64_t index) const {
  // index >= 0 and the period is positive, so this cannot overflow.
  std::int64_t floor = std::max<std::int64_t>(0, index - GetPeriod() + 1);
  // With period 3, index 5 averages items 3 to 5, while index 1 has only items 0 and 1 and divides
  // by 2.
  double sum = 0;
  double count = 0;
  for (std::int64_t j = index; j >= floor; --j) {
    sum += InnerSeries.GetValue(j).second;
    count += 1;
  }
  return sum / count;
}

std::pair<double, double> SMASeries::GetValue(std::int64_t index) const {
  if (!InnerSeries) return {0, 0};
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  return {InnerSeries.GetValue(index).first, getAverage(index)};
}

std::pair<double, double> SMASeries::GetLastValue() const {
  if (!InnerSeries) return {0, 0};
  // An empty inner series gives index -1, which GetValue's range test answers with kNoValue.
  return GetValue(Len() - 1);
}

void SMASeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
                       const chart::Style& defaults) const {
  // Passes a reference instead of a copy of the series; it is valid only while this object lives.
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::cref(*this));
}

}  // namespace chart
