/*
 * Fits a least-squares line to a window of an inner series and serves points on it. The window
 * starts at the offset and is cut at the inner series' end. The fit runs on the first read that
 * finds a non-empty window, and its coefficients are then kept for later reads.
 */
#include "chart/linear_regression_series.hpp"

#include <algorithm>
#include <functional>

#include "chart/draw.hpp"
#include "chart/indicator.hpp"
#include "chart/ring_buffer.hpp"

namespace chart {

std::int64_t LinearRegressionSeries::GetWindow() const {
  return internal::PositiveOr(Window, internal::InnerLen(InnerSeries));
}

std::int64_t LinearRegressionSeries::GetOffset() const { return std::max<std::int64_t>(Offset, 0); }

std::int64_t LinearRegressionSeries::Len() const {
  // Both terms lie in 0 ... the inner length or below it, so nothing overflows.
  return std::max<std::int64_t>(
      0, std::min(GetWindow(), internal::InnerLen(InnerSeries) - GetOffset()));
}

std::int64_t LinearRegressionSeries::GetEndIndex() const {
  // GetOffset() + Len() cannot overflow: Len() is 0 whenever GetOffset() reaches the inner length.
  return std::min(GetOffset() + Len(), internal::InnerLen(InnerSeries) - 1);
}

double LinearRegressionSeries::normalize(double xvalue) const { return (xvalue - avgx) / stddevx; }

void LinearRegressionSeries::computeCoefficients() {
  std::int64_t len = Len();
  // Leaves fitted false, so fittedAt answers NaN and the next read tries again.
  if (len == 0) return;
  std::int64_t offset = GetOffset();
  double p = static_cast<double>(len);

  RingBuffer xs(static_cast<std::int64_t>(internal::ReserveFor(len)));
  for (std::int64_t i = offset; i < offset + len; ++i) xs.Enqueue(InnerSeries.GetValue(i).first);
  // Both must be stored before the loop below, because normalize reads them.
  avgx = xs.Average();
  stddevx = xs.StdDev();

  double sumx = 0, sumy = 0, sumxx = 0, sumxy = 0;
  for (std::int64_t i = offset; i < offset + len; ++i) {
    auto [x, y] = InnerSeries.GetValue(i);
    double xn = normalize(x);
    sumx += xn;
    sumy += y;
    sumxx += xn * xn;
    sumxy += xn * y;
  }
  // The slope and intercept belong to normalized x, so fittedAt has to normalize too. For points
  // (1, 2), (2, 4), (3, 6) the normalized x sum to 0 and b is the mean 4; x = 3 then gives 6
  // again.
  m = (p * sumxy - sumx * sumy) / (p * sumxx - sumx * sumx);
  b = sumy / p - m * sumx / p;
  fitted = true;
}

double LinearRegressionSeries::fittedAt(double x) {
  if (!fitted) computeCoefficients();
  if (!fitted) return internal::kNoValue;
  return m * normalize(x) + b;
}

std::pair<double, double> LinearRegressionSeries::GetValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0};
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  double x = InnerSeries.GetValue(index + GetOffset()).first;
  return {x, fittedAt(x)};
}

std::pair<double, double> LinearRegressionSeries::GetLastValue() {
  if (!InnerSeries) return {0, 0};
  std::int64_t end = GetEndIndex();
  // The end index is -1 when the inner series is empty, and x is then NaN.
  double x = end >= 0 ? InnerSeries.GetValue(end).first : internal::kNoValue;
  return {x, fittedAt(x)};
}

void LinearRegressionSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                                    const Range& yrange, const chart::Style& defaults) {
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

}  // namespace chart
