/*
 * Converts a color to alpha-premultiplied 16-bit channels and to rgba text with alpha as a
 * fraction.
 */
#include "chart/drawing/color.hpp"

#include "chart/platform/format.hpp"

namespace chart::drawing {

std::array<std::uint32_t, 4> Color::RGBA() const {
  double fa = A / 255.0;
  auto premultiply = [fa](std::uint8_t c) {
    // c * fa lies in [0, 255], so the conversion is always in range.
    auto v = static_cast<std::uint32_t>(c * fa);
    // Repeating the byte equals multiplying by 257, as done for alpha: 255 becomes 65535 and 200
    // becomes 51400.
    return v | (v << 8);
  };
  return {premultiply(R), premultiply(G), premultiply(B), std::uint32_t{A} * 257u};
}

std::string Color::String() const {
  std::string s = "rgba(";
  s += platform::FormatInt(R);
  s += ',';
  s += platform::FormatInt(G);
  s += ',';
  s += platform::FormatInt(B);
  s += ',';
  platform::AppendFixed(s, A / 255.0, 1);
  s += ')';
  return s;
}

}  // namespace chart::drawing
