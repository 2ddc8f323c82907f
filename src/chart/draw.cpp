/*
 * Turns series, annotations, boxes and wrapped text into path and text calls on a Renderer. The
 * series functions read points from a provider, map them to canvas pixels through Placement, and
 * write the style before they build a path. The two annotation functions share one callout layout,
 * so the measured box matches what is drawn. Renderer state carries over between calls, so options
 * have to be written before the measuring or drawing that relies on them. Pixel sums saturate
 * instead of overflowing.
 */
#include "chart/draw.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/text.hpp"

namespace chart::Draw {
namespace {

using platform::SatAdd;
using platform::SatSub;

// The length of a callout's nose, in pixels.
constexpr std::int64_t kNoseLength = 10;
// Storage kept ahead for a band's way back; beyond it, the lists grow as values are read, so a
// provider that claims a huge length cannot force a huge allocation up front.
constexpr std::int64_t kMaxReserve = std::int64_t{1} << 16;

// Point placement on the canvas. A continuous range, the common one, is called directly rather
// than through its handle, so that its translation inlines into the loops over the points.
struct Placement {
  // These are references, so a Placement must not outlive the call whose arguments it was built
  // from.
  const chart::Box& canvas;
  const Range& xrange;
  const Range& yrange;
  // Null when the handle holds another kind of range; X and Y then go through the handle.
  const ContinuousRange* continuousX = xrange.target<ContinuousRange>();
  const ContinuousRange* continuousY = yrange.target<ContinuousRange>();
  std::int64_t X(double v) const {
    return SatAdd(canvas.Left, continuousX ? continuousX->Translate(v) : xrange.Translate(v));
  }
  // Pixel rows grow downward, so a translated value is taken off the bottom: Bottom 200 and a
  // translation of 50 give row 150.
  std::int64_t Y(double v) const {
    return SatSub(canvas.Bottom, continuousY ? continuousY->Translate(v) : yrange.Translate(v));
  }
};

// The callout's geometry around the label.
struct Callout {
  std::int64_t top, left, right, bottom, textX, textY;
};

// The nose tip is at (lx, ly) and the body is centered vertically on ly. For a tip at (100, 50), a
// 40 by 12 label and padding of 5 on each side, left is 110, right 160, top 39, bottom 61, and the
// text goes at (115, 56).
Callout PlaceCallout(const chart::Style& style, std::int64_t lx, std::int64_t ly,
                     const chart::Box& label) {
  std::int64_t tw = label.Width();
  std::int64_t hh = label.Height() >> 1;
  const chart::Box& padding = style.Padding;
  std::int64_t pt = padding.GetTop(DefaultAnnotationPadding.Top);
  std::int64_t pl = padding.GetLeft(DefaultAnnotationPadding.Left);
  std::int64_t pr = padding.GetRight(DefaultAnnotationPadding.Right);
  std::int64_t pb = padding.GetBottom(DefaultAnnotationPadding.Bottom);
  std::int64_t left = SatAdd(lx, kNoseLength);
  return Callout{
      .top = SatSub(SatSub(ly, pt), hh),
      .left = left,
      .right = SatAdd(SatAdd(SatAdd(left, pl), tw), pr),
      .bottom = SatAdd(SatAdd(ly, pb), hh),
      .textX = SatAdd(left, pl),
      .textY = SatAdd(ly, hh),
  };
}

}  // namespace

void LineSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange, const Range& yrange,
                const chart::Style& style, const ValueProvider& vs) {
  if (vs.Len() <= 0) return;
  Placement at{canvasBox, xrange, yrange};
  auto [v0x, v0y] = vs.GetValue(0);
  std::int64_t x0 = at.X(v0x);
  std::int64_t y0 = at.Y(v0y);

  // The fill is drawn before the stroke so that the line stays visible on top of it.
  if (!style.GetFillColor().IsZero()) {
    // The fill reaches down to the zero line, but never below the canvas bottom.
    std::int64_t base = std::min(canvasBox.Bottom, at.Y(0));
    style.GetFillOptions().WriteToRenderer(r);
    r.MoveTo(x0, y0);
    // Remembers the last x so the fill can drop straight down from the last point; with a single
    // point it stays at x0.
    std::int64_t xl = x0;
    for (std::int64_t i = 1; i < vs.Len(); ++i) {
      auto [vx, vy] = vs.GetValue(i);
      xl = at.X(vx);
      r.LineTo(xl, at.Y(vy));
    }
    r.LineTo(xl, base);
    r.LineTo(x0, base);
    r.LineTo(x0, y0);
    r.Fill();
  }

  style.GetStrokeOptions().WriteToRenderer(r);
  r.MoveTo(x0, y0);
  for (std::int64_t i = 1; i < vs.Len(); ++i) {
    auto [vx, vy] = vs.GetValue(i);
    r.LineTo(at.X(vx), at.Y(vy));
  }
  r.Stroke();
}

void BoundedSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange,
                   const Range& yrange, const chart::Style& style, const BoundedValueProvider& bbs,
                   std::int64_t drawOffset) {
  // A negative offset would run the way back below the first point.
  std::int64_t offset = std::max<std::int64_t>(drawOffset, 0);
  std::int64_t n = bbs.Len();
  if (n <= 0) return;
  Placement at{canvasBox, xrange, yrange};
  auto [v0x, v0y1, v0y2] = bbs.GetBoundedValue(0);

  // x and y2 of every point, kept for the way back: reading a provider may advance its state.
  std::vector<double> xs, y2s;
  xs.reserve(static_cast<std::size_t>(std::min(n, kMaxReserve)));
  y2s.reserve(static_cast<std::size_t>(std::min(n, kMaxReserve)));
  xs.push_back(v0x);
  y2s.push_back(v0y2);

  // Fill and stroke share one path here, so the band's whole outline is stroked, its two ends
  // included.
  style.GetFillAndStrokeOptions().WriteToRenderer(r);
  r.MoveTo(at.X(v0x), at.Y(v0y1));
  for (std::int64_t i = 1; i < bbs.Len(); ++i) {
    auto [vx, vy1, vy2] = bbs.GetBoundedValue(i);
    xs.push_back(vx);
    y2s.push_back(vy2);
    // Points up to offset only move the pen, so the outline starts at the point at offset. With
    // offset 2, the first line runs from point 2 to point 3, and the way back ends at point 2.
    if (i > offset) {
      r.LineTo(at.X(vx), at.Y(vy1));
    } else {
      r.MoveTo(at.X(vx), at.Y(vy1));
    }
  }
  r.LineTo(at.X(xs.back()), at.Y(y2s.back()));
  // Back along the y2 values from the last point to the one at offset.
  for (std::int64_t i = static_cast<std::int64_t>(xs.size()) - 1; i >= offset; --i) {
    auto k = static_cast<std::size_t>(i);
    r.LineTo(at.X(xs[k]), at.Y(y2s[k]));
  }
  r.Close();
  r.FillStroke();
}

void HistogramSeries(Renderer& r, const chart::Box& canvasBox, const Range& xrange,
                     const Range& yrange, const chart::Style& style, const ValueProvider& vs,
                     std::optional<std::int64_t> barWidth) {
  std::int64_t n = vs.Len();
  if (n <= 0) return;
  Placement at{canvasBox, xrange, yrange};
  // Without a given width the domain is shared evenly: 400 pixels over 7 values give bars of 57.
  // The early return above keeps n from being 0 in this division.
  std::int64_t width =
      barWidth ? *barWidth
               : platform::TruncToPixel(
                     std::floor(static_cast<double>(xrange.GetDomain()) / static_cast<double>(n)));
  // Halving rounds down, so a width of 57 gives 28 on each side and a bar 56 pixels wide.
  std::int64_t half = width >> 1;
  for (std::int64_t index = 0; index < n; ++index) {
    auto [vx, vy] = vs.GetValue(index);
    std::int64_t x = at.X(vx);
    // For values above zero, Top is the zero line and lies lower on the canvas than Bottom.
    // Draw::Box only joins the corners, so the order does not matter there.
    Draw::Box(
        r,
        chart::Box{
            .Top = at.Y(0), .Left = SatSub(x, half), .Right = SatAdd(x, half), .Bottom = at.Y(vy)},
        style);
  }
}

chart::Box MeasureAnnotation(Renderer& r, const chart::Box& /*canvasBox*/,
                             const chart::Style& style, std::int64_t lx, std::int64_t ly,
                             std::string_view label) {
  // The style goes to the renderer first because the label is measured with the renderer's current
  // font settings.
  style.WriteToRenderer(r);
  Callout c = PlaceCallout(style, lx, ly, r.MeasureText(label));
  std::int64_t sw = platform::TruncToPixel(style.GetStrokeWidth());
  // The box starts at lx rather than at the callout's left edge, so that it covers the nose too.
  return chart::Box{.Top = c.top, .Left = lx, .Right = SatAdd(c.right, sw), .Bottom = c.bottom};
}

void Annotation(Renderer& r, const chart::Box& /*canvasBox*/, const chart::Style& style,
                std::int64_t lx, std::int64_t ly, std::string_view label) {
  chart::Style textOptions = style.GetTextOptions();
  textOptions.WriteToRenderer(r);
  Callout c = PlaceCallout(style, lx, ly, r.MeasureText(label));

  style.GetFillAndStrokeOptions().WriteToRenderer(r);
  r.MoveTo(lx, ly);
  r.LineTo(c.left, c.top);
  r.LineTo(c.right, c.top);
  r.LineTo(c.right, c.bottom);
  r.LineTo(c.left, c.bottom);
  // Both left corners connect to the tip, which forms the nose without a separate shape.
  r.LineTo(lx, ly);
  r.Close();
  r.FillStroke();

  // Written again because the fill and stroke options went to the same renderer after the label
  // was measured.
  textOptions.WriteToRenderer(r);
  r.Text(label, c.textX, c.textY);
}

void Box(Renderer& r, const chart::Box& b, const chart::Style& s) {
  s.WriteToRenderer(r);
  r.MoveTo(b.Left, b.Top);
  r.LineTo(b.Right, b.Top);
  r.LineTo(b.Right, b.Bottom);
  r.LineTo(b.Left, b.Bottom);
  r.LineTo(b.Left, b.Top);
  r.FillStroke();
}

void Text(Renderer& r, std::string_view text, std::int64_t x, std::int64_t y,
          const chart::Style& style) {
  style.GetTextOptions().WriteToRenderer(r);
  r.Text(text, x, y);
}

void TextWithin(Renderer& r, std::string_view text, const chart::Box& box,
                const chart::Style& style) {
  std::vector<std::string> lines = chart::Text::WrapFit(r, text, box.Width(), style);
  chart::Box block = chart::Text::MeasureLines(r, lines, style);
  chart::Style textOptions = style.GetTextOptions();
  // Needed before the loop below measures its first line.
  textOptions.WriteToRenderer(r);

  std::int64_t y = box.Top;
  switch (style.GetTextVerticalAlign()) {
    case TextVerticalAlignBottom:
    case TextVerticalAlignBottomAlternate:
      y = SatSub(box.Top, block.Height());
      break;
    case TextVerticalAlignMiddle:
    case TextVerticalAlignMiddleAlternate:
      // A box with Top 10 and height 100 around a block of 40 starts the text at 10 + 30 = 40. A
      // block taller than the box gives a negative half, so the text starts above the box and
      // overhangs both ends.
      y = SatAdd(box.Top, SatSub(box.Height(), block.Height()) >> 1);
      break;
    default:
      break;
  }
  std::int64_t spacing = style.GetTextLineSpacing();
  for (const std::string& line : lines) {
    // Each line is measured by itself, so lines of different widths align separately and the step
    // down follows each line's own height.
    chart::Box measured = r.MeasureText(line);
    std::int64_t w = measured.Width();
    std::int64_t h = measured.Height();
    std::int64_t tx = box.Left;
    switch (style.GetTextHorizontalAlign()) {
      case TextHorizontalAlignCenter:
        tx = SatAdd(box.Left, SatSub(box.Width(), w) >> 1);
        break;
      case TextHorizontalAlignRight:
        tx = SatSub(box.Right, w);
        break;
      default:
        break;
    }
    // y is the top of the line, while the text is placed by its lower edge, hence the added
    // height.
    Draw::Text(r, line, tx, SatAdd(y, h), style);
    y = SatAdd(SatAdd(y, h), spacing);
  }
}

}  // namespace chart::Draw
