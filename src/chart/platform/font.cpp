/*
 * Loads TrueType fonts through FreeType and answers glyph index, advance, kerning and outline
 * queries in font units, which Scale turns into sizes for a given text size. Parsing checks the
 * font and allocates empty caches; glyph data is then read on first use and kept for the life of
 * the font. A Font is shared as const between threads, so the caches use atomics and queries that
 * reach the FreeType face take one lock. StringAdvance combines the index, advance and kerning
 * lookups to measure text.
 */
#include "chart/platform/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart::platform {

// A glyph as read from the face, kept unscaled so that one cached copy serves every text size.
struct Font::Outline {
  std::vector<GlyphPoint> points;  // font units
  // One past the last point of each contour, as indexes into points.
  std::vector<std::int32_t> ends;
  std::optional<Error> error;  // the glyph could not be loaded
};

// Owns the FreeType objects and the caches. The face has a single glyph slot and other mutable
// state, so once the font is shared, each call on it must hold face_lock. That mutex is not
// recursive: code holding it must not call Index, UnscaledAdvance, UnscaledKern or GetOutline.
struct Font::Impl {
  std::vector<std::uint8_t> data;  // the bytes when copied
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::mutex face_lock;  // FreeType faces are not thread-safe
  bool unicode = false;  // the face has a Unicode character map
  std::size_t glyphs = 0;
  // Glyph indexes and advances are read from the face when first asked for, so that parsing
  // does not walk the whole character map and metrics table. A BMP character's slot holds its
  // glyph index + 1, 0 while unread (calloc'ed: pages never asked for are never touched).
  std::unique_ptr<std::uint32_t[], decltype(&std::free)> bmp{nullptr, &std::free};
  std::unique_ptr<std::atomic<std::int64_t>[]> advances;  // kUnread while unread
  std::unique_ptr<std::atomic<const Outline*>[]> outlines;

  // Lies outside the int32 range of stored advances, so no real advance, negative ones included,
  // can be taken for it.
  static constexpr std::int64_t kUnread = INT64_MIN;

  // The face goes before the library that owns it. Both go before data is freed, since members are
  // destroyed after this body and FreeType reads the font bytes in place. The null checks cover a
  // parse that stopped halfway.
  ~Impl() {
    if (outlines) {
      for (std::size_t i = 0; i < glyphs; ++i) delete outlines[i].load();
    }
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

Error FreeTypeError(const char* what, FT_Error code) {
  const char* text = FT_Error_String(code);
  return Error(std::string("font: ") + what + (text ? std::string(": ") + text : std::string()));
}

// Name ID 1, preferring the Windows Unicode entry in US English, else any Unicode entry, else
// a Macintosh Roman one.
std::string ReadFamilyName(FT_Face face) {
  std::string best;
  int best_rank = 0;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_FONT_FAMILY) continue;
    int rank = 0;
    bool utf16 = false;
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
      rank = 4, utf16 = true;
    } else if (name.platform_id == TT_PLATFORM_MICROSOFT ||
               name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
      rank = 3, utf16 = true;
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
      rank = 2;
    }
    // Ties keep the earlier entry, and entries of other platforms stay at rank 0 and are skipped
    // here.
    if (rank <= best_rank) continue;
    std::string text;
    if (utf16) {
      // The bytes are big-endian UTF-16; a trailing odd byte is ignored.
      for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
        char32_t u = (char32_t{name.string[k]} << 8) | name.string[k + 1];
        if (u >= 0xD800 && u < 0xDC00 && k + 3 < name.string_len) {
          char32_t lo = (char32_t{name.string[k + 2]} << 8) | name.string[k + 3];
          if (lo >= 0xDC00 && lo < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step on k skips the low half.
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            k += 2;
          }
        }
        AppendUtf8(text, u);
      }
    } else {
      for (FT_UInt k = 0; k < name.string_len; ++k) AppendUtf8(text, name.string[k]);
    }
    best = std::move(text);
    best_rank = rank;
  }
  return best;
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::expected<std::shared_ptr<const Font>, Error> Font::Parse(std::span<const std::uint8_t> data) {
  auto impl = std::make_unique<Impl>();
  impl->data.assign(data.begin(), data.end());
  // Moving the unique_ptr leaves the Impl and its vector where they are, so this span stays valid
  // inside parse.
  std::span<const std::uint8_t> copy(impl->data);
  return parse(std::move(impl), copy);
}

// Keeps only a view of the bytes, which must therefore outlive the font.
std::expected<std::shared_ptr<const Font>, Error> Font::ParseStatic(
    std::span<const std::uint8_t> data) {
  return parse(std::make_unique<Impl>(), data);
}

// Needs no lock, as no other thread can see the face yet. On an early return the Impl destructor
// releases whatever was opened so far.
std::expected<std::shared_ptr<const Font>, Error> Font::parse(std::unique_ptr<Impl> impl,
                                                              std::span<const std::uint8_t> data) {
  if (FT_Error e = FT_Init_FreeType(&impl->library))
    return std::unexpected(FreeTypeError("init", e));
  if (FT_Error e = FT_New_Memory_Face(impl->library, data.data(), static_cast<FT_Long>(data.size()),
                                      0, &impl->face)) {
    return std::unexpected(FreeTypeError("parse", e));
  }
  FT_Face face = impl->face;
  FT_ULong glyf_length = 0;
  // With no buffer and a length of 0, FreeType only reports the size of the glyf table. Fonts with
  // CFF outlines have no such table and are refused here.
  if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf_length) != 0 ||
      glyf_length == 0) {
    return std::unexpected(Error("font: not a TrueType font with quadratic outlines"));
  }
  // Scale divides by the units per em, and the loop below reads glyph 0 and glyphs - 1, so neither
  // count may be 0.
  if (face->units_per_EM == 0 || face->num_glyphs <= 0) {
    return std::unexpected(Error("font: no units per em or no glyphs"));
  }
  std::size_t glyphs = static_cast<std::size_t>(face->num_glyphs);
  impl->glyphs = glyphs;

  // The metrics are read here for the first and the last glyph only, for a font that has none.
  impl->advances = std::make_unique<std::atomic<std::int64_t>[]>(glyphs);
  for (std::size_t i = 0; i < glyphs; ++i) impl->advances[i].store(Impl::kUnread);
  for (std::size_t i : {std::size_t{0}, glyphs - 1}) {
    FT_Fixed advance = 0;
    if (FT_Error e = FT_Get_Advance(face, static_cast<FT_UInt>(i), FT_LOAD_NO_SCALE, &advance)) {
      return std::unexpected(FreeTypeError("advances", e));
    }
    impl->advances[i].store(static_cast<std::int32_t>(advance));
  }

  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The selection may fail and leave another map active, so the active map itself is checked.
  // Without a Unicode map, Index answers 0 for all characters.
  impl->unicode = face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE;
  if (impl->unicode) {
    impl->bmp.reset(static_cast<std::uint32_t*>(std::calloc(0x10000, sizeof(std::uint32_t))));
    if (impl->bmp == nullptr) throw std::bad_alloc();
  }
  impl->outlines = std::make_unique<std::atomic<const Outline*>[]>(glyphs);

  std::unique_ptr<Font> font(new Font(std::move(impl)));
  // The local face pointer is still valid after the move, because the new Font now owns the same
  // Impl.
  font->family_name_ = ReadFamilyName(face);
  font->units_per_em_ = face->units_per_EM;
  font->glyph_count_ = static_cast<std::int32_t>(glyphs);
  font->has_kerning_ = FT_HAS_KERNING(face);
  return std::shared_ptr<const Font>(std::move(font));
}

// Glyph 0 stands for a missing character. It is cached as 1, so characters the font lacks are not
// looked up again either. Characters from 0x10000 up have no slot and go to the face each time.
std::uint32_t Font::Index(char32_t c) const {
  if (!impl_->unicode) return 0;
  auto lookUp = [&] {
    std::lock_guard lock(impl_->face_lock);
    return static_cast<std::uint32_t>(FT_Get_Char_Index(impl_->face, c));
  };
  if (c >= 0x10000) return lookUp();
  // Relaxed order is enough, since the number stands alone and refers to no other memory. Threads
  // that race on a slot look up and store the same number.
  std::atomic_ref<std::uint32_t> slot(impl_->bmp[c]);
  if (std::uint32_t known = slot.load(std::memory_order_relaxed)) return known - 1;
  std::uint32_t glyph = lookUp();
  slot.store(glyph + 1, std::memory_order_relaxed);
  return glyph;
}

// Returns font units, and 0 for a glyph out of range. A failed read is stored as 0 too, so it is
// not tried again.
std::int32_t Font::UnscaledAdvance(std::uint32_t glyph) const {
  if (glyph >= impl_->glyphs) return 0;
  std::atomic<std::int64_t>& slot = impl_->advances[glyph];
  std::int64_t known = slot.load(std::memory_order_relaxed);
  if (known != Impl::kUnread) return static_cast<std::int32_t>(known);
  FT_Fixed advance = 0;
  {
    std::lock_guard lock(impl_->face_lock);
    if (FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
  }
  slot.store(static_cast<std::int32_t>(advance), std::memory_order_relaxed);
  return static_cast<std::int32_t>(advance);
}

// Pairs are not cached, so each query on a font with kerning takes the lock.
std::int32_t Font::UnscaledKern(std::uint32_t left, std::uint32_t right) const {
  if (!has_kerning_ || left >= impl_->glyphs || right >= impl_->glyphs) return 0;
  std::lock_guard lock(impl_->face_lock);
  FT_Vector kern{};
  if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &kern) != 0) return 0;
  return static_cast<std::int32_t>(kern.x);
}

// Converts font units to the unit of scale, rounding to nearest with halves away from zero. With
// scale 768 and 2048 units per em, 1002 units give (769536 + 1024) / 2048 = 376. Negative values
// subtract the half because integer division truncates toward zero.
std::int32_t Font::Scale(std::int32_t scale, std::int64_t font_units) const {
  std::int64_t v = font_units * scale;
  std::int64_t half = units_per_em_ / 2;
  v = v >= 0 ? (v + half) / units_per_em_ : (v - half) / units_per_em_;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The returned reference stays valid as long as the font, as a stored outline is never replaced. A
// glyph out of range gets the shared empty outline.
const Font::Outline& Font::GetOutline(std::uint32_t glyph) const {
  static const Outline empty;
  if (glyph >= impl_->glyphs) return empty;
  std::atomic<const Outline*>& slot = impl_->outlines[glyph];
  if (const Outline* o = slot.load(std::memory_order_acquire)) return *o;
  std::lock_guard lock(impl_->face_lock);
  // Another thread may have stored the outline while this one waited for the lock; loading it
  // again would leak the first copy.
  if (const Outline* o = slot.load(std::memory_order_acquire)) return *o;
  auto outline = std::make_unique<Outline>();
  FT_Face face = impl_->face;
  if (FT_Error e =
          FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    // The error is cached with the outline, so LoadGlyph reports it again without another load. A
    // glyph in a format other than an outline stays empty, without an error.
    outline->error = FreeTypeError("glyph", e);
  } else if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    const FT_Outline& o = face->glyph->outline;
    outline->points.reserve(o.n_points);
    for (int i = 0; i < o.n_points; ++i) {
      outline->points.push_back(
          {static_cast<std::int32_t>(o.points[i].x), static_cast<std::int32_t>(o.points[i].y),
           static_cast<std::uint32_t>(FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON)});
    }
    // FreeType gives the index of each contour's last point: contours of 4 and 3 points arrive as
    // 3 and 6 and are stored as 4 and 7.
    for (int i = 0; i < o.n_contours; ++i) outline->ends.push_back(o.contours[i] + 1);
  }
  const Outline* stored = outline.release();
  // Release pairs with the acquire loads above, so a thread that sees the pointer also sees the
  // finished points and ends.
  slot.store(stored, std::memory_order_release);
  return *stored;
}

std::expected<void, Error> Font::LoadGlyph(std::int32_t scale, std::uint32_t glyph,
                                           GlyphBuffer& out) const {
  const Outline& o = GetOutline(glyph);
  if (o.error) {
    // The buffer may still hold an earlier glyph, which must not be drawn in place of the failed
    // one.
    out.Points.clear();
    out.Ends.clear();
    return std::unexpected(*o.error);
  }
  out.Points.resize(o.points.size());
  for (std::size_t i = 0; i < o.points.size(); ++i) {
    out.Points[i] = {Scale(scale, o.points[i].X), Scale(scale, o.points[i].Y), o.points[i].Flags};
  }
  out.Ends = o.ends;
  return {};
}

std::int64_t Font::StringAdvance(std::int32_t scale, std::string_view text) const {
  std::int64_t advance = 0;
  std::uint32_t previous = 0;
  bool first = true;
  for (std::size_t i = 0; i < text.size();) {
    // DecodeRune moves i past the character it reads; the loop has no other step.
    std::uint32_t glyph = Index(DecodeRune(text, i));
    // Kerning applies between neighbours only, so the first glyph has none.
    if (!first) advance += Kern(scale, previous, glyph);
    advance += Advance(scale, glyph);
    previous = glyph;
    first = false;
  }
  return advance;
}

// Gives the pixels per em in 64ths: size 12 at 72 dpi is 768, size 10 at 96 dpi rounds to 853. The
// negated comparisons also catch NaN, which then takes the default.
std::int32_t FaceScale(double size, double dpi) {
  if (!(size > 0) || !std::isfinite(size)) size = 12;
  if (!(dpi > 0) || !std::isfinite(dpi)) dpi = 72;
  return TruncToInt32(std::round(size * dpi * 64 / 72));
}

}  // namespace chart::platform
