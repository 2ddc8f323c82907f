/*
 * Derives grid lines from axis ticks and strokes them across the canvas. Lines supplied by the
 * caller take precedence over generated ones. At drawing time each line is matched to the major or
 * minor style by its IsMinor flag, and that style both decides whether it is drawn and fills in
 * what its own style leaves open.
 */
#include "chart/grid_line.hpp"

#include "chart/platform/numeric.hpp"

namespace chart {

void GridLine::Render(Renderer& r, const Box& canvasBox, const Range& ra, bool isVertical,
                      const chart::Style& defaults) const {
  r.SetStrokeColor(Style.GetStrokeColor(defaults.GetStrokeColor()));
  r.SetStrokeWidth(Style.GetStrokeWidth(defaults.GetStrokeWidth()));
  std::vector<double> dashes = Style.GetStrokeDashArray(defaults.GetStrokeDashArray());
  r.SetStrokeDashArray(dashes);
  if (isVertical) {
    std::int64_t x = platform::SatAdd(canvasBox.Left, ra.Translate(Value));
    r.MoveTo(x, canvasBox.Bottom);
    r.LineTo(x, canvasBox.Top);
  } else {
    // Pixel rows grow downward, so the translated value is subtracted from the bottom edge, while
    // a vertical line adds it to the left edge.
    std::int64_t y = platform::SatSub(canvasBox.Bottom, ra.Translate(Value));
    r.MoveTo(canvasBox.Left, y);
    r.LineTo(canvasBox.Right, y);
  }
  r.Stroke();
}

std::vector<GridLine> GenerateGridLines(const Ticks& ticks, const chart::Style& majorStyle,
                                        const chart::Style& minorStyle) {
  std::vector<GridLine> lines;
  // The first and last ticks get no line, so fewer than three leave nothing. The check also keeps
  // the unsigned size() - 2 below from wrapping around.
  if (ticks.size() < 3) return lines;
  lines.reserve(ticks.size() - 2);
  bool isMinor = false;
  for (std::size_t i = 1; i + 1 < ticks.size(); ++i) {
    lines.push_back(GridLine{
        .IsMinor = isMinor, .Style = isMinor ? minorStyle : majorStyle, .Value = ticks[i].Value});
    // Kinds alternate from major: five ticks give lines at ticks 1, 2 and 3 as major, minor,
    // major.
    isMinor = !isMinor;
  }
  return lines;
}

std::vector<GridLine> GetAxisGridLines(const std::vector<GridLine>& gridLines, const Ticks& ticks,
                                       const chart::Style& majorStyle,
                                       const chart::Style& minorStyle) {
  if (!gridLines.empty()) return gridLines;
  return GenerateGridLines(ticks, majorStyle, minorStyle);
}

void RenderAxisGridLines(Renderer& r, const Box& canvasBox, const Range& ra, bool isVertical,
                         const std::vector<GridLine>& lines, const chart::Style& majorStyle,
                         const chart::Style& minorStyle) {
  if (!majorStyle.Show && !minorStyle.Show) return;
  for (const GridLine& line : lines) {
    const chart::Style& gridStyle = line.IsMinor ? minorStyle : majorStyle;
    if (!gridStyle.Show) continue;
    line.Render(r, canvasBox, ra, isVertical, line.Style.InheritFrom(gridStyle));
  }
}

}  // namespace chart
