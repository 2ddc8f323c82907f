/*
 * Turns an inner value series into two bands around a moving average, each K standard deviations
 * away from it. GetBoundedValue keeps its window in valueBuffer between calls, so a pass has to
 * start at index 0 and go up one index at a time. GetBoundedLastValue fills a window of its own
 * and leaves that state alone.
 */
#include "chart/bollinger_band_series.hpp"

#include <algorithm>
#include <functional>

#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/indicator.hpp"

namespace chart {
namespace {

constexpr std::int64_t kDefaultPeriod = 16;
constexpr double kDefaultK = 2.0;

// A window for period values, of which there are at most len. The buffer grows by itself if
// needed; the bound only keeps a huge period from allocating up front.
RingBuffer NewWindow(std::int64_t period, std::int64_t len) {
  return RingBuffer(
      static_cast<std::int64_t>(internal::ReserveFor(std::min<std::int64_t>(period, len))));
}

std::tuple<double, double, double> Bands(double x, const RingBuffer& window, double k) {
  double ay = window.Average();
  double sd = window.StdDev();
  return {x, ay + k * sd, ay - k * sd};
}

}  // namespace

std::int64_t BollingerBandsSeries::GetPeriod() const {
  return internal::PositiveOr(Period, kDefaultPeriod);
}

double BollingerBandsSeries::GetK() const { return GetK(kDefaultK); }

// A K of 0 counts as unset and gives defaultK. A negative K passes through and puts the first band
// below the average.
double BollingerBandsSeries::GetK(double defaultK) const { return K != 0 ? K : defaultK; }

std::int64_t BollingerBandsSeries::Len() const { return internal::InnerLen(InnerSeries); }

std::tuple<double, double, double> BollingerBandsSeries::GetBoundedValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0, 0};
  std::int64_t n = Len();
  if (!internal::InRange(index, n)) {
    return {internal::kNoValue, internal::kNoValue, internal::kNoValue};
  }
  std::int64_t period = GetPeriod();
  // Index 0 starts a fresh window, so a second pass does not average in values left from the
  // first.
  if (!valueBuffer || index == 0) valueBuffer = NewWindow(period, n);
  // Making room first keeps a full window at period values: with period 3, index 3 drops value 0
  // and covers 1 to 3, while index 1 covers just 0 and 1.
  if (valueBuffer->Len() >= period) valueBuffer->Dequeue();
  auto [x, y] = InnerSeries.GetValue(index);
  valueBuffer->Enqueue(y);
  return Bands(x, *valueBuffer, GetK());
}

std::tuple<double, double, double> BollingerBandsSeries::GetBoundedLastValue() const {
  if (!InnerSeries) return {0, 0, 0};
  std::int64_t period = GetPeriod();
  std::int64_t n = Len();
  RingBuffer window = NewWindow(period, n);
  double x = 0;
  // n >= 0 and the period is positive, so this cannot overflow.
  for (std::int64_t i = std::max<std::int64_t>(0, n - period); i < n; ++i) {
    auto [vx, vy] = InnerSeries.GetValue(i);
    window.Enqueue(vy);
    x = vx;
  }
  return Bands(x, window, GetK());
}

void BollingerBandsSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                                  const Range& yrange, const chart::Style& defaults) {
  chart::Style base{.StrokeWidth = 1.0,
                    .StrokeColor = DefaultAxisColor.WithAlpha(64),
                    .FillColor = DefaultAxisColor.WithAlpha(32)};
  chart::Style style = Style.InheritFrom(defaults.InheritFrom(base));
  // std::ref keeps the drawing on this object, whose GetBoundedValue changes valueBuffer, instead
  // of on a copy.
  Draw::BoundedSeries(r, canvasBox, xrange, yrange, style, std::ref(*this), GetPeriod());
}

}  // namespace chart
