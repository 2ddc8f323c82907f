// What the indicator series share: the length of an inner series, the resolution of period
// fields, the value an index without one reads as, and a bound on storage reserved up front.
// Not part of the public surface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "chart/value_provider.hpp"

namespace chart::internal {

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Storage reserved ahead for a list as long as a provider says it is; beyond it the storage
// grows as values are read, so a provider that claims a huge length cannot force a huge
// allocation before a single value is read.
inline constexpr std::int64_t kMaxReserve = std::int64_t{1} << 16;

// The inner series' length: 0 when the handle is absent, and a negative length counts as 0.
inline std::int64_t InnerLen(const ValueProvider& inner) {
  return inner ? std::max<std::int64_t>(inner.Len(), 0) : 0;
}

// A period, window or multiplier count: the field when it is positive, else the fallback.
constexpr std::int64_t PositiveOr(std::int64_t field, std::int64_t fallback) {
  return field > 0 ? field : fallback;
}

// Whether index is one of 0 ... len - 1.
constexpr bool InRange(std::int64_t index, std::int64_t len) { return index >= 0 && index < len; }

// The room to reserve for count items.
inline std::size_t ReserveFor(std::int64_t count) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxReserve));
}

}  // namespace chart::internal
