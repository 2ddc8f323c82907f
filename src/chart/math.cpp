/*
 * Turns axis values into times and supplies the stateless numeric helpers that charts use for
 * extremes, rounding steps, shares and angles. Normalize builds on Sum and RoundDown, while the
 * two point functions work in doubles and return whole pixels through saturating addition and
 * subtraction.
 */
#include "chart/math.hpp"

#include <cmath>
#include <limits>

#include "chart/platform/numeric.hpp"

namespace chart {

// The value counts nanoseconds since the Unix epoch. NaN gives the zero Time, and a value
// TruncToInt64 cannot represent goes to the end of the int64 range on its side.
Time Float64ToTime(double tf) {
  if (std::isnan(tf)) return Time();
  std::int64_t ns;
  if (auto v = platform::TruncToInt64(tf)) {
    ns = *v;
  } else {
    ns = tf > 0 ? std::numeric_limits<std::int64_t>::max()
                : std::numeric_limits<std::int64_t>::min();
  }
  return Time::FromUnixNanos(ns);
}

namespace Math {

std::pair<double, double> MinAndMax(std::span<const double> values) {
  if (values.empty()) return {0, 0};
  double min = values[0], max = values[0];
  for (double v : values) {
    if (v > max) max = v;
    if (min > v) min = v;
  }
  return {min, max};
}

std::pair<Time, Time> MinAndMaxOfTime(std::span<const Time> values) {
  if (values.empty()) return {Time(), Time()};
  Time min = values[0], max = values[0];
  for (const Time& v : values) {
    if (max.Before(v)) max = v;
    if (min.After(v)) min = v;
  }
  return {min, max};
}

// Walks down the powers of ten from 1e10 and returns a tenth of the first one below delta: 250
// passes 1000, stops at 100 and gives 10. A delta of 0, a negative one or NaN runs until cursor
// underflows to 0, and gives 0.
double GetRoundToForDelta(double delta) {
  double cursor = 1e10;
  while (cursor > 0) {
    if (delta > cursor) return cursor / 10;
    cursor = cursor / 10;
  }
  return 0;
}

double RoundUp(double value, double roundTo) { return std::ceil(value / roundTo) * roundTo; }

double RoundDown(double value, double roundTo) { return std::floor(value / roundTo) * roundTo; }

// Flooring to four decimals keeps rounding from pushing the shares above 1 in total: {1, 1, 1}
// gives 0.3333 three times.
std::vector<double> Normalize(std::span<const double> values) {
  double total = Sum(values);
  std::vector<double> out;
  out.reserve(values.size());
  for (double v : values) out.push_back(RoundDown(v / total, 0.0001));
  return out;
}

// An empty list gives the start value, which also caps the result.
std::int64_t MinInt(std::span<const std::int64_t> values) {
  std::int64_t min = 2147483647;
  for (std::int64_t v : values) {
    if (v < min) min = v;
  }
  return min;
}

std::int64_t MaxInt(std::span<const std::int64_t> values) {
  std::int64_t max = -2147483648;
  for (std::int64_t v : values) {
    if (v > max) max = v;
  }
  return max;
}

// The lowest int64 has no positive counterpart and negating it would overflow, so it comes back
// unchanged and negative.
std::int64_t AbsInt(std::int64_t value) {
  if (value == std::numeric_limits<std::int64_t>::min()) return value;
  return value < 0 ? -value : value;
}

double Sum(std::span<const double> values) {
  double total = 0;
  for (double v : values) total += v;
  return total;
}

// The result is a fraction, not a percentage: 50 to 75 gives 0.5.
double PercentDifference(double v1, double v2) {
  if (v1 == 0) return 0;
  return (v2 - v1) / v1;
}

double DegreesToRadians(double degrees) { return degrees * 0.017453292519943295; }

double RadiansToDegrees(double value) { return std::fmod(value, kTwoPi) * 57.29577951308232; }

double PercentToRadians(double pct) { return DegreesToRadians(360.0 * pct); }

// A sum of exactly one turn is returned as it is; 3π/2 plus π wraps to π/2.
double RadianAdd(double base, double delta) {
  double value = base + delta;
  if (value > kTwoPi) return std::fmod(value, kTwoPi);
  if (value < 0) return std::fmod(value + kTwoPi, kTwoPi);
  return value;
}

// Angle 0 points straight up and grows clockwise, as y runs downward: around (50, 50) with radius
// 10, π/2 gives (60, 50).
std::pair<std::int64_t, std::int64_t> CirclePoint(std::int64_t cx, std::int64_t cy, double radius,
                                                  double thetaRadians) {
  std::int64_t x = platform::SatAdd(cx, platform::TruncToPixel(radius * std::sin(thetaRadians)));
  std::int64_t y = platform::SatSub(cy, platform::TruncToPixel(radius * std::cos(thetaRadians)));
  return {x, y};
}

std::pair<std::int64_t, std::int64_t> RotateCoordinate(std::int64_t cx, std::int64_t cy,
                                                       std::int64_t x, std::int64_t y,
                                                       double thetaRadians) {
  // Converted before subtracting, so that distant int64 coordinates cannot overflow.
  double tempX = static_cast<double>(x) - static_cast<double>(cx);
  double tempY = static_cast<double>(y) - static_cast<double>(cy);
  double c = std::cos(thetaRadians);
  double s = std::sin(thetaRadians);
  double rotatedX = tempX * c - tempY * s;
  double rotatedY = tempX * s + tempY * c;
  return {platform::SatAdd(cx, platform::TruncToPixel(rotatedX)),
          platform::SatAdd(cy, platform::TruncToPixel(rotatedY))};
}

}  // namespace Math
}  // namespace chart
