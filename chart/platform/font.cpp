/*
 * Loads a TrueType font through FreeType and answers glyph, advance, kerning and outline queries
 * in font units or scaled to a text size. Parse copies the bytes and reads the character map and
 * all advances up front, so those lookups take no lock. Outlines are loaded on first request and
 * cached per glyph; those loads and kerning queries still use the FreeType face and share one
 * mutex.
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
#include <mutex>
#include <optional>
#include <utility>

#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart::platform {

struct Font::Outline {
  std::vector<GlyphPoint> points;  // font units
  // For each contour, the index one past its last point.
  std::vector<std::int32_t> ends;
  std::optional<Error> error;  // the glyph could not be loaded
};

struct Font::Impl {
  // FreeType reads from these bytes without copying them, so they must stay unchanged for as long
  // as the face is open.
  std::vector<std::uint8_t> data;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::mutex face_lock;                                    // FreeType faces are not thread-safe
  std::vector<std::uint16_t> bmp;                          // glyph index of each BMP character
  std::vector<std::pair<char32_t, std::uint32_t>> astral;  // sorted, characters above U+FFFF
  std::vector<std::int32_t> advances;
  std::unique_ptr<std::atomic<const Outline*>[]> outlines;

  ~Impl() {
    // This is null when Parse gave up before allocating the slots; otherwise there is one slot per
    // entry of advances, so that vector must keep its size.
    if (outlines) {
      for (std::size_t i = 0; i < advances.size(); ++i) delete outlines[i].load();
    }
    // The face goes before the library that owns it, and both before the data member, which is
    // freed only after this body has run.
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
  // Rank 0 means no usable name yet; entries that match none of the cases below keep rank 0 and
  // are passed over.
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
    // On equal rank the earlier entry stays.
    if (rank <= best_rank) continue;
    std::string text;
    if (utf16) {
      // These names are big-endian UTF-16; an odd byte at the end is ignored.
      for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
        char32_t u = (char32_t{name.string[k]} << 8) | name.string[k + 1];
        // A high surrogate followed by a low one makes a single character: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = U+1F600. An unpaired surrogate is passed on as it is.
        if (u >= 0xD800 && u < 0xDC00 && k + 3 < name.string_len) {
          char32_t lo = (char32_t{name.string[k + 2]} << 8) | name.string[k + 3];
          if (lo >= 0xDC00 && lo < 0xE000) {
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
  if (FT_Error e = FT_Init_FreeType(&impl->library))
    return std::unexpected(FreeTypeError("init", e));
  if (FT_Error e = FT_New_Memory_Face(impl->library, impl->data.data(),
                                      static_cast<FT_Long>(impl->data.size()), 0, &impl->face)) {
    return std::unexpected(FreeTypeError("parse", e));
  }
  FT_Face face = impl->face;
  FT_ULong glyf_length = 0;
  // With a null buffer and a zero length FreeType only reports the table's size, so this tests
  // that a glyf table exists and is not empty.
  if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf_length) != 0 ||
      glyf_length == 0) {
    return std::unexpected(Error("font: not a TrueType font with quadratic outlines"));
  }
  if (face->units_per_EM == 0 || face->num_glyphs <= 0) {
    return std::unexpected(Error("font: no units per em or no glyphs"));
  }
  std::size_t glyphs = static_cast<std::size_t>(face->num_glyphs);

  impl->advances.resize(glyphs);
  std::vector<FT_Fixed> advances(glyphs);
  // FT_LOAD_NO_SCALE gives advances in font units, so one table serves every text size.
  if (FT_Error e = FT_Get_Advances(face, 0, static_cast<FT_UInt>(glyphs), FT_LOAD_NO_SCALE,
                                   advances.data())) {
    return std::unexpected(FreeTypeError("advances", e));
  }
  for (std::size_t i = 0; i < glyphs; ++i)
    impl->advances[i] = static_cast<std::int32_t>(advances[i]);

  // The result can be ignored because the charmap is checked below; a font without a Unicode map
  // still loads, with every character mapped to glyph 0.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  impl->bmp.assign(0x10000, 0);
  if (face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE) {
    FT_UInt index = 0;
    // FreeType sets index to 0 once the characters run out.
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0;
         c = FT_Get_Next_Char(face, c, &index)) {
      if (c < 0x10000) {
        impl->bmp[c] = static_cast<std::uint16_t>(index);
      } else {
        impl->astral.emplace_back(static_cast<char32_t>(c), index);
      }
    }
    // Index searches this list by bisection and needs it in order.
    std::sort(impl->astral.begin(), impl->astral.end());
  }
  // The slots start out null, which GetOutline takes as not loaded yet.
  impl->outlines = std::make_unique<std::atomic<const Outline*>[]>(glyphs);

  // The Impl moves by pointer and stays at its address, so the local face remains valid below.
  std::unique_ptr<Font> font(new Font(std::move(impl)));
  font->family_name_ = ReadFamilyName(face);
  font->units_per_em_ = face->units_per_EM;
  font->glyph_count_ = static_cast<std::int32_t>(glyphs);
  font->has_kerning_ = FT_HAS_KERNING(face);
  return std::shared_ptr<const Font>(std::move(font));
}

std::uint32_t Font::Index(char32_t c) const {
  if (c < 0x10000) return impl_->bmp[c];
  // Glyph 0 sorts before any other glyph of the same character, so the search lands on the entry
  // for c if there is one. A character not found gives 0, the missing glyph.
  auto it = std::lower_bound(impl_->astral.begin(), impl_->astral.end(),
                             std::pair<char32_t, std::uint32_t>(c, 0));
  return it != impl_->astral.end() && it->first == c ? it->second : 0;
}

std::int32_t Font::UnscaledAdvance(std::uint32_t glyph) const {
  return glyph < impl_->advances.size() ? impl_->advances[glyph] : 0;
}

std::int32_t Font::UnscaledKern(std::uint32_t left, std::uint32_t right) const {
  if (!has_kerning_ || left >= impl_->advances.size() || right >= impl_->advances.size()) return 0;
  // FT_Get_Kerning works on the shared face, so it must not overlap an outline load.
  std::lock_guard lock(impl_->face_lock);
  FT_Vector kern{};
  if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &kern) != 0) return 0;
  return static_cast<std::int32_t>(kern.x);
}

// Rounds to the nearest unit, halves away from zero, so mirrored coordinates stay mirrored. With
// 2048 units per em and scale 768, 1229 gives (943872 + 1024) / 2048 = 461 and -1229 gives -461.
std::int32_t Font::Scale(std::int32_t scale, std::int64_t font_units) const {
  std::int64_t v = font_units * scale;
  std::int64_t half = units_per_em_ / 2;
  v = v >= 0 ? (v + half) / units_per_em_ : (v - half) / units_per_em_;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The reference stays valid as long as the font, since a stored outline is never replaced. The
// first load is a check, a lock and a second check, so each glyph is loaded once; a failed load is
// cached too and reports the same error every time.
const Font::Outline& Font::GetOutline(std::uint32_t glyph) const {
  static const Outline empty;
  if (glyph >= impl_->advances.size()) return empty;
  std::atomic<const Outline*>& slot = impl_->outlines[glyph];
  if (const Outline* o = slot.load(std::memory_order_acquire)) return *o;
  std::lock_guard lock(impl_->face_lock);
  if (const Outline* o = slot.load(std::memory_order_acquire)) return *o;
  auto outline = std::make_unique<Outline>();
  FT_Face face = impl_->face;
  if (FT_Error e =
          FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    outline->error = FreeTypeError("glyph", e);
  } else if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // This outline belongs to the face's single glyph slot and is overwritten by the next load, so
    // its points are copied while the lock is held.
    const FT_Outline& o = face->glyph->outline;
    outline->points.reserve(o.n_points);
    for (int i = 0; i < o.n_points; ++i) {
      outline->points.push_back(
          {static_cast<std::int32_t>(o.points[i].x), static_cast<std::int32_t>(o.points[i].y),
           static_cast<std::uint32_t>(FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON)});
    }
    // FreeType gives the index of a contour's last point; adding 1 makes it an exclusive end.
    for (int i = 0; i < o.n_contours; ++i) outline->ends.push_back(o.contours[i] + 1);
  }
  const Outline* stored = outline.release();
  // The release store pairs with the acquire load above, so a reader that sees the pointer also
  // sees the filled outline. Impl's destructor now owns it.
  slot.store(stored, std::memory_order_release);
  return *stored;
}

std::expected<void, Error> Font::LoadGlyph(std::int32_t scale, std::uint32_t glyph,
                                           GlyphBuffer& out) const {
  const Outline& o = GetOutline(glyph);
  if (o.error) {
    // A failed load leaves no points of an earlier glyph in a reused buffer.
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
    if (!first) advance += Kern(scale, previous, glyph);
    advance += Advance(scale, glyph);
    previous = glyph;
    first = false;
  }
  return advance;
}

std::int32_t FaceScale(double size, double dpi) {
  // The negated comparison also catches NaN, so unusable sizes become 12 and unusable resolutions
  // 72.
  if (!(size > 0) || !std::isfinite(size)) size = 12;
  if (!(dpi > 0) || !std::isfinite(dpi)) dpi = 72;
  // The result is pixels per em in 64ths: 12 points at 72 dpi give 768, and 10 points at 96 dpi
  // give 853.33, rounded to 853.
  return TruncToInt32(std::round(size * dpi * 64 / 72));
}

}  // namespace chart::platform
