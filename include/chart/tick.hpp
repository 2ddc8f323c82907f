// Ticks: labelled positions on an axis, their ordering, and the even spacing of ticks along a
// continuous range so that their labels do not collide.
#pragma once

#include <string>
#include <vector>

#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

struct Tick {
  // In data units of the axis's range (for time axes, nanoseconds since the Unix epoch).
  double Value{};
  std::string Label{};
};

using Ticks = std::vector<Tick>;

// The tick ordering: a's Value strictly less than b's; false when either is NaN.
inline bool TickLess(const Tick& a, const Tick& b) { return a.Value < b.Value; }

// Sorts ticks in place, ascending by Value, with NaN values last. Not stable: ticks with equal
// values keep no particular order.
CHART_EXPORT void SortTicks(Ticks& ticks);

// Ticks spaced evenly along ra (only GetMin, GetMax and GetDomain are read), so that labels as
// wide as the minimum's (isVertical false) or as tall (isVertical true), plus 20 pixels, fit:
// the minimum, up to 1023 intermediate values offset from it by whole steps rounded up to a
// tenth of Math::GetRoundToForDelta of the span, and the maximum, each labelled with vf. Only
// the minimum's label is measured, after the text options of style are written to r.
//
// Throws std::logic_error "vf is nil; did you remember to set a default value formatter?" when
// vf is empty, before touching r or ra. When the span (max - min) is 0, NaN or infinite, or the
// domain has no room for a step, the result is just the minimum and the maximum. A reversed
// range (max < min) steps down from the minimum.
CHART_EXPORT Ticks GenerateContinuousTicks(Renderer& r, const Range& ra, bool isVertical,
                                           const chart::Style& style, const ValueFormatter& vf);

// The ticks of an axis (isVertical true for a y axis): axisTicks when it holds any (no formatter
// call); else the range's own ticks when it offers them, given defaults unchanged; else
// GenerateContinuousTicks with the axis's style inheriting from defaults.
CHART_EXPORT Ticks GetAxisTicks(const Ticks& axisTicks, Renderer& r, const Range& ra,
                                bool isVertical, const chart::Style& axisStyle,
                                const chart::Style& defaults, const ValueFormatter& vf);

}  // namespace chart
