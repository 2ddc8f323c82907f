/*
 * Checks the numeric helpers of Math and the conversion between Time and double. Each test calls
 * the functions directly with small literal inputs and shares nothing but the two constants below.
 * Most doubles are compared with EXPECT_EQ, so even a reordered floating-point expression can fail
 * a test. Edge cases such as empty lists, NaN, infinities and integer limits are part of the
 * expected behaviour.
 */
#include "chart/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace chart {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Math, MinAndMax) {
  EXPECT_EQ(Math::MinAndMax(std::vector<double>{1, 2, 3, 4}), (std::pair<double, double>{1, 4}));
  EXPECT_EQ(Math::MinAndMax(std::vector<double>{4, 2, 3, 1}), (std::pair<double, double>{1, 4}));
  EXPECT_EQ(Math::MinAndMax({}), (std::pair<double, double>{0, 0}));
  // Where a NaN stands matters: behind the front it is ignored, at the front it makes both results
  // NaN although 1 follows.
  auto [mn, mx] = Math::MinAndMax(std::vector<double>{2, std::nan(""), -kInf, 5});
  EXPECT_EQ(mn, -kInf);
  EXPECT_EQ(mx, 5);
  auto nan_first = Math::MinAndMax(std::vector<double>{std::nan(""), 1});
  EXPECT_TRUE(std::isnan(nan_first.first) && std::isnan(nan_first.second));
}

TEST(Math, MinAndMaxOfTime) {
  Time now = Float64ToTime(1.7e18);
  auto day = std::chrono::hours(24);
  std::vector<Time> a(4);
  // a runs backwards, from one day before now in a[0] to four days before in a[3], so a[3] is the
  // minimum.
  for (int i = 0; i < 4; ++i) a[i] = now.Add(-(i + 1) * day);
  std::vector<Time> b{a[3], a[1], a[2], a[0]};
  for (const auto& list : {a, b}) {
    auto [mn, mx] = Math::MinAndMaxOfTime(list);
    EXPECT_TRUE(mn.Equal(a[3]));
    EXPECT_TRUE(mx.Equal(a[0]));
  }
  auto [e1, e2] = Math::MinAndMaxOfTime({});
  EXPECT_TRUE(e1.IsZero() && e2.IsZero());
}

TEST(Math, RoundingSteps) {
  struct Case {
    double delta, step;
  };
  // The bound is strict: 11 lies above 10 and gives 1, while 10 itself drops to the next lower
  // step, 0.1. Steps stop growing at 1e9, and a delta that is not positive gives 0.
  for (const Case& c : {Case{1001, 100},
                        {101, 10},
                        {11, 1},
                        {10, 0.1},
                        {1, 0.01},
                        {0.5, 0.01},
                        {2e10, 1e9},
                        {0, 0},
                        {-1, 0},
                        {std::nan(""), 0},
                        {kInf, 1e9}}) {
    EXPECT_EQ(Math::GetRoundToForDelta(c.delta), c.step) << c.delta;
  }
  EXPECT_EQ(Math::RoundUp(0.49, 0.1), 0.5);
  EXPECT_EQ(Math::RoundUp(0.51, 1.0), 1.0);
  EXPECT_EQ(Math::RoundUp(0.49988, 0.0001), 0.4999);
  EXPECT_EQ(Math::RoundDown(0.51, 0.1), 0.5);
  EXPECT_EQ(Math::RoundDown(1.01, 1.0), 1.0);
  EXPECT_EQ(Math::RoundDown(0.50011, 0.0001), 0.5001);
  // A step of 0, which GetRoundToForDelta returns for an empty range, yields NaN, not the value
  // unchanged.
  EXPECT_TRUE(std::isnan(Math::RoundUp(5, 0)));
}

TEST(Math, NormalizeAndSums) {
  // The total is 40, so 7 has a share of 0.175 but comes out as 0.1749. Shares are cut to four
  // decimals, and here they add up to 0.9998, not 1.
  EXPECT_EQ(Math::Normalize(std::vector<double>{10, 9, 8, 7, 6}),
            (std::vector<double>{0.25, 0.225, 0.2, 0.1749, 0.1499}));
  auto zero = Math::Normalize(std::vector<double>{0, 1, -1});
  EXPECT_TRUE(std::isnan(zero[0]));
  EXPECT_EQ(zero[1], kInf);
  EXPECT_EQ(zero[2], -kInf);
  EXPECT_TRUE(Math::Normalize({}).empty());
  EXPECT_EQ(Math::Sum({1, 2, 3.5}), 6.5);
  EXPECT_EQ(Math::PercentDifference(1.0, 1.5), 0.5);
  EXPECT_EQ(Math::PercentDifference(2.0, 1.0), -0.5);
  EXPECT_EQ(Math::PercentDifference(0, 5), 0);
}

TEST(Math, IntegerMinimaAndMaxima) {
  EXPECT_EQ(Math::MinInt(std::span<const std::int64_t>{}), 2147483647);
  EXPECT_EQ(Math::MaxInt(std::span<const std::int64_t>{}), -2147483648);
  EXPECT_EQ(Math::MinInt({3, -7, 5}), -7);
  EXPECT_EQ(Math::MaxInt({3, -7, 5}), 5);
  // An input above the 32-bit maximum loses to the result for an empty list, although the elements
  // are 64 bits wide.
  EXPECT_EQ(Math::MinInt({3000000000}), 2147483647);
  EXPECT_EQ(Math::AbsInt(-4), 4);
  // INT64_MIN has no positive counterpart in 64 bits, so the result can be negative.
  EXPECT_EQ(Math::AbsInt(INT64_MIN), INT64_MIN);
}

TEST(Math, Angles) {
  const double expected[] = {0,
                             kPi / 4,
                             kPi / 2,
                             3 * kPi / 4,
                             kPi,
                             3.9269908169872414,
                             4.71238898038469,
                             5.497787143782138};
  for (int i = 0; i < 8; ++i) {
    double degrees = 45.0 * i;
    EXPECT_EQ(Math::DegreesToRadians(degrees), expected[i]) << degrees;
    EXPECT_EQ(Math::PercentToRadians(degrees / 360), expected[i]) << degrees;
    EXPECT_EQ(Math::RadiansToDegrees(expected[i]), degrees) << degrees;
  }
  EXPECT_EQ(Math::RadiansToDegrees(Math::kTwoPi), 0);
  EXPECT_EQ(Math::RadiansToDegrees(-kPi / 2), -90);
  EXPECT_EQ(Math::RadianAdd(kPi / 2, kPi / 2), kPi);
  EXPECT_EQ(Math::RadianAdd(kPi / 2, kPi), 4.71238898038469);
  EXPECT_EQ(Math::RadianAdd(kPi, Math::kTwoPi), kPi);
  EXPECT_EQ(Math::RadianAdd(kPi, -Math::kTwoPi), kPi);
  // A sum of exactly one turn is kept, while 3 pi folds to pi and -5 pi to -pi, keeping its sign.
  EXPECT_EQ(Math::RadianAdd(0, Math::kTwoPi), Math::kTwoPi);
  EXPECT_EQ(Math::RadianAdd(0, -5 * kPi), -kPi);
}

TEST(Math, PointsOnCirclesAndRotation) {
  using P = std::pair<std::int64_t, std::int64_t>;
  // Angle 0 points straight up and grows clockwise, as y increases downwards.
  EXPECT_EQ(Math::CirclePoint(100, 100, 50, 0), (P{100, 50}));
  EXPECT_EQ(Math::CirclePoint(100, 100, 50, kPi / 2), (P{150, 100}));
  EXPECT_EQ(Math::CirclePoint(100, 100, 50, kPi), (P{100, 150}));
  EXPECT_EQ(Math::CirclePoint(100, 100, 50, 3 * kPi / 2), (P{50, 100}));
  EXPECT_EQ(Math::RotateCoordinate(10, 10, 5, 10, Math::DegreesToRadians(90)), (P{10, 5}));
  // The offset (-5, 0) turns into about (-3.54, -3.54), which is cut to -3 before the centre is
  // added: 7, not 6.
  EXPECT_EQ(Math::RotateCoordinate(10, 10, 5, 10, Math::DegreesToRadians(45)), (P{7, 7}));
  // Non-finite angles and radii give the centre instead of undefined conversions.
  EXPECT_EQ(Math::CirclePoint(100, 100, std::nan(""), 1), (P{100, 100}));
  EXPECT_EQ(Math::RotateCoordinate(10, 10, 5, 10, kInf), (P{10, 10}));
}

TEST(AxisTime, RoundTripsThroughDoubles) {
  Time t = Time::FromUnixNanos(1'500'000'000'123'456'789);
  Time back = Float64ToTime(TimeToFloat64(t));
  // Doubles near 1.5e18 lie 256 apart, so rounding to the nearest one moves the time by up to 128
  // ns.
  EXPECT_LE(std::abs(back.Sub(t).count()), 128);
  Time exact = Time::FromUnixNanos(1'500'000'000'000'000'000);
  EXPECT_TRUE(Float64ToTime(TimeToFloat64(exact)).Equal(exact));
  EXPECT_TRUE(Float64ToTime(std::nan("")).IsZero());
  EXPECT_EQ(*Float64ToTime(kInf).UnixNanos(), INT64_MAX);
  EXPECT_EQ(*Float64ToTime(-1e300).UnixNanos(), INT64_MIN);
  // The fraction is cut towards zero; rounding down would give -2.
  EXPECT_EQ(Float64ToTime(-1.9).UnixNanos(), -1);
}

}  // namespace
}  // namespace chart
