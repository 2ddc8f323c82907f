// The integer rectangle of every layout decision: Top, Left, Right, Bottom in pixels, y growing
// downward. Widths and heights are absolute differences; the all-zero box means unset.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "chart/export.hpp"

namespace chart {

struct CHART_EXPORT Box {
  std::int64_t Top{};
  std::int64_t Left{};
  std::int64_t Right{};
  std::int64_t Bottom{};

  bool IsZero() const { return Top == 0 && Left == 0 && Right == 0 && Bottom == 0; }
  // "box(Top,Left,Right,Bottom)".
  std::string String() const;

  // The field when it is not 0, else the default (even when that is 0 too); 0 without one.
  std::int64_t GetTop() const { return Top; }
  std::int64_t GetTop(std::int64_t d) const { return Top != 0 ? Top : d; }
  std::int64_t GetLeft() const { return Left; }
  std::int64_t GetLeft(std::int64_t d) const { return Left != 0 ? Left : d; }
  std::int64_t GetRight() const { return Right; }
  std::int64_t GetRight(std::int64_t d) const { return Right != 0 ? Right : d; }
  std::int64_t GetBottom() const { return Bottom; }
  std::int64_t GetBottom(std::int64_t d) const { return Bottom != 0 ? Bottom : d; }

  std::int64_t Width() const;
  std::int64_t Height() const;
  // x = Left + Width/2, y = Top + Height/2, halves rounded down.
  std::pair<std::int64_t, std::int64_t> Center() const;
  // Width / Height; +Inf for a zero height, NaN when both are zero.
  double Aspect() const;
  Box Clone() const { return *this; }

  // True when any edge lies outside other.
  bool IsBiggerThan(const Box& other) const;
  // True when every edge lies strictly inside other.
  bool IsSmallerThan(const Box& other) const;
  bool Equals(const Box& other) const { return *this == other; }

  // The union of the two boxes.
  Box Grow(const Box& other) const;
  Box Shift(std::int64_t x, std::int64_t y) const;
  // A box of other's aspect centred in this one. When either aspect is not a number (a box of
  // zero width and height), the result is a copy of this box.
  Box Fit(const Box& other) const;
  // The intersection of the two boxes.
  Box Constrain(const Box& other) const;
  // This box with each edge pushed inward by as much as other overshoots bounds on that side.
  Box OuterConstrain(const Box& bounds, const Box& other) const;
  // The box that holds this box's corners turned about its centre.
  Box BoundedRotate(double radians) const;

  friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace chart
