// TrueType fonts read through FreeType: glyph indexes, unscaled and scaled advances, kerning, the
// family name and unhinted glyph outlines. A parsed Font is immutable and safe to share between
// threads; parse once and hand out std::shared_ptr<const Font>.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/export.hpp"
#include "chart/platform/error.hpp"

namespace chart::platform {

// A point of a glyph outline: x and y in 26.6 fixed point (y grows upward), flag bit 0 set for a
// point on the curve (clear for a quadratic control point).
struct GlyphPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint32_t Flags = 0;
};

// A glyph loaded at a scale: its points and, for each contour, the index one past its last
// point. Reused from load to load.
struct GlyphBuffer {
  std::vector<GlyphPoint> Points;
  std::vector<std::int32_t> Ends;
};

class CHART_EXPORT Font {
 public:
  // Parses a TrueType font (an sfnt with quadratic 'glyf' outlines) held in memory. The bytes are
  // copied. Fonts with other outlines, or bytes that are no font, give an error.
  static std::expected<std::shared_ptr<const Font>, Error> Parse(
      std::span<const std::uint8_t> data);
  // As Parse, reading the bytes where they are: for bytes in static storage, which outlive every
  // use of the font.
  static std::expected<std::shared_ptr<const Font>, Error> ParseStatic(
      std::span<const std::uint8_t> data);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The family name, name ID 1 of the name table ("Roboto Medium").
  const std::string& FamilyName() const { return family_name_; }
  std::int32_t UnitsPerEm() const { return units_per_em_; }
  std::int32_t GlyphCount() const { return glyph_count_; }
  bool HasKerning() const { return has_kerning_; }

  // The glyph of a character; 0 when the font lacks it.
  std::uint32_t Index(char32_t c) const;

  // Advance width and kerning in font units.
  std::int32_t UnscaledAdvance(std::uint32_t glyph) const;
  std::int32_t UnscaledKern(std::uint32_t left, std::uint32_t right) const;

  // Font units scaled to 26.6 at `scale` (26.6 pixels per em), rounded to nearest with halves
  // away from zero.
  std::int32_t Scale(std::int32_t scale, std::int64_t font_units) const;
  std::int32_t Advance(std::int32_t scale, std::uint32_t glyph) const {
    return Scale(scale, UnscaledAdvance(glyph));
  }
  std::int32_t Kern(std::int32_t scale, std::uint32_t left, std::uint32_t right) const {
    return has_kerning_ ? Scale(scale, UnscaledKern(left, right)) : 0;
  }
  // The advance of a UTF-8 text at `scale` in 26.6: each glyph's advance plus the kerning of each
  // pair of neighbours. Bytes that are not valid UTF-8 are each measured as U+FFFD.
  std::int64_t StringAdvance(std::int32_t scale, std::string_view text) const;

  // Loads the unhinted outline of a glyph at `scale` into `out` (points in 26.6, y upward). An
  // index beyond the font loads the empty outline: no points. A glyph that FreeType cannot load
  // (damaged glyph data) gives FreeType's error, every time it is asked for, and leaves `out`
  // empty.
  std::expected<void, Error> LoadGlyph(std::int32_t scale, std::uint32_t glyph,
                                       GlyphBuffer& out) const;

 private:
  struct Impl;
  struct Outline;
  explicit Font(std::unique_ptr<Impl> impl);
  static std::expected<std::shared_ptr<const Font>, Error> parse(
      std::unique_ptr<Impl> impl, std::span<const std::uint8_t> data);
  const Outline& GetOutline(std::uint32_t glyph) const;

  std::unique_ptr<Impl> impl_;
  std::string family_name_;
  std::int32_t units_per_em_ = 0;
  std::int32_t glyph_count_ = 0;
  bool has_kerning_ = false;
};

// The scale of a font face of `size` points at `dpi` dots per inch, in 26.6 pixels per em: the
// nearest integer to size * dpi * 64 / 72. Sizes and resolutions that are 0 or less, or not
// finite, stand in as 12 points and 72 DPI; a scale beyond the 32-bit range saturates.
CHART_EXPORT std::int32_t FaceScale(double size, double dpi);

}  // namespace chart::platform
