/*
 * Checks the geometry of Box, whose aggregate order is Top, Left, Right, Bottom, so a literal such
 * as {1, 2, 15, 15} has Left 2 and Right 15. The tests share no state: they build literal boxes,
 * call one operation and compare the result with exact integers, which also fixes how halves and
 * fractions are rounded. Ordinary sizes come first, then degenerate boxes and coordinates at the
 * ends of the 64-bit range.
 */
#include "chart/box.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/math.hpp"

namespace chart {
namespace {

TEST(Box, ComparisonsAndEquality) {
  Box a{5, 5, 15, 15};
  EXPECT_TRUE(a.Clone().Equals(a));
  EXPECT_FALSE(a.Equals(Box{10, 10, 30, 30}));
  // Bigger means that at least one edge lies strictly further out, so a box is not bigger than
  // itself.
  Box mid{5, 5, 25, 25};
  EXPECT_TRUE(mid.IsBiggerThan({10, 10, 20, 20}));
  EXPECT_FALSE(mid.IsBiggerThan({1, 1, 30, 30}));
  EXPECT_TRUE((Box{1, 1, 30, 30}).IsBiggerThan(mid));
  // Each edge on its own.
  EXPECT_FALSE(mid.IsBiggerThan(mid));
  EXPECT_TRUE((Box{4, 5, 25, 25}).IsBiggerThan(mid));
  EXPECT_TRUE((Box{5, 4, 25, 25}).IsBiggerThan(mid));
  EXPECT_TRUE((Box{5, 5, 26, 25}).IsBiggerThan(mid));
  EXPECT_TRUE((Box{5, 5, 25, 26}).IsBiggerThan(mid));
  EXPECT_FALSE(mid.IsSmallerThan({10, 10, 20, 20}));
  EXPECT_TRUE(mid.IsSmallerThan({1, 1, 30, 30}));
  EXPECT_FALSE((Box{1, 1, 30, 30}).IsSmallerThan(mid));
}

TEST(Box, DerivedBoxes) {
  // Grow takes the outermost of each edge, while Constrain below takes the innermost.
  EXPECT_EQ((Box{1, 2, 15, 15}.Grow({4, 5, 30, 35})), (Box{1, 2, 30, 35}));
  EXPECT_EQ((Box{64, 64, 192, 192}.Constrain({16, 16, 256, 170})), (Box{64, 64, 192, 170}));
  EXPECT_EQ((Box{64, 64, 192, 192}.Constrain({16, 16, 170, 256})), (Box{64, 64, 170, 192}));
  Box inner{5, 5, 95, 95}, bounds{0, 0, 100, 100};
  // The third box passes the top bound by 10, so inner's Top moves in from 5 to 15; in the next
  // case Right moves from 95 to 85.
  EXPECT_EQ(inner.OuterConstrain(bounds, {-10, 5, 50, 50}), (Box{15, 5, 95, 95}));
  EXPECT_EQ(inner.OuterConstrain(bounds, {5, 5, 110, 50}), (Box{5, 5, 85, 95}));
  // Shift takes x before y, the reverse of the field order: Left and Right gain 1, Top and Bottom
  // gain 2.
  EXPECT_EQ((Box{5, 5, 10, 10}.Shift(1, 2)), (Box{7, 6, 11, 12}));
  EXPECT_EQ((Box{10, 10, 20, 30}.Center()), (std::pair<std::int64_t, std::int64_t>{15, 20}));
  EXPECT_EQ((Box{0, 0, 5, 5}.Center()), (std::pair<std::int64_t, std::int64_t>{2, 2}));
  EXPECT_EQ((Box{0, 10, 0, 0}).Width(), 10);  // swapped edges still measure
}

TEST(Box, Fit) {
  Box square{64, 64, 192, 192};
  // The target is 240 by 154, an aspect of about 1.558, so a width of 128 needs a height of 82.
  // The 46 spare pixels are split in two, giving Top 64 + 23 and Bottom 192 - 23.
  EXPECT_EQ(square.Fit({16, 16, 256, 170}), (Box{87, 64, 192, 169}));
  EXPECT_EQ(square.Fit({16, 16, 170, 256}), (Box{64, 87, 169, 192}));
  EXPECT_EQ((Box{5, 5, 1019, 505}.Fit({0, 0, 500, 500})), (Box{5, 262, 762, 505}));
  EXPECT_EQ(square.Fit(square), square);
  // A target without width and height has no aspect: the box comes back unchanged.
  EXPECT_EQ(square.Fit({}), square);
  EXPECT_EQ((Box{}).Fit(square), Box{});
  // A target of zero width shrinks the box to zero width around its middle, 5.
  EXPECT_EQ((Box{0, 0, 10, 0}).Fit({0, 0, 0, 10}), (Box{0, 5, 5, 0}));
}

TEST(Box, BoundedRotate) {
  Box b{5, 5, 20, 10};
  EXPECT_EQ(b.BoundedRotate(Math::DegreesToRadians(45)), (Box{1, 5, 19, 14}));
  EXPECT_EQ(b.BoundedRotate(Math::DegreesToRadians(90)), (Box{0, 9, 14, 15}));
  EXPECT_EQ(b.BoundedRotate(Math::DegreesToRadians(-45)), (Box{0, 6, 19, 14}));
  // A half turn gives swapped edges, Left 19 and Right 4, so callers can't assume Left <= Right.
  EXPECT_EQ(b.BoundedRotate(Math::DegreesToRadians(180)), (Box{8, 19, 4, 5}));
  EXPECT_NO_THROW(b.BoundedRotate(std::nan("")));
}

TEST(Box, TextGettersAndAspect) {
  EXPECT_EQ((Box{1, 2, 3, 4}.String()), "box(1,2,3,4)");
  EXPECT_EQ(Box{}.String(), "box(0,0,0,0)");
  EXPECT_EQ(Box{}.GetTop(), 0);
  // The argument stands in for an edge that was not given; a Top of 3 below wins over it.
  EXPECT_EQ(Box{}.GetTop(7), 7);
  EXPECT_EQ(Box{}.GetTop(0), 0);
  EXPECT_EQ((Box{.Top = 3}.GetTop(7)), 3);
  EXPECT_EQ((Box{.Bottom = 4}.GetBottom(9)), 4);
  EXPECT_TRUE((Box{0, 0, 0, 1}).IsZero() == false);
  // Aspect is a floating-point division, so 10 / 0 is infinity and 0 / 0 is NaN.
  EXPECT_EQ((Box{0, 0, 10, 0}).Aspect(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(Box{}.Aspect()));
}

TEST(Box, ExtremeCoordinatesDoNotOverflow) {
  Box huge{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
  EXPECT_EQ(huge.Width(), INT64_MAX);
  EXPECT_EQ(huge.Height(), INT64_MAX);
  // Sizes are absolute differences saturated at INT64_MAX, whichever way round the edges are.
  struct Case {
    Box box;
    std::int64_t width, height;
  };
  // INT64_MAX to -1 spans 2^63, one more than fits, and saturates; INT64_MAX to 1 fits and must
  // stay exact.
  const Case sizes[] = {
      {{0, INT64_MAX, INT64_MIN, 0}, INT64_MAX, 0}, {{0, INT64_MAX, -1, 0}, INT64_MAX, 0},
      {{0, -1, INT64_MAX, 0}, INT64_MAX, 0},        {{0, 0, INT64_MIN, 0}, INT64_MAX, 0},
      {{0, INT64_MAX, 1, 0}, INT64_MAX - 1, 0},     {{0, INT64_MIN + 1, 0, 0}, INT64_MAX, 0},
      {{INT64_MAX, 0, 0, INT64_MIN}, 0, INT64_MAX}, {{INT64_MAX, 0, 0, -1}, 0, INT64_MAX},
      {{INT64_MIN, 0, 0, 1}, 0, INT64_MAX},
  };
  for (const Case& c : sizes) {
    EXPECT_EQ(c.box.Width(), c.width) << c.box.String();
    EXPECT_EQ(c.box.Height(), c.height) << c.box.String();
  }
  // Left + Width/2, the half rounded down, saturating.
  EXPECT_EQ(huge.Center(), (std::pair<std::int64_t, std::int64_t>{INT64_MIN + (INT64_MAX >> 1),
                                                                  INT64_MIN + (INT64_MAX >> 1)}));
  EXPECT_EQ((Box{0, INT64_MAX, INT64_MIN, 0}.Center()),
            (std::pair<std::int64_t, std::int64_t>{INT64_MAX, 0}));
  // Each edge saturates by itself: Top stays at INT64_MIN and Right at INT64_MAX, while the mixed
  // signs sum to -1.
  EXPECT_EQ(huge.Shift(INT64_MAX, INT64_MIN), (Box{INT64_MIN, -1, INT64_MAX, -1}));
  // The overshoot of 2^63 at the top saturates to INT64_MAX before it is added, hence -1 and not
  // 0.
  EXPECT_EQ(huge.OuterConstrain({}, huge), (Box{-1, -1, 0, 0}));
  // Pixel sizes are held to 2^53, so a fitted box stays inside this one.
  EXPECT_FALSE(huge.Fit({0, 0, 3, 1}).IsBiggerThan(huge));
  EXPECT_NO_THROW(huge.BoundedRotate(1));
  // Minima and maxima start from the 32-bit limits.
  EXPECT_EQ((Box{3000000000, 3000000000, 3000000001, 3000000001}.Grow(
                 {3000000000, 3000000000, 3000000001, 3000000001}))
                .Top,
            2147483647);
}

}  // namespace
}  // namespace chart
