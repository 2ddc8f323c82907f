// Bounds-checked reads of the value lists of the plain series.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace chart::internal {

// values[index], or NaN when the list has no such index.
inline double ValueAt(const std::vector<double>& values, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= values.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return values[static_cast<std::size_t>(index)];
}

inline double LastValue(const std::vector<double>& values) {
  return values.empty() ? std::numeric_limits<double>::quiet_NaN() : values.back();
}

}  // namespace chart::internal
