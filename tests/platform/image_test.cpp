/*
 * Checks the pixel buffer's layout, its bounds handling and its size limits. Pixels lie row by
 * row, four bytes each with no padding, and accessors must tolerate coordinates outside the image.
 */
#include "chart/platform/image.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace chart::platform {
namespace {

TEST(RgbaImageTest, StartsTransparentBlackWithRowStride) {
  RgbaImage img(3, 2);
  EXPECT_EQ(img.Width(), 3);
  EXPECT_EQ(img.Height(), 2);
  EXPECT_EQ(img.Stride(), 12u);
  ASSERT_EQ(img.Pixels().size(), 24u);
  for (auto b : img.Pixels()) EXPECT_EQ(b, 0);

  img.Set(2, 1, {10, 20, 30, 40});
  EXPECT_EQ(img.At(2, 1), (Rgba8{10, 20, 30, 40}));
  // Byte 23, the last of the buffer: one 12-byte row, two 4-byte pixels, then alpha as the fourth
  // channel.
  EXPECT_EQ(img.Pixels()[1 * 12 + 2 * 4 + 3], 40);
  EXPECT_EQ(img.Row(1).data(), img.Pixels().data() + 12);
  EXPECT_EQ(img.Row(1).size(), 12u);
}

TEST(RgbaImageTest, OutsideAccessIsHarmless) {
  RgbaImage img(2, 2);
  img.Set(-1, 0, {1, 1, 1, 1});
  // Row 2 would begin at byte 16, just past the end of this 16-byte buffer.
  img.Set(0, 2, {1, 1, 1, 1});
  for (auto b : img.Pixels()) EXPECT_EQ(b, 0);
  EXPECT_EQ(img.At(2, 0), Rgba8{});
  EXPECT_EQ(img.At(0, -1), Rgba8{});
  EXPECT_TRUE(img.Row(2).empty());
  EXPECT_TRUE(img.Row(-1).empty());
}

TEST(RgbaImageTest, EmptyAndNegativeSizes) {
  // One zero side is enough to be empty, and negative sides must not be reported back.
  for (auto [w, h] : {std::pair{0, 0}, {5, 0}, {0, 5}, {-3, 4}, {INT_MIN, INT_MIN}}) {
    RgbaImage img(w, h);
    EXPECT_TRUE(img.Empty());
    EXPECT_GE(img.Width(), 0);
    EXPECT_GE(img.Height(), 0);
    EXPECT_TRUE(img.Pixels().empty());
    EXPECT_TRUE(img.Row(0).empty());
  }
  EXPECT_TRUE(RgbaImage().Empty());
}

TEST(RgbaImageTest, UnaddressableSizeThrowsInsteadOfOverflowing) {
  // 4 * INT_MAX * INT_MAX bytes does not fit a vector; the size must not wrap into a small one.
  EXPECT_THROW(RgbaImage(INT_MAX, INT_MAX), std::length_error);
}

}  // namespace
}  // namespace chart::platform
