/*
 * Pins colours, affine matrices and unit conversions to exact or near-exact values. The tests
 * share no state. A Matrix maps (x, y) to (x*m[0] + y*m[2] + m[4], x*m[1] + y*m[3] + m[5]), and
 * the expected numbers rest on that layout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "chart/drawing/color.hpp"
#include "chart/drawing/matrix.hpp"
#include "chart/drawing/units.hpp"

namespace chart::drawing {
namespace {

TEST(Color, PremultipliedSixteenBitForm) {
  using A = std::array<std::uint32_t, 4>;
  // Channels are widened to sixteen bits and multiplied by alpha: 128 * 257 is 0x8080, and full
  // red at that alpha is 0x8080 too.
  EXPECT_EQ((Color{255, 0, 0, 128}.RGBA()), (A{0x8080, 0, 0, 0x8080}));
  EXPECT_EQ((Color{200, 100, 50, 0}.RGBA()), (A{0, 0, 0, 0}));
  EXPECT_EQ((Color{255, 1, 0, 255}.RGBA()), (A{65535, 257, 0, 65535}));
}

TEST(Color, ZeroWithAlphaAndText) {
  EXPECT_TRUE((Color{}).IsZero());
  EXPECT_FALSE((Color{0, 0, 0, 1}).IsZero());
  EXPECT_EQ((Color{0, 116, 217, 255}.WithAlpha(64)), (Color{0, 116, 217, 64}));
  EXPECT_EQ(ColorWhite.String(), "rgba(255,255,255,1.0)");
  EXPECT_EQ((Color{51, 51, 51, 255}.String()), "rgba(51,51,51,1.0)");
  // 64 / 255 is about 0.251, which one decimal shows as 0.3.
  EXPECT_EQ((Color{0, 0, 0, 64}.String()), "rgba(0,0,0,0.3)");
  EXPECT_EQ(ColorTransparent.String(), "rgba(0,0,0,0.0)");
}

TEST(Matrix, TranslateAndRotateApplyBeforeTheTransform) {
  Matrix m = NewIdentityMatrix();
  m.Translate(10, 20);
  m.Rotate(std::numbers::pi / 2);
  double x = 1, y = 0;
  double u = x * m[0] + y * m[2] + m[4];
  double v = x * m[1] + y * m[3] + m[5];
  // (1, 0) turns to (0, 1) and then moves to (10, 21); the other order would give (-20, 11).
  EXPECT_NEAR(u, 10, 1e-12);
  EXPECT_NEAR(v, 21, 1e-12);
  Matrix r = NewIdentityMatrix();
  r.Rotate(0.3);
  EXPECT_DOUBLE_EQ(r[0], std::cos(0.3));
  EXPECT_DOUBLE_EQ(r[1], std::sin(0.3));
  EXPECT_DOUBLE_EQ(r[2], -std::sin(0.3));
}

TEST(Matrix, TranslateAndRotateOfAGeneralMatrix) {
  Matrix t{{2, 3, 5, 7, 11, 13}};
  t.Translate(1, 10);
  // 2*1 + 5*10 + 11 = 63 and 3*1 + 7*10 + 13 = 86; the linear part stays.
  EXPECT_EQ(t, (Matrix{{2, 3, 5, 7, 63, 86}}));
  // cos 0.6, sin 0.8.
  Matrix r{{2, 3, 5, 7, 11, 13}};
  r.Rotate(std::atan2(0.8, 0.6));
  // For example 0.6*2 + 0.8*5 = 5.2 and 0.6*5 - 0.8*2 = 1.4.
  const double want[] = {5.2, 7.4, 1.4, 1.8, 11, 13};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(r[i], want[i], 1e-12) << i;
}

TEST(Matrix, ScaleEstimate) {
  EXPECT_DOUBLE_EQ(NewIdentityMatrix().GetScale(), std::sqrt(2 * 0.707106781 * 0.707106781));
  EXPECT_NEAR(NewIdentityMatrix().GetScale(), 0.99999999974, 1e-11);
  Matrix twice{{2, 0, 0, 2, 0, 0}};
  EXPECT_DOUBLE_EQ(twice.GetScale(), 2 * NewIdentityMatrix().GetScale());
}

TEST(Units, PointsFixedPointAndDistances) {
  EXPECT_DOUBLE_EQ(PointsToPixels(96, 10), 10 * 96 / 72.0);
  EXPECT_EQ(PointsToPixels(72, 10), 10);
  EXPECT_EQ(PointsToPixels(0, 10), 0);
  EXPECT_EQ(fUnitsToFloat64(64), 1.0);
  EXPECT_EQ(fUnitsToFloat64(-32), -0.5);
  EXPECT_EQ(fUnitsToFloat64(1), 0.015625);
  EXPECT_EQ(fUnitsToFloat64(INT32_MIN), INT32_MIN / 64.0);  // no overflow at the extremes
  // 640 / 64 is 10, negated because font y runs upward.
  auto [x, y] = pointToF64Point({128, 640, 1});
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, -10);
  EXPECT_EQ(distance(1, 1, 4, 5), 5);
}

}  // namespace
}  // namespace chart::drawing
