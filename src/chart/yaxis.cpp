/*
 * Measures and draws a vertical axis beside the canvas: left of it for a secondary axis, right of
 * it otherwise. Measure and Render share one scheme, a sorted copy of the ticks with each label
 * centred on the height that the range's Translate gives. Render takes its label margin from the
 * axis line, one stroke width outside the canvas, while Measure takes it from the canvas edge.
 * Pixel sums saturate, so an extreme translated value cannot wrap round to the other side.
 */
#include "chart/yaxis.hpp"

#include <algorithm>

#include "chart/platform/numeric.hpp"

namespace chart {
namespace {

using platform::SatAdd;
using platform::SatSub;

// Labels start this far from the axis line (from the canvas edge when measuring).
constexpr std::int64_t kLabelMargin = 10;
// Tick marks reach this far away from the canvas.
constexpr std::int64_t kTickMarkLength = 5;
// The name starts this far beyond the axis line plus the widest label.
constexpr std::int64_t kNameMargin = 20;
// The name's rotation unless its style or the defaults choose another.
constexpr double kNameRotationDegrees = 90;
// Start values of the measured box: nothing measured yet.
constexpr std::int64_t kNoMin = 2147483647;
// Starting the maxima at 0 keeps the measured right and bottom from going negative. Without ticks
// or a shown name the box comes back as these start values, with Left greater than Right.
constexpr std::int64_t kNoMax = 0;

// Sorts a copy, as callers pass their tick list as const and keep its order.
std::vector<Tick> SortedTicks(const std::vector<Tick>& ticks) {
  std::vector<Tick> sorted = ticks;
  SortTicks(sorted);
  return sorted;
}

}  // namespace

std::vector<Tick> YAxis::GetTicks(Renderer& r, const chart::Range& ra, const chart::Style& defaults,
                                  const chart::ValueFormatter& vf) const {
  return GetAxisTicks(Ticks, r, ra, true, Style, defaults, vf);
}

std::vector<GridLine> YAxis::GetGridLines(const std::vector<Tick>& ticks) const {
  return GetAxisGridLines(GridLines, ticks, GridMajorStyle, GridMinorStyle);
}

Box YAxis::Measure(Renderer& r, const Box& canvasBox, const chart::Range& ra,
                   const chart::Style& defaults, const std::vector<Tick>& ticks) const {
  std::vector<Tick> sorted = SortedTicks(ticks);
  bool secondary = AxisType == YAxisTypeSecondary;
  std::int64_t tx =
      secondary ? SatSub(canvasBox.Left, kLabelMargin) : SatAdd(canvasBox.Right, kLabelMargin);
  // Must precede the measuring below, since text size depends on the font the renderer holds. The
  // tick style wins over the axis style, which wins over the defaults.
  TickStyle.InheritFrom(Style.InheritFrom(defaults)).WriteToRenderer(r);

  std::int64_t minx = kNoMin;
  std::int64_t miny = kNoMin;
  std::int64_t maxx = kNoMax;
  std::int64_t maxy = kNoMax;
  std::int64_t maxTextHeight = 0;
  for (const Tick& t : sorted) {
    // Translate counts pixels up from the canvas bottom while y grows downwards: with a bottom of
    // 350, a translated 330 lands at y 20.
    std::int64_t ly = SatSub(canvasBox.Bottom, ra.Translate(t.Value));
    Box tb = r.MeasureText(t.Label);
    std::int64_t h = tb.Height();
    std::int64_t w = tb.Width();
    maxTextHeight = std::max(maxTextHeight, h);
    if (secondary) {
      minx = std::min(minx, SatSub(tx, w));
      maxx = std::max(maxx, tx);
    } else {
      // The box starts at the canvas edge itself, so the label margin counts as occupied width.
      minx = canvasBox.Right;
      maxx = std::max(maxx, SatAdd(tx, w));
    }
    // The shift rounds down: a label 13 high reaches 6 pixels to each side of its tick.
    miny = std::min(miny, SatSub(ly, h >> 1));
    maxy = std::max(maxy, SatAdd(ly, h >> 1));
  }

  // The name itself is not measured here. The tallest label stands for its thickness, so labels 10
  // high reserve 20 pixels.
  if (NameStyle.Show && !Name.empty()) {
    std::int64_t room = SatAdd(maxTextHeight, kLabelMargin);
    if (secondary) {
      minx = SatSub(minx, room);
    } else {
      maxx = SatAdd(maxx, room);
    }
  }
  return Box{.Top = miny, .Left = minx, .Right = maxx, .Bottom = maxy};
}

void YAxis::Render(Renderer& r, const Box& canvasBox, const chart::Range& ra,
                   const chart::Style& defaults, const std::vector<Tick>& ticks) const {
  chart::Style axisStyle = Style.InheritFrom(defaults);
  chart::Style labelStyle = TickStyle.InheritFrom(axisStyle);
  axisStyle.WriteToRenderer(r);

  std::vector<Tick> sorted = SortedTicks(ticks);
  bool secondary = AxisType == YAxisTypeSecondary;
  // The axis line sits one stroke width off the canvas edge, in whole pixels.
  std::int64_t sw = platform::TruncToPixel(Style.GetStrokeWidth(defaults.StrokeWidth));
  std::int64_t lx = secondary ? SatSub(canvasBox.Left, sw) : SatAdd(canvasBox.Right, sw);
  std::int64_t tx = secondary ? SatSub(lx, kLabelMargin) : SatAdd(lx, kLabelMargin);
  std::int64_t markEnd = secondary ? SatSub(lx, kTickMarkLength) : SatAdd(lx, kTickMarkLength);

  r.MoveTo(lx, canvasBox.Bottom);
  r.LineTo(lx, canvasBox.Top);
  r.Stroke();

  std::int64_t maxTextWidth = 0;
  for (const Tick& t : sorted) {
    // Written again on each pass, because the tick mark at the end of the previous pass left the
    // axis style in the renderer.
    labelStyle.WriteToRenderer(r);
    std::int64_t ly = SatSub(canvasBox.Bottom, ra.Translate(t.Value));
    Box tb = r.MeasureText(t.Label);
    maxTextWidth = std::max(maxTextWidth, tb.Width());
    // A secondary axis's labels end 10 pixels left of its line.
    r.Text(t.Label, secondary ? SatSub(tx, tb.Width()) : tx, SatAdd(ly, tb.Height() >> 1));

    axisStyle.WriteToRenderer(r);
    r.MoveTo(lx, ly);
    r.LineTo(markEnd, ly);
    r.Stroke();
  }

  if (NameStyle.Show && !Name.empty()) {
    // The axis's own Style is not in this chain: the name falls back to the defaults, then to the
    // 90 degree rotation.
    chart::Style nameStyle = NameStyle.InheritFrom(
        defaults.InheritFrom(chart::Style{.TextRotationDegrees = kNameRotationDegrees}));
    nameStyle.GetTextOptions().WriteToRenderer(r);
    // Measured with the rotation in effect.
    Box tb = r.MeasureText(Name);
    // Counted from the canvas edge. With a stroke of 1 and a widest label of 40 the labels end at
    // 51 and the name starts at 61.
    std::int64_t offset = SatAdd(SatAdd(sw, maxTextWidth), kNameMargin);
    std::int64_t x = secondary ? SatSub(canvasBox.Left, offset) : SatAdd(canvasBox.Right, offset);
    std::int64_t y = SatSub(canvasBox.Bottom, SatAdd(canvasBox.Height() >> 1, tb.Width() >> 1));
    r.Text(Name, x, y);
  }

  if (Zero.Style.Show) Zero.Render(r, canvasBox, ra, false, chart::Style{});

  // Grid lines come last, after the zero line, and are built from the ticks already sorted above.
  if (GridMajorStyle.Show || GridMinorStyle.Show) {
    RenderAxisGridLines(r, canvasBox, ra, false, GetGridLines(sorted), GridMajorStyle,
                        GridMinorStyle);
  }
}

}  // namespace chart
