/*
 * Measures and draws a horizontal axis below the canvas: base line, tick marks, labels, name and
 * grid lines. Measure and Render work on a sorted copy of the ticks and use the same margins, so a
 * change to the vertical layout in one has to be made in the other. Labels are centred under their
 * tick or placed between two neighbouring ticks, depending on the tick position. The renderer
 * keeps its settings between calls, so a style is written before the drawing or measuring that
 * depends on it.
 */
#include "chart/xaxis.hpp"

#include <algorithm>

#include "chart/draw.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/text.hpp"

namespace chart {
namespace {

using platform::SatAdd;
using platform::SatSub;

// Tick marks reach this far below the canvas.
constexpr std::int64_t kTickMarkLength = 5;
// Labels start this far below the canvas, and the name this far below the tallest label.
constexpr std::int64_t kLabelMargin = 10;
// Start values of the measured span: nothing measured yet.
constexpr std::int64_t kNoLeft = 2147483647;
// Together with kNoLeft this gives way to the first label through min and max. If no label is
// counted, both values end up in the result as they are.
constexpr std::int64_t kNoRight = 0;

// Sorts a copy, as the caller's list is const. Order matters because a label between ticks spans
// from the tick before it.
std::vector<Tick> SortedTicks(const std::vector<Tick>& ticks) {
  std::vector<Tick> sorted = ticks;
  SortTicks(sorted);
  return sorted;
}

}  // namespace

TickPosition XAxis::GetTickPosition() const {
  return TickPosition != TickPositionUnset ? TickPosition : TickPositionUnderTick;
}

TickPosition XAxis::GetTickPosition(chart::TickPosition d) const {
  return TickPosition != TickPositionUnset ? TickPosition : d;
}

std::vector<Tick> XAxis::GetTicks(Renderer& r, const chart::Range& ra, const chart::Style& defaults,
                                  const chart::ValueFormatter& vf) const {
  // The false marks the axis as not vertical, so generated ticks are spaced by label width.
  return GetAxisTicks(Ticks, r, ra, false, Style, defaults, vf);
}

std::vector<GridLine> XAxis::GetGridLines(const std::vector<Tick>& ticks) const {
  return GetAxisGridLines(GridLines, ticks, GridMajorStyle, GridMinorStyle);
}

// Returns the area from the canvas's bottom edge down to the lowest text. Left and right come from
// the labels alone; the name adds only height.
Box XAxis::Measure(Renderer& r, const Box& canvasBox, const chart::Range& ra,
                   const chart::Style& defaults, const std::vector<Tick>& ticks) const {
  chart::Style tickStyle = Style.InheritFrom(defaults);
  chart::Style textOptions = tickStyle.GetTextOptions();
  std::vector<Tick> sorted = SortedTicks(ticks);
  chart::TickPosition tp = GetTickPosition();

  std::int64_t left = kNoLeft;
  std::int64_t right = kNoRight;
  std::int64_t bottom = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    textOptions.WriteToRenderer(r);
    Box tb = r.MeasureText(sorted[i].Label);
    std::int64_t tx = SatAdd(canvasBox.Left, ra.Translate(sorted[i].Value));
    std::int64_t ty = SatAdd(SatAdd(canvasBox.Bottom, kLabelMargin), tb.Height());
    if (tp == TickPositionUnderTick) {
      // A label 31 wide at x 100 has a half of 15 and covers 85 to 115.
      std::int64_t half = tb.Width() >> 1;
      left = std::min(left, SatSub(tx, half));
      right = std::max(right, SatAdd(tx, half));
    } else if (tp == TickPositionBetweenTicks && i > 0) {
      std::int64_t ltx = SatAdd(canvasBox.Left, ra.Translate(sorted[i - 1].Value));
      left = std::min(left, ltx);
      right = std::max(right, tx);
    }
    // Other positions draw no label: they take no width, but keep the labels' height reserved.
    bottom = std::max(bottom, ty);
  }

  if (NameStyle.Show && !Name.empty()) {
    // The name is measured with the labels' settings; without labels they are written for it,
    // so the result does not depend on what the renderer was last given.
    if (sorted.empty()) textOptions.WriteToRenderer(r);
    Box tb = r.MeasureText(Name);
    // With the canvas bottom at 300 and label and name both 12 high, the labels end at 322 and the
    // name at 344.
    bottom = SatAdd(bottom, SatAdd(tb.Height(), kLabelMargin));
  }
  return Box{.Top = canvasBox.Bottom, .Left = left, .Right = right, .Bottom = bottom};
}

// Draws the base line, then each tick with its label, then the name below the tallest label, and
// the grid lines last.
void XAxis::Render(Renderer& r, const Box& canvasBox, const chart::Range& ra,
                   const chart::Style& defaults, const std::vector<Tick>& ticks) const {
  chart::Style tickStyle = Style.InheritFrom(defaults);
  chart::Style strokeOptions = tickStyle.GetStrokeOptions();
  chart::Style labelStyle = TickStyle.InheritFrom(tickStyle);
  // Between ticks, labels are centred unless the axis style chooses another alignment.
  chart::Style finalTickStyle =
      tickStyle.InheritFrom(chart::Style{.TextHorizontalAlign = TextHorizontalAlignCenter});

  strokeOptions.WriteToRenderer(r);
  r.MoveTo(canvasBox.Left, canvasBox.Bottom);
  r.LineTo(canvasBox.Right, canvasBox.Bottom);
  r.Stroke();

  std::vector<Tick> sorted = SortedTicks(ticks);
  chart::TickPosition tp = GetTickPosition();
  std::int64_t labelTop = SatAdd(canvasBox.Bottom, kLabelMargin);
  std::int64_t maxTextHeight = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Tick& t = sorted[i];
    std::int64_t tx = SatAdd(canvasBox.Left, ra.Translate(t.Value));

    // Written again for each tick, because the label of the tick before has changed the renderer's
    // settings.
    strokeOptions.WriteToRenderer(r);
    r.MoveTo(tx, canvasBox.Bottom);
    r.LineTo(tx, SatAdd(canvasBox.Bottom, kTickMarkLength));
    r.Stroke();

    labelStyle.WriteToRenderer(r);
    Box tb = r.MeasureText(t.Label);
    if (tp == TickPositionUnderTick) {
      // The y given is the lower edge of the label, so its height is added to the top.
      r.Text(t.Label, SatSub(tx, tb.Width() >> 1), SatAdd(labelTop, tb.Height()));
      maxTextHeight = std::max(maxTextHeight, tb.Height());
    } else if (tp == TickPositionBetweenTicks && i > 0) {
      std::int64_t ltx = SatAdd(canvasBox.Left, ra.Translate(sorted[i - 1].Value));
      Draw::TextWithin(
          r, t.Label,
          Box{.Top = labelTop, .Left = ltx, .Right = tx, .Bottom = SatAdd(labelTop, tb.Height())},
          finalTickStyle);
      // The label is wrapped again only to learn its height, since several lines push the name
      // further down.
      std::vector<std::string> lines = Text::WrapFit(r, t.Label, SatSub(tx, ltx), finalTickStyle);
      Box block = Text::MeasureLines(r, lines, finalTickStyle);
      maxTextHeight = std::max(maxTextHeight, block.Height());
    }
  }

  if (NameStyle.Show && !Name.empty()) {
    chart::Style nameStyle = NameStyle.InheritFrom(defaults);
    nameStyle.GetTextOptions().WriteToRenderer(r);
    Box tb = r.MeasureText(Name);
    // Centres the name: on a canvas from 0 to 400, a name 60 wide starts at 400 - (200 + 30) = 170
    // and ends at 230.
    std::int64_t x = SatSub(canvasBox.Right, SatAdd(canvasBox.Width() >> 1, tb.Width() >> 1));
    // Adds up the same parts as Measure: 310 + 12 + 10 + 12 = 344 for a canvas bottom of 300 and
    // texts 12 high.
    std::int64_t y = SatAdd(SatAdd(SatAdd(labelTop, maxTextHeight), kLabelMargin), tb.Height());
    r.Text(Name, x, y);
  }

  // One visible style is enough to draw grid lines; both styles are passed on.
  if (GridMajorStyle.Show || GridMinorStyle.Show) {
    RenderAxisGridLines(r, canvasBox, ra, true, GetGridLines(sorted), GridMajorStyle,
                        GridMinorStyle);
  }
}

}  // namespace chart
