/*
 * Pins how doubles and 64-bit sums behave at the edges of integer ranges: the pixel and 32-bit
 * conversions clamp and map NaN to 0, while TruncToInt64 reports failure instead.
 */
#include "chart/platform/numeric.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace chart::platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Numeric, PixelConversionsTruncateAndSaturate) {
  EXPECT_EQ(TruncToPixel(2.9), 2);
  EXPECT_EQ(TruncToPixel(-2.9), -2);
  EXPECT_EQ(TruncToPixel(std::nan("")), 0);
  EXPECT_EQ(TruncToPixel(kInf), kMaxPixel);
  EXPECT_EQ(TruncToPixel(-1e300), -kMaxPixel);
  EXPECT_EQ(CeilToPixel(2.1), 3);
  EXPECT_EQ(CeilToPixel(-2.1), -2);
  EXPECT_EQ(RoundToPixel(2.5), 3);
  EXPECT_EQ(RoundToPixel(-2.5), -3);
  EXPECT_EQ(TruncToInt32(1e12), INT32_MAX);
  EXPECT_EQ(TruncToInt32(std::nan("")), 0);
}

TEST(Numeric, Int64ConversionUsesTheWholeRange) {
  EXPECT_EQ(TruncToInt64(-9223372036854775808.0), INT64_MIN);
  // This is 2^63 - 1024, the largest double below 2^63; the next double is 2^63 itself, which no
  // longer fits.
  EXPECT_EQ(TruncToInt64(9223372036854774784.0), 9223372036854774784);
  EXPECT_FALSE(TruncToInt64(9223372036854775808.0));
  EXPECT_FALSE(TruncToInt64(std::nan("")));
  EXPECT_FALSE(TruncToInt64(-kInf));
  EXPECT_EQ(TruncToInt64(-1.5), -1);
  EXPECT_EQ(SatAdd(INT64_MAX, 1), INT64_MAX);
  EXPECT_EQ(SatSub(INT64_MIN, 1), INT64_MIN);
  // The true result is 2^63, one more than INT64_MAX, so it clamps.
  EXPECT_EQ(SatSub(0, INT64_MIN), INT64_MAX);
}

}  // namespace
}  // namespace chart::platform
