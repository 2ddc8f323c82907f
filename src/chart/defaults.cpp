/*
 * Serves the built-in colors and font: the color getters wrap any index around a fixed palette,
 * and the font is parsed from bytes linked into the program.
 */
#include "chart/defaults.hpp"

#include <span>

#include "chart/platform/load_once.hpp"

namespace chart {
namespace fonts {
// An array declared without a bound has no sizeof, so its size comes as a separate constant.
extern const std::uint8_t kRobotoMedium[];
extern const std::size_t kRobotoMediumSize;
}  // namespace fonts

namespace {

template <std::size_t N>
Color PickColor(const std::array<Color, N>& palette, std::int64_t index) {
  std::int64_t n = static_cast<std::int64_t>(N);
  std::int64_t i = index % n;
  // The remainder keeps the sign of index, so -1 stays -1 and becomes n - 1, the last color.
  if (i < 0) i += n;
  return palette[static_cast<std::size_t>(i)];
}

std::expected<FontPtr, Error> ParseDefaultFont() {
  auto parsed =
      platform::Font::ParseStatic(std::span(fonts::kRobotoMedium, fonts::kRobotoMediumSize));
  if (!parsed) return std::unexpected(parsed.error());
  return FontPtr(std::move(*parsed));
}

// The parsed default font; published once and kept for the life of the process.
constinit platform::LoadOnce<FontPtr> _defaultFont(&ParseDefaultFont);

}  // namespace

Color GetDefaultColor(std::int64_t index) { return PickColor(DefaultColors, index); }

Color GetAlternateColor(std::int64_t index) { return PickColor(DefaultAlternateColors, index); }

std::expected<FontPtr, Error> GetDefaultFont() { return _defaultFont.Get(); }

}  // namespace chart
