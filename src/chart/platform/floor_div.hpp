// Integer division rounded toward negative infinity, and the remainder that goes with it, for
// calendar arithmetic on instants before 1970.
#pragma once

#include <cstdint>

namespace chart::platform {

// a / b rounded down; b must not be 0.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// a - b * FloorDiv(a, b): the remainder with the sign of b.
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

}  // namespace chart::platform
