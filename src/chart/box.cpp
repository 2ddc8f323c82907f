/*
 * Does the rectangle arithmetic behind chart layout. The operations are const and return new
 * values, so results can be chained without changing the source box. Width and Height are absolute
 * distances, so a box turned inside out still reports a positive size, and Center, Aspect and Fit
 * build on them.
 */
#include "chart/box.hpp"

#include <cmath>

#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {

using platform::SatAdd;
using platform::SatSub;

std::string Box::String() const {
  return "box(" + platform::FormatInt(Top) + "," + platform::FormatInt(Left) + "," +
         platform::FormatInt(Right) + "," + platform::FormatInt(Bottom) + ")";
}

namespace {

// |a - b|, saturating at INT64_MAX: the unsigned difference of the larger and the smaller edge
// always fits in 64 bits.
std::int64_t AbsDiff(std::int64_t a, std::int64_t b) {
  const std::uint64_t d = a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                                 : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  return d > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t Box::Width() const { return AbsDiff(Right, Left); }

std::int64_t Box::Height() const { return AbsDiff(Bottom, Top); }

std::pair<std::int64_t, std::int64_t> Box::Center() const {
  // Halves round down: Left 10 and Right 15 give 12.
  return {SatAdd(Left, Width() >> 1), SatAdd(Top, Height() >> 1)};
}

// Zero height gives infinity, or NaN when the width is zero too; Fit tests for the NaN.
double Box::Aspect() const { return static_cast<double>(Width()) / static_cast<double>(Height()); }

bool Box::IsBiggerThan(const Box& other) const {
  // One edge outside is enough here, while IsSmallerThan needs all four strictly inside, so equal
  // boxes are neither.
  return Top < other.Top || Bottom > other.Bottom || Left < other.Left || Right > other.Right;
}

bool Box::IsSmallerThan(const Box& other) const {
  return Top > other.Top && Bottom < other.Bottom && Left > other.Left && Right < other.Right;
}

Box Box::Grow(const Box& other) const {
  return {Math::MinInt({Top, other.Top}), Math::MinInt({Left, other.Left}),
          Math::MaxInt({Right, other.Right}), Math::MaxInt({Bottom, other.Bottom})};
}

Box Box::Shift(std::int64_t x, std::int64_t y) const {
  return {SatAdd(Top, y), SatAdd(Left, x), SatAdd(Right, x), SatAdd(Bottom, y)};
}

Box Box::Fit(const Box& other) const {
  double ba = Aspect();
  double oa = other.Aspect();
  // With equal shapes, or a 0 by 0 box on either side, there is nothing to fit and the box stays
  // as it is.
  if (oa == ba || std::isnan(oa) || std::isnan(ba)) return Clone();
  double bw = static_cast<double>(Width());
  double bh = static_cast<double>(Height());
  std::int64_t bw2 = platform::TruncToPixel(bw) >> 1;
  std::int64_t bh2 = platform::TruncToPixel(bh) >> 1;
  // A relatively wider target keeps the width and cuts the height around the middle. A 100 by 100
  // box at 0 fitted to 200 by 100 has noh2 = 25, so Top is 25 and Bottom 75. Otherwise the height
  // stays and the width is cut.
  if (oa > ba) {
    std::int64_t noh2 = platform::TruncToPixel(bw / oa) >> 1;
    return {SatSub(SatAdd(Top, bh2), noh2), Left, Right, SatAdd(SatAdd(Top, bh2), noh2)};
  }
  std::int64_t now2 = platform::TruncToPixel(bh * oa) >> 1;
  return {Top, SatSub(SatAdd(Left, bw2), now2), SatAdd(SatAdd(Left, bw2), now2), Bottom};
}

Box Box::Constrain(const Box& other) const {
  // Boxes that do not overlap give crossed edges: Right 10 against Left 20 yields Left 20 and
  // Right 10.
  return {Math::MaxInt({Top, other.Top}), Math::MaxInt({Left, other.Left}),
          Math::MinInt({Right, other.Right}), Math::MinInt({Bottom, other.Bottom})};
}

Box Box::OuterConstrain(const Box& bounds, const Box& other) const {
  Box b = *this;
  // Each edge moves inward by as much as other sticks out of bounds there: with bounds.Left 5 and
  // other.Left -3, a Left of 20 becomes 28. Large overhangs can make edges cross.
  if (other.Top < bounds.Top) b.Top = SatAdd(Top, SatSub(bounds.Top, other.Top));
  if (other.Left < bounds.Left) b.Left = SatAdd(Left, SatSub(bounds.Left, other.Left));
  if (other.Right > bounds.Right) b.Right = SatSub(Right, SatSub(other.Right, bounds.Right));
  if (other.Bottom > bounds.Bottom) b.Bottom = SatSub(Bottom, SatSub(other.Bottom, bounds.Bottom));
  return b;
}

Box Box::BoundedRotate(double radians) const {
  // All four corners turn about the center of the unrotated box.
  auto [cx, cy] = Center();
  auto lt = Math::RotateCoordinate(cx, cy, Left, Top, radians);
  auto lb = Math::RotateCoordinate(cx, cy, Left, Bottom, radians);
  auto rt = Math::RotateCoordinate(cx, cy, Right, Top, radians);
  auto rb = Math::RotateCoordinate(cx, cy, Right, Bottom, radians);
  return {Math::MinInt({lt.second, rt.second}), Math::MinInt({lt.first, lb.first}),
          Math::MaxInt({rt.first, rb.first}), Math::MaxInt({lb.second, rb.second})};
}

}  // namespace chart
