/*
 * Smooths an inner series with an exponential moving average. The first read walks the whole inner
 * series and stores every average in cache; later reads index that vector. It is refilled only
 * while empty, so a period changed after the first fill does not alter stored averages.
 */
#include "chart/ema_series.hpp"

#include <functional>

#include "chart/draw.hpp"
#include "chart/indicator.hpp"

namespace chart {
namespace {

constexpr std::int64_t kDefaultPeriod = 12;

}  // namespace

std::int64_t EMASeries::GetPeriod() const { return internal::PositiveOr(Period, kDefaultPeriod); }

// Period 3 gives 2 / 4 = 0.5; period 1 gives 1, which makes the average equal its input.
double EMASeries::GetSigma() const { return 2.0 / (static_cast<double>(GetPeriod()) + 1.0); }

std::int64_t EMASeries::Len() const { return internal::InnerLen(InnerSeries); }

void EMASeries::ensureCachedValues() {
  std::int64_t n = Len();
  cache.clear();
  cache.reserve(internal::ReserveFor(n));
  double sigma = GetSigma();
  for (std::int64_t i = 0; i < n; ++i) {
    double y = InnerSeries.GetValue(i).second;
    // The first value seeds the average. With sigma 0.5, inputs 10 and 20 give 10, then (20 - 10)
    // * 0.5 + 10 = 15.
    cache.push_back(i == 0 ? y : (y - cache.back()) * sigma + cache.back());
  }
}

double EMASeries::averageAt(std::int64_t index) {
  if (cache.empty()) ensureCachedValues();
  if (!internal::InRange(index, static_cast<std::int64_t>(cache.size()))) {
    return internal::kNoValue;
  }
  return cache[static_cast<std::size_t>(index)];
}

std::pair<double, double> EMASeries::GetValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0};
  double y = averageAt(index);
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  return {InnerSeries.GetValue(index).first, y};
}

std::pair<double, double> EMASeries::GetLastValue() {
  if (!InnerSeries) return {0, 0};
  // An empty inner series asks for index -1, which GetValue answers with NaN for both parts.
  return GetValue(Len() - 1);
}

void EMASeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
                       const chart::Style& defaults) {
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

}  // namespace chart
