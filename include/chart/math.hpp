// Numeric helpers shared by the whole library (minima and maxima, rounding to a step,
// normalising, angles, rotation of points) and the conversion between points in time and the
// nanosecond doubles that chart axes work with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "chart/export.hpp"
#include "chart/platform/time.hpp"

namespace chart {

// A point in time with nanosecond precision and its zone; the default value is the zero instant
// (1 January of year 1, UTC), which means unset.
using Time = platform::Time;

// t's nanoseconds since the Unix epoch as the nearest double.
inline double TimeToFloat64(const Time& t) { return t.UnixNanosAsDouble(); }
// The instant tf nanoseconds after the Unix epoch (tf truncated toward zero), in the local zone.
// NaN gives the zero time; values beyond the 64-bit nanosecond range saturate at its ends.
CHART_EXPORT Time Float64ToTime(double tf);

namespace Math {

inline constexpr double kTwoPi = 6.283185307179586;

// The least and greatest values; (0, 0) for an empty list. NaN values never replace either.
CHART_EXPORT std::pair<double, double> MinAndMax(std::span<const double> values);
// The earliest and latest instants; two zero times for an empty list.
CHART_EXPORT std::pair<Time, Time> MinAndMaxOfTime(std::span<const Time> values);
// The step to which a range of size delta is rounded: a tenth of the largest power of ten (from
// 1e10 down) strictly below delta; 0 for 0, negative or NaN deltas.
CHART_EXPORT double GetRoundToForDelta(double delta);
CHART_EXPORT double RoundUp(double value, double roundTo);
CHART_EXPORT double RoundDown(double value, double roundTo);
// Each value's share of the sum, rounded down to a multiple of 0.0001.
CHART_EXPORT std::vector<double> Normalize(std::span<const double> values);
// Minimum and maximum starting from the 32-bit limits 2147483647 and -2147483648.
CHART_EXPORT std::int64_t MinInt(std::span<const std::int64_t> values);
CHART_EXPORT std::int64_t MaxInt(std::span<const std::int64_t> values);
inline std::int64_t MinInt(std::initializer_list<std::int64_t> values) {
  return MinInt(std::span<const std::int64_t>(values.begin(), values.size()));
}
inline std::int64_t MaxInt(std::initializer_list<std::int64_t> values) {
  return MaxInt(std::span<const std::int64_t>(values.begin(), values.size()));
}
// -value when value < 0, else value. The most negative 64-bit value is returned unchanged.
CHART_EXPORT std::int64_t AbsInt(std::int64_t value);
CHART_EXPORT double Sum(std::span<const double> values);
inline double Sum(std::initializer_list<double> values) {
  return Sum(std::span<const double>(values.begin(), values.size()));
}
// (v2 - v1) / v1; 0 when v1 is 0.
CHART_EXPORT double PercentDifference(double v1, double v2);
CHART_EXPORT double DegreesToRadians(double degrees);
// (value mod 2*pi) in degrees; the remainder keeps the sign of value.
CHART_EXPORT double RadiansToDegrees(double value);
// pct of a full turn (1.0 = 360 degrees) in radians.
CHART_EXPORT double PercentToRadians(double pct);
// base + delta brought back below 2*pi (see the definition in math.cpp).
CHART_EXPORT double RadianAdd(double base, double delta);
// The point at thetaRadians (0 straight up, clockwise) on a circle; offsets truncate toward zero.
CHART_EXPORT std::pair<std::int64_t, std::int64_t> CirclePoint(std::int64_t cx, std::int64_t cy,
                                                               double radius, double thetaRadians);
// (x, y) turned about (cx, cy) by thetaRadians, clockwise on the screen; offsets truncate toward
// the centre.
CHART_EXPORT std::pair<std::int64_t, std::int64_t> RotateCoordinate(std::int64_t cx,
                                                                    std::int64_t cy, std::int64_t x,
                                                                    std::int64_t y,
                                                                    double thetaRadians);

}  // namespace Math
}  // namespace chart
