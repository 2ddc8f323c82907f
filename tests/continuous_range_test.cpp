/*
 * Pins down how a value between two bounds is mapped onto a pixel offset, including inputs where
 * the arithmetic has no ordinary result. Ranges are built as {min, max, domain} and compared by
 * exact integers or text. The last test goes through a Range handle instead, to show that the
 * handle and the caller's object share one state.
 */
#include "chart/continuous_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "chart/platform/numeric.hpp"
#include "chart/range.hpp"

namespace chart {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ContinuousRange, TranslateDividesBeforeMultiplyingAndRoundsUp) {
  // The scaled fraction is rounded up, below zero too: 5 on [1,8] gives 4/7 * 1000 = 571.4, so
  // 572, and 0 gives -142.9, so -142. For 7 on [0,100], 7/100 * 100 in doubles lands just above 7
  // and becomes 8, where multiplying first would give 7.
  struct Case {
    ContinuousRange range;
    double value;
    std::int64_t want;
  } cases[] = {
      {{1, 8, 1000}, 1, 0},    {{1, 8, 1000}, 8, 1000},  {{1, 8, 1000}, 5, 572},
      {{1, 8, 1000}, 0, -142}, {{1, 8, 1000}, 20, 2715}, {{0, 100, 100}, 7, 8},
      {{8, 1, 1000}, 8, 0},    {{8, 1, 1000}, 1, 1000},  {{8, 1, 1000}, 5, 429},
      {{-10, 10, 0}, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.range.Translate(c.value), c.want) << c.range.String() << " at " << c.value;
  }
  EXPECT_EQ((ContinuousRange{8, 1, 1000}.GetDelta()), -7);
}

TEST(ContinuousRange, TranslateIsDefinedWithoutSpanOrFiniteValues) {
  // No span: every value sits at the start instead of dividing by zero.
  EXPECT_EQ((ContinuousRange{3, 3, 100}.Translate(3)), 0);
  EXPECT_EQ((ContinuousRange{3, 3, 100}.Translate(7)), 0);
  EXPECT_EQ((ContinuousRange{0, 0, 100}.Translate(-kInf)), 0);
  // NaN anywhere gives 0; results beyond the pixel limit saturate.
  EXPECT_EQ((ContinuousRange{0, 10, 100}.Translate(kNaN)), 0);
  EXPECT_EQ((ContinuousRange{kNaN, 10, 100}.Translate(5)), 0);
  EXPECT_EQ((ContinuousRange{0, kInf, 100}.Translate(5)), 0);
  EXPECT_EQ((ContinuousRange{0, 10, 100}.Translate(kInf)), platform::kMaxPixel);
  EXPECT_EQ((ContinuousRange{0, 10, 100}.Translate(-1e300)), -platform::kMaxPixel);
  // 1 / 1e-300 * INT64_MAX overflows a double to infinity, which has to be caught before the
  // conversion to an integer.
  EXPECT_EQ((ContinuousRange{0, 1e-300, INT64_MAX}.Translate(1)), platform::kMaxPixel);
}

TEST(ContinuousRange, IsZeroTreatsNaNBoundsAsUnsetButNotADomain) {
  EXPECT_TRUE(ContinuousRange{}.IsZero());
  EXPECT_TRUE((ContinuousRange{kNaN, kNaN, 0}.IsZero()));
  EXPECT_TRUE((ContinuousRange{kNaN, 0, 0}.IsZero()));
  // A set domain alone makes the range non-zero, even with both bounds at 0.
  EXPECT_FALSE((ContinuousRange{0, 0, 100}.IsZero()));
  EXPECT_FALSE((ContinuousRange{0, 1, 0}.IsZero()));
  EXPECT_FALSE((ContinuousRange{-1, 0, 0}.IsZero()));
}

TEST(ContinuousRange, String) {
  EXPECT_EQ((ContinuousRange{1, 8, 1000}.String()), "ContinuousRange [1.00,8.00] => 1000");
  // -0.125 is exact in binary and its tie goes to the even digit; 2.675 is stored slightly below
  // its decimal value and rounds down.
  EXPECT_EQ((ContinuousRange{-0.125, 2.675, -3}.String()), "ContinuousRange [-0.12,2.67] => -3");
  EXPECT_EQ((ContinuousRange{kNaN, kInf, 0}.String()), "ContinuousRange [NaN,+Inf] => 0");
}

TEST(ContinuousRange, SettersThroughAHandleReachTheCallersRange) {
  auto owned = std::make_shared<ContinuousRange>();
  Range shared = owned;
  shared.SetMin(2);
  shared.SetMax(6);
  shared.SetDomain(40);
  EXPECT_EQ(*owned, (ContinuousRange{2, 6, 40}));
  EXPECT_EQ(shared.GetDelta(), 4);
  EXPECT_EQ(shared.Translate(3), 10);
  EXPECT_FALSE(shared.IsZero());
  EXPECT_FALSE(shared.HasTicks());
}

}  // namespace
}  // namespace chart
