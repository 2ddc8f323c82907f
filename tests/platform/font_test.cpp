#include "chart/platform/font.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "chart/defaults.hpp"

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
  EXPECT_EQ(f.Index(0x10FFFF), 0u);
}

TEST(Font, AdvancesAtTheVectorTextScale) {
  const Font& f = **GetDefaultFont();
  // 12 points at 92 DPI: 981 units of 1/64 pixel per em; "Ljp" is 21 pixels wide rounded up.
  std::int32_t scale = 981;
  std::int32_t advance = 0;
  for (char c : std::string("Ljp")) advance += f.Advance(scale, f.Index(c));
  EXPECT_EQ((advance + 63) / 64, 21);
  // Rounding is to nearest, halves away from zero, symmetric for negative values.
  EXPECT_EQ(f.Scale(64, 1024), 32);
  EXPECT_EQ(f.Scale(64, -1024), -32);
  EXPECT_EQ(f.Scale(1, 1024), 1);
  EXPECT_EQ(f.Scale(1, -1024), -1);
  EXPECT_EQ(f.Scale(1, 1023), 0);
}

TEST(Font, GlyphOutlinesAreQuadraticContours) {
  const Font& f = **GetDefaultFont();
  GlyphBuffer buf;
  f.LoadGlyph(2048, f.Index('O'), buf);
  ASSERT_EQ(buf.Ends.size(), 2u);  // outer and inner contour
  EXPECT_EQ(buf.Ends.back(), static_cast<std::int32_t>(buf.Points.size()));
  bool on = false, off = false;
  for (const GlyphPoint& p : buf.Points) ((p.Flags & 1) ? on : off) = true;
  EXPECT_TRUE(on && off);
  f.LoadGlyph(2048, f.Index(' '), buf);
  EXPECT_TRUE(buf.Points.empty());
  f.LoadGlyph(2048, 1u << 30, buf);  // out of range: nothing
  EXPECT_TRUE(buf.Points.empty() && buf.Ends.empty());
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
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      auto f = GetDefaultFont();
      seen[i] = f ? f->get() : nullptr;
      // Glyph loads may race on first use too.
      GlyphBuffer buf;
      (*f)->LoadGlyph(1000, (*f)->Index(static_cast<char32_t>('a' + i)), buf);
    });
  }
  for (auto& t : threads) t.join();
  for (const Font* f : seen) EXPECT_EQ(f, seen[0]);
  EXPECT_NE(seen[0], nullptr);
}

}  // namespace
}  // namespace chart::platform
