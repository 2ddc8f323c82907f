// The drawing routines shared by every chart kind and series: a series as a line with an optional
// area fill, a band between two value lines, histogram bars, annotation callouts, styled boxes and
// text, and text wrapped and aligned within a box. Each routine pushes the part of a style it
// needs into the renderer, then issues path or text commands. None keeps state.
//
// Series routines place a point (vx, vy) at x = canvasBox.Left + xrange.Translate(vx) and
// y = canvasBox.Bottom - yrange.Translate(vy); the zero line is the y of the value 0. A provider
// whose Len() is 0 or less is empty: the routine makes no renderer call at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "chart/bounded_value_provider.hpp"
#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart::Draw {

// The points of vs joined by a stroked line (the stroke options of style). When style has a fill
// colour, the area between the line and the zero line is filled first (the fill options); the
// fill never reaches below the canvas bottom.
CHART_EXPORT void LineSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange,
                             const Range& yrange, const chart::Style& style,
                             const ValueProvider& vs);

// The band forward along the y1 values and back along the y2 values, filled and stroked (the
// fill-and-stroke options of style). The points before index drawOffset are only moved to; a
// negative drawOffset counts as 0. Every bounded value is read once, in ascending order.
CHART_EXPORT void BoundedSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange,
                                const Range& yrange, const chart::Style& style,
                                const BoundedValueProvider& bbs, std::int64_t drawOffset = 0);

// One Box per point, from the zero line to the point, barWidth wide (halved by an arithmetic
// shift, so an odd width draws one pixel narrower); without a width, the x range's domain divided
// by the number of points, rounded down.
CHART_EXPORT void HistogramSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange,
                                  const Range& yrange, const chart::Style& style,
                                  const ValueProvider& vs,
                                  std::optional<std::int64_t> barWidth = std::nullopt);

// The box a callout for label at the point (lx, ly) takes, widened on the right by the stroke
// width. Pushes the whole style before measuring. canvasBox is not read.
CHART_EXPORT chart::Box MeasureAnnotation(Renderer& r, const chart::Box& canvasBox,
                                          const chart::Style& style, std::int64_t lx,
                                          std::int64_t ly, std::string_view label);

// A callout: a box around label with a 10-pixel nose on its left whose tip is (lx, ly). Each
// side of style.Padding that is 0 becomes 5. canvasBox is not read.
CHART_EXPORT void Annotation(Renderer& r, const chart::Box& canvasBox, const chart::Style& style,
                             std::int64_t lx, std::int64_t ly, std::string_view label);

// The rectangle b, filled and stroked with the whole of s; its five points are used in the order
// top left, top right, bottom right, bottom left, top left, without Close.
CHART_EXPORT void Box(Renderer& r, const chart::Box& b, const chart::Style& s);

// text with its baseline origin at (x, y), with the text options of style.
CHART_EXPORT void Text(Renderer& r, std::string_view text, std::int64_t x, std::int64_t y,
                       const chart::Style& style);

// text wrapped to the width of box as style.TextWrap asks (chart::Text::WrapFit), each line
// aligned horizontally within the box by style.TextHorizontalAlign (left unless centre or right)
// and drawn with the text options of style, the lines following each other downward, spaced by
// GetTextLineSpacing. Vertically the first line's top is box.Top; with TextVerticalAlignBottom
// or TextVerticalAlignBottomAlternate the block ends at box.Top instead; with
// TextVerticalAlignMiddle or TextVerticalAlignMiddleAlternate the block is centred between
// box.Top and box.Bottom (its top half the difference of their heights, rounded down, below
// box.Top). Otherwise box.Bottom is not read. Nothing is clipped.
CHART_EXPORT void TextWithin(Renderer& r, std::string_view text, const chart::Box& box,
                             const chart::Style& style);

}  // namespace chart::Draw
