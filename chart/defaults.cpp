/*
 * Picks palette colours by series index and hands out one shared default font, parsed from
 * embedded bytes on first use and published through an atomic pointer.
 */
#include "chart/defaults.hpp"

#include <atomic>
#include <mutex>
#include <span>

namespace chart {
namespace fonts {
extern const std::uint8_t kRobotoMedium[];
extern const std::size_t kRobotoMediumSize;
}  // namespace fonts

namespace {

template <std::size_t N>
Color PickColor(const std::array<Color, N>& palette, std::int64_t index) {
  std::int64_t n = static_cast<std::int64_t>(N);
  std::int64_t i = index % n;
  // The remainder takes the index's sign: with five colours, -1 gives -1 and becomes 4, the last
  // entry.
  if (i < 0) i += n;
  return palette[static_cast<std::size_t>(i)];
}

// The parsed default font; published once and kept for the life of the process.
std::atomic<const FontPtr*> _defaultFont{nullptr};
std::mutex _defaultFontLock;

}  // namespace

Color GetDefaultColor(std::int64_t index) { return PickColor(DefaultColors, index); }

Color GetAlternateColor(std::int64_t index) { return PickColor(DefaultAlternateColors, index); }

std::expected<FontPtr, Error> GetDefaultFont() {
  if (const FontPtr* font = _defaultFont.load(std::memory_order_acquire)) return *font;
  std::lock_guard lock(_defaultFontLock);
  // Another thread may have published the font while this one waited for the lock.
  if (const FontPtr* font = _defaultFont.load(std::memory_order_acquire)) return *font;
  auto parsed =
      platform::Font::ParseStatic(std::span(fonts::kRobotoMedium, fonts::kRobotoMediumSize));
  // Nothing is stored on failure, so a later call parses again.
  if (!parsed) return std::unexpected(parsed.error());
  const FontPtr* font = new FontPtr(std::move(*parsed));
  _defaultFont.store(font, std::memory_order_release);
  return *font;
}

}  // namespace chart
