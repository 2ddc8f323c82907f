// Unit conversions: typographic points to pixels, distances, and 26.6 fixed point to doubles.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "chart/platform/font.hpp"

namespace chart::drawing {

// points * dpi / 72, in that order.
inline double PointsToPixels(double dpi, double points) { return points * dpi / 72; }

inline double vectorDistance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
// vectorDistance, also where the squares overflow: the result is not finite only when dx or dy
// is not (or the length itself exceeds the largest double).
inline double segmentLength(double dx, double dy) {
  double d = vectorDistance(dx, dy);
  if (std::isinf(d) && std::isfinite(dx) && std::isfinite(dy)) d = std::hypot(dx, dy);
  return d;
}
inline double distance(double x1, double y1, double x2, double y2) {
  return vectorDistance(x2 - x1, y2 - y1);
}

// A 26.6 value as a double (x / 64). The shift is done in 64 bits, so every 32-bit input is exact.
inline double fUnitsToFloat64(std::int32_t x) {
  std::int64_t scaled = std::int64_t{x} * 4;
  return static_cast<double>(scaled / 256) + static_cast<double>(scaled % 256) / 256.0;
}

// A glyph point as screen coordinates: y flipped from the font's upward axis.
inline std::pair<double, double> pointToF64Point(const platform::GlyphPoint& p) {
  return {fUnitsToFloat64(p.X), -fUnitsToFloat64(p.Y)};
}

}  // namespace chart::drawing
