// Copies of the embedded font changed for a test: one glyph's data damaged so that FreeType cannot
// load it, or a kern table added. The sfnt is taken apart and put together again table by table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "chart/platform/font.hpp"

namespace chart::fixtures {

using FontBytes = std::vector<std::uint8_t>;

inline FontBytes EmbeddedFontBytes() {
  std::ifstream in(CHART_SOURCE_DIR "/src/chart/fonts/Roboto-Medium.ttf", std::ios::binary);
  return FontBytes(std::istreambuf_iterator<char>(in), {});
}

namespace internal {

inline std::uint32_t Read16(const FontBytes& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 8) | b.at(at + 1);
}
inline std::uint32_t Read32(const FontBytes& b, std::size_t at) {
  return (Read16(b, at) << 16) | Read16(b, at + 2);
}
inline void Put16(FontBytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
inline void Put32(FontBytes& b, std::uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}

// Table tag -> {offset, length} in the font file.
inline std::map<std::string, std::pair<std::size_t, std::size_t>> Tables(const FontBytes& font) {
  std::map<std::string, std::pair<std::size_t, std::size_t>> out;
  for (std::uint32_t i = 0, n = Read16(font, 4); i < n; ++i) {
    std::size_t entry = 12 + 16 * std::size_t{i};
    out[std::string(font.begin() + static_cast<std::ptrdiff_t>(entry),
                    font.begin() + static_cast<std::ptrdiff_t>(entry + 4))] = {
        Read32(font, entry + 8), Read32(font, entry + 12)};
  }
  return out;
}

}  // namespace internal

// The font with the contour count of `glyph` set to 0x7fff: far more contours than its data
// holds, so FreeType refuses to load it.
inline FontBytes WithDamagedGlyph(FontBytes font, std::uint32_t glyph) {
  auto tables = internal::Tables(font);
  const std::size_t head = tables.at("head").first, loca = tables.at("loca").first;
  const bool longOffsets = internal::Read16(font, head + 50) != 0;
  const std::size_t offset = longOffsets
                                 ? internal::Read32(font, loca + 4 * std::size_t{glyph})
                                 : 2 * internal::Read16(font, loca + 2 * std::size_t{glyph});
  const std::size_t at = tables.at("glyf").first + offset;
  font.at(at) = 0x7f;
  font.at(at + 1) = 0xff;
  return font;
}

// The font with a horizontal kern table (format 0) holding the given pairs, in font units.
inline FontBytes WithKerning(const FontBytes& font,
                             std::vector<std::tuple<std::uint32_t, std::uint32_t, int>> pairs) {
  std::sort(pairs.begin(), pairs.end());
  FontBytes kern;
  internal::Put16(kern, 0);  // version
  internal::Put16(kern, 1);  // one subtable
  internal::Put16(kern, 0);  // subtable version
  internal::Put16(kern, static_cast<std::uint32_t>(14 + 6 * pairs.size()));
  internal::Put16(kern, 0x0001);  // horizontal, format 0
  internal::Put16(kern, static_cast<std::uint32_t>(pairs.size()));
  std::uint32_t power = 1, log = 0;
  while (power * 2 <= pairs.size()) power *= 2, ++log;
  internal::Put16(kern, power * 6);
  internal::Put16(kern, log);
  internal::Put16(kern, static_cast<std::uint32_t>((pairs.size() - power) * 6));
  for (const auto& [left, right, value] : pairs) {
    internal::Put16(kern, left);
    internal::Put16(kern, right);
    internal::Put16(kern, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }

  std::map<std::string, FontBytes> tables;
  for (const auto& [tag, where] : internal::Tables(font)) {
    auto from = font.begin() + static_cast<std::ptrdiff_t>(where.first);
    tables[tag] = FontBytes(from, from + static_cast<std::ptrdiff_t>(where.second));
  }
  tables["kern"] = kern;

  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power2 = 1, log2 = 0;
  while (power2 * 2 <= count) power2 *= 2, ++log2;
  FontBytes out;
  internal::Put32(out, internal::Read32(font, 0));
  internal::Put16(out, count);
  internal::Put16(out, power2 * 16);
  internal::Put16(out, log2);
  internal::Put16(out, (count - power2) * 16);
  std::size_t offset = 12 + 16 * std::size_t{count};
  for (const auto& [tag, data] : tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    internal::Put32(out, 0);  // checksums are not checked by FreeType
    internal::Put32(out, static_cast<std::uint32_t>(offset));
    internal::Put32(out, static_cast<std::uint32_t>(data.size()));
    offset += (data.size() + 3) & ~std::size_t{3};
  }
  for (const auto& [tag, data] : tables) {
    out.insert(out.end(), data.begin(), data.end());
    out.resize((out.size() + 3) & ~std::size_t{3}, 0);
  }
  return out;
}

inline std::shared_ptr<const platform::Font> ParsedFont(const FontBytes& bytes) {
  auto font = platform::Font::Parse(bytes);
  return font ? *font : nullptr;
}

}  // namespace chart::fixtures
