/*
 * Checks palette lookups by index, the named colours and the shared default font. Palette indexes
 * wrap around in both directions, and the alternate palette is four colours of its own followed by
 * the five of the default one. The last test puts a loader that fails twice behind the cache, to
 * show that errors are passed on and the load is retried.
 */
#include "chart/defaults.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "chart/drawing/color.hpp"
#include "chart/platform/load_once.hpp"

namespace chart {
namespace {

TEST(Defaults, PalettesRepeatByIndex) {
  EXPECT_EQ(GetDefaultColor(0), (Color{0, 116, 217, 255}));
  EXPECT_EQ(GetDefaultColor(5), GetDefaultColor(0));
  EXPECT_EQ(GetDefaultColor(7), (Color{217, 0, 116, 255}));
  EXPECT_EQ(GetAlternateColor(0), (Color{106, 195, 203, 255}));
  EXPECT_EQ(GetAlternateColor(4), (Color{0, 116, 217, 255}));
  EXPECT_EQ(GetAlternateColor(9), GetAlternateColor(0));
  EXPECT_EQ(GetAlternateColor(10), (Color{42, 190, 137, 255}));
}

TEST(Defaults, PaletteColours) {
  const Color series[] = {{0, 116, 217, 255},
                          {0, 217, 101, 255},
                          {217, 0, 116, 255},
                          {0, 217, 210, 255},
                          {217, 101, 0, 255}};
  const Color own[] = {
      {106, 195, 203, 255}, {42, 190, 137, 255}, {110, 128, 139, 255}, {240, 174, 90, 255}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GetDefaultColor(i), series[i]) << i;
    EXPECT_EQ(GetAlternateColor(4 + i), series[i]) << i;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetAlternateColor(i), own[i]) << i;
}

TEST(Defaults, NegativeIndexesCountBackFromTheEnd) {
  EXPECT_EQ(GetDefaultColor(-1), DefaultColors[4]);
  EXPECT_EQ(GetAlternateColor(-9), DefaultAlternateColors[0]);
  // INT64_MIN % 5 is -3, and adding 5 gives entry 2. The remainder is taken first because
  // INT64_MIN has no positive counterpart in 64 bits.
  EXPECT_EQ(GetDefaultColor(INT64_MIN), DefaultColors[((INT64_MIN % 5) + 5) % 5]);
}

TEST(Defaults, NamedColoursOfTheTwoPackagesDiffer) {
  EXPECT_EQ(ColorBlack, (Color{51, 51, 51, 255}));
  EXPECT_NE(ColorBlack, drawing::ColorBlack);
  EXPECT_EQ(ColorWhite, drawing::ColorWhite);
  EXPECT_EQ(DefaultBackgroundPadding, (Box{5, 5, 5, 5}));
}

TEST(Defaults, DefaultFontIsShared) {
  auto a = GetDefaultFont();
  auto b = GetDefaultFont();
  ASSERT_TRUE(a && b);
  // Compares addresses, not contents: both calls must hand out the same font object.
  EXPECT_EQ(a->get(), b->get());
  EXPECT_EQ((*a)->FamilyName(), "Roboto Medium");
}

// The default font's cache with a parse that fails twice before it succeeds, counting its calls.
std::atomic<int> fontLoads{0};
std::expected<FontPtr, Error> FlakyFont() {
  // fetch_add returns the count before the increment, so the calls that see 0 and 1 fail and the
  // third one loads.
  if (fontLoads.fetch_add(1) < 2) return std::unexpected(Error("font: damaged"));
  return GetDefaultFont();
}

TEST(Defaults, AFailedDefaultFontParseIsReturnedAndTriedAgain) {
  static platform::LoadOnce<FontPtr> cache(&FlakyFont);  // its font is kept for good
  for (int i = 0; i < 2; ++i) {
    auto failed = cache.Get();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "font: damaged");
  }
  auto loaded = cache.Get();
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)->FamilyName(), "Roboto Medium");
  EXPECT_EQ(cache.Get()->get(), loaded->get());
  // Two failures and one success; the fourth Get ran no load.
  EXPECT_EQ(fontLoads, 3);  // kept once loaded
}

}  // namespace
}  // namespace chart
