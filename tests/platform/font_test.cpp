/*
 * Tests Font on the embedded default font, on a copy with one damaged glyph and on bytes that are
 * no font. Lengths are measured at a scale, the number of 1/64 pixels per em, which FaceScale
 * derives from points and DPI. Index turns a character into a glyph number, which Advance, Kern
 * and LoadGlyph then take.
 */
#include "chart/platform/font.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "chart/defaults.hpp"
#include "tests/font_bytes.hpp"

namespace chart::platform {
namespace {

TEST(Font, EmbeddedDefaultFontIsRobotoMedium) {
  auto font = GetDefaultFont();
  ASSERT_TRUE(font) << font.error().message();
  const Font& f = **font;
  EXPECT_EQ(f.FamilyName(), "Roboto Medium");
  EXPECT_EQ(f.UnitsPerEm(), 2048);
  EXPECT_EQ(f.GlyphCount(), 3359);
  EXPECT_FALSE(f.HasKerning());
  EXPECT_EQ(f.Kern(981, f.Index('A'), f.Index('V')), 0);
  EXPECT_NE(f.Index('A'), 0u);
  // Characters the font does not cover map to glyph 0, so 0 can be tested for as "missing".
  EXPECT_EQ(f.Index(0x10FFFF), 0u);
}

TEST(Font, AdvancesAtTheVectorTextScale) {
  // f is a bare reference and the test keeps no owner, so the font has to stay alive behind
  // GetDefaultFont.
  const Font& f = **GetDefaultFont();
  // 12 points at 92 DPI: 981 units of 1/64 pixel per em; "Ljp" is 21 pixels wide rounded up.
  std::int32_t scale = 981;
  std::int32_t advance = 0;
  for (char c : std::string("Ljp")) advance += f.Advance(scale, f.Index(c));
  // Adding 63 before the integer division rounds up: 1280 units make 20 pixels, 1281 make 21.
  EXPECT_EQ((advance + 63) / 64, 21);
  // Rounding is to nearest, halves away from zero, symmetric for negative values.
  EXPECT_EQ(f.Scale(64, 1024), 32);
  // Scale computes scale * units / 2048 for this font: 64 * 1024 / 2048 is 32, and 1 * 1023 / 2048
  // falls just short of a half and gives 0.
  EXPECT_EQ(f.Scale(64, -1024), -32);
  EXPECT_EQ(f.Scale(1, 1024), 1);
  EXPECT_EQ(f.Scale(1, -1024), -1);
  EXPECT_EQ(f.Scale(1, 1023), 0);
}

TEST(Font, FaceScaleRoundsAndStandsInForMissingSizes) {
  // The formula is size * dpi * 64 / 72, as a point is 1/72 inch.
  EXPECT_EQ(FaceScale(12, 92), 981);  // 981.33
  EXPECT_EQ(FaceScale(24, 96), 2048);
  EXPECT_EQ(FaceScale(12, 91), 971);   // 970.67
  EXPECT_EQ(FaceScale(0.5625, 1), 1);  // 0.5: halves round away from zero
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // 12 points at 72 DPI is 768; it stands in for sizes and resolutions that are unusable.
  for (auto [size, dpi] : {std::pair{0.0, 0.0},
                           {-3.0, 72.0},
                           {12.0, -1.0},
                           {kNaN, 72.0},
                           {12.0, kNaN},
                           {kInf, 72.0},
                           {12.0, -kInf}}) {
    // The usable half of each pair is already 12 or 72, so the table does not tell whether one or
    // both halves are replaced.
    EXPECT_EQ(FaceScale(size, dpi), 768) << size << " " << dpi;
  }
  // Both inputs are finite and positive, so the huge product is clamped rather than replaced by
  // 768.
  EXPECT_EQ(FaceScale(1e300, 1e10), INT32_MAX);
}

TEST(Font, StringAdvanceSumsGlyphAdvances) {
  const Font& f = **GetDefaultFont();
  EXPECT_EQ(f.StringAdvance(981, ""), 0);
  EXPECT_EQ((f.StringAdvance(981, "Ljp") + 63) / 64, 21);
  EXPECT_EQ(
      f.StringAdvance(981, "Ljp"),
      f.Advance(981, f.Index('L')) + f.Advance(981, f.Index('j')) + f.Advance(981, f.Index('p')));
  // A byte that is not UTF-8 is measured as the replacement character.
  EXPECT_EQ(f.StringAdvance(981, "a\xff"), f.StringAdvance(981, "a\xEF\xBF\xBD"));
  EXPECT_EQ(f.StringAdvance(981, "\xC3\xA9"), f.Advance(981, f.Index(0xE9)));
}

TEST(Font, GlyphOutlinesAreQuadraticContours) {
  const Font& f = **GetDefaultFont();
  GlyphBuffer buf;
  ASSERT_TRUE(f.LoadGlyph(2048, f.Index('O'), buf));
  ASSERT_EQ(buf.Ends.size(), 2u);  // outer and inner contour
  // Ends holds the index just past each contour's last point, so the final entry equals the number
  // of points.
  EXPECT_EQ(buf.Ends.back(), static_cast<std::int32_t>(buf.Points.size()));
  bool on = false, off = false;
  // Bit 0 of Flags marks a point on the curve; the others are control points.
  for (const GlyphPoint& p : buf.Points) ((p.Flags & 1) ? on : off) = true;
  EXPECT_TRUE(on && off);
  // A space loads successfully without an outline. Reusing buf shows that the points of 'O' are
  // cleared.
  EXPECT_TRUE(f.LoadGlyph(2048, f.Index(' '), buf));
  EXPECT_TRUE(buf.Points.empty());
  EXPECT_TRUE(f.LoadGlyph(2048, 1u << 30, buf));  // out of range: nothing
  EXPECT_TRUE(buf.Points.empty() && buf.Ends.empty());
}

TEST(Font, AGlyphThatCannotBeLoadedGivesAnErrorEachTime) {
  const Font& plain = **GetDefaultFont();
  auto damaged = fixtures::ParsedFont(
      fixtures::WithDamagedGlyph(fixtures::EmbeddedFontBytes(), plain.Index('A')));
  ASSERT_TRUE(damaged);
  GlyphBuffer buf;
  // The second pass guards against a failed load being remembered as an empty glyph. Loading 'O'
  // first fills the buffer, so the later check proves that the failure empties it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(damaged->LoadGlyph(2048, damaged->Index('O'), buf));
    EXPECT_FALSE(buf.Points.empty());
    auto loaded = damaged->LoadGlyph(2048, damaged->Index('A'), buf);
    ASSERT_FALSE(loaded) << "attempt " << attempt;
    EXPECT_EQ(loaded.error().message().rfind("font: glyph", 0), 0u) << loaded.error().message();
    EXPECT_TRUE(buf.Points.empty() && buf.Ends.empty());
  }
}

TEST(Font, RejectsBytesThatAreNoTrueTypeFont) {
  std::vector<std::uint8_t> junk(1000, 0x41);
  auto f = Font::Parse(junk);
  ASSERT_FALSE(f);
  EXPECT_FALSE(f.error().message().empty());
  EXPECT_FALSE(Font::Parse({}));
}

TEST(Font, DefaultFontIsParsedOnceAcrossThreads) {
  std::vector<const Font*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own element of a vector that is never resized, so no lock is
  // needed; the results are read after all threads have joined.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      auto f = GetDefaultFont();
      seen[i] = f ? f->get() : nullptr;
      // Glyph loads may race on first use too.
      GlyphBuffer buf;
      (void)(*f)->LoadGlyph(1000, (*f)->Index(static_cast<char32_t>('a' + i)), buf);
    });
  }
  for (auto& t : threads) t.join();
  for (const Font* f : seen) EXPECT_EQ(f, seen[0]);
  EXPECT_NE(seen[0], nullptr);
}

}  // namespace
}  // namespace chart::platform
