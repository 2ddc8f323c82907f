// Grid lines: straight lines across the whole canvas at data values of an axis (vertical for the
// x axis, horizontal for a y axis), derived from the axis's ticks or listed by the caller.
#pragma once

#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"

namespace chart {

struct CHART_EXPORT GridLine {
  // Decides which of the axis's grid styles applies.
  bool IsMinor{};
  // Only the stroke colour, width and dashes are used; unset ones come from the axis's style.
  chart::Style Style{};
  // In data units of the axis's range.
  double Value{};

  // Strokes the line across canvasBox at Value: its own stroke colour, width and dashes, else
  // those of defaults, else transparent, 1.0 and none. isVertical true draws from the canvas
  // bottom to its top at x = Left + Translate(Value); false draws from its left to its right at
  // y = Bottom - Translate(Value). Does not clip and looks at no Show flag.
  void Render(Renderer& r, const Box& canvasBox, const Range& ra, bool isVertical,
              const chart::Style& defaults) const;
};

// One line per tick except the first and the last, alternately major (majorStyle) and minor
// (minorStyle), starting with a major one; none for fewer than 3 ticks.
CHART_EXPORT std::vector<GridLine> GenerateGridLines(const Ticks& ticks,
                                                     const chart::Style& majorStyle,
                                                     const chart::Style& minorStyle);

// The grid lines of an axis: gridLines when it holds any, else those generated from ticks.
CHART_EXPORT std::vector<GridLine> GetAxisGridLines(const std::vector<GridLine>& gridLines,
                                                    const Ticks& ticks,
                                                    const chart::Style& majorStyle,
                                                    const chart::Style& minorStyle);

// The last step of an axis's Render: unless majorStyle or minorStyle is shown, nothing. Else
// each line of `lines` whose kind is shown is drawn with its own style inheriting from the grid
// style of its kind. isVertical is true for the x axis.
CHART_EXPORT void RenderAxisGridLines(Renderer& r, const Box& canvasBox, const Range& ra,
                                      bool isVertical, const std::vector<GridLine>& lines,
                                      const chart::Style& majorStyle,
                                      const chart::Style& minorStyle);

}  // namespace chart
