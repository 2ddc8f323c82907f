// Colours: four 8-bit channels, not premultiplied. The all-zero colour means "unset".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/export.hpp"

namespace chart::drawing {

struct CHART_EXPORT Color {
  std::uint8_t R{};
  std::uint8_t G{};
  std::uint8_t B{};
  std::uint8_t A{};

  // The colour in 16-bit premultiplied form {r, g, b, a}, as the span painter composites it.
  std::array<std::uint32_t, 4> RGBA() const;
  bool IsZero() const { return R == 0 && G == 0 && B == 0 && A == 0; }
  Color WithAlpha(std::uint8_t a) const { return {R, G, B, a}; }
  // "rgba(R,G,B,a)" with the alpha as a fraction of 255 to one decimal: "rgba(0,116,217,1.0)".
  std::string String() const;

  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color ColorBlack{0, 0, 0, 255};
inline constexpr Color ColorWhite{255, 255, 255, 255};
inline constexpr Color ColorTransparent{0, 0, 0, 0};

}  // namespace chart::drawing
