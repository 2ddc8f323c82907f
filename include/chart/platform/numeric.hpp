// Checked conversions from doubles to integers. Every place that truncates or rounds a double to
// pixels or to nanoseconds goes through these, so NaN and out-of-range values have a defined
// result instead of undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace chart::platform {

// The largest magnitude a pixel value may take: about 2^53, so sums and differences of a few
// pixel values cannot overflow 64-bit arithmetic.
inline constexpr std::int64_t kMaxPixel = std::int64_t{1} << 53;

// Truncates toward zero. NaN gives 0; values beyond +-kMaxPixel (infinities included) saturate.
constexpr std::int64_t TruncToPixel(double v) noexcept {
  if (v != v) return 0;
  if (v >= static_cast<double>(kMaxPixel)) return kMaxPixel;
  if (v <= -static_cast<double>(kMaxPixel)) return -kMaxPixel;
  return static_cast<std::int64_t>(v);
}

// Rounds up (toward +infinity), then as TruncToPixel.
inline std::int64_t CeilToPixel(double v) noexcept { return TruncToPixel(std::ceil(v)); }

// Rounds to nearest, halves away from zero, then as TruncToPixel.
inline std::int64_t RoundToPixel(double v) noexcept { return TruncToPixel(std::round(v)); }

// Truncates toward zero into the whole signed 64-bit range; NaN and values whose truncation does
// not fit give no value.
constexpr std::optional<std::int64_t> TruncToInt64(double v) noexcept {
  // 2^63 is exactly representable; every double below it truncates into range.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(v >= -kLimit && v < kLimit)) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

// Truncates toward zero into a signed 32-bit value, saturating; NaN gives 0.
constexpr std::int32_t TruncToInt32(double v) noexcept {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Saturating 64-bit integer arithmetic, for layout code that takes caller-supplied coordinates.
constexpr std::int64_t SatAdd(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
constexpr std::int64_t SatSub(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

}  // namespace chart::platform
