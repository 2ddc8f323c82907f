/*
 * Draws a chart's legend: a box at the canvas's top left corner with one row per named series,
 * each a label followed by a sample of its line. Drawing takes two passes over the labels, the
 * first to size the box and the second to place text and lines on top of it. Both passes must skip
 * the same labels and use the same spacing, or rows would leave the box.
 */
#include "chart/legend.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "chart/annotation_series.hpp"
#include "chart/box.hpp"
#include "chart/chart_steps.hpp"
#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/drawing/color.hpp"
#include "chart/legend_element.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/renderer.hpp"

namespace chart {
namespace {

using platform::SatAdd;
using platform::SatSub;

constexpr std::int64_t kLegendPadding = 5;
constexpr std::int64_t kLineTextGap = 5;
constexpr std::int64_t kLineLengthMinimum = 25;
constexpr std::int64_t kRowSpacing = 20;

Style legendDefaults() {
  return Style{.StrokeWidth = 1.0,
               .StrokeColor = DefaultAxisColor,
               .FillColor = drawing::ColorWhite,
               .FontSize = 8.0,
               .FontColor = DefaultTextColor};
}

void drawLegend(const Chart& c, const std::vector<Style>& userDefaults, Renderer& r,
                const chart::Box& cb, const Style& chartDefaults) {
  Style legendStyle = chartDefaults.InheritFrom(legendDefaults());
  // Only the first user style is used. It goes over the chart defaults, which in turn go over the
  // built-in legend style.
  if (!userDefaults.empty()) legendStyle = userDefaults.front().InheritFrom(legendStyle);

  std::vector<std::string> labels;
  std::vector<Style> lines;
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const Series& s = c.Series[i];
    Style style = s.GetStyle();
    // A style that was never set counts as visible; only one with some field set and Show false
    // hides its series.
    if (!style.IsZero() && !style.Show) continue;
    if (s.target<const AnnotationSeries>() != nullptr) continue;
    labels.push_back(s.GetName());
    // The index is the position in c.Series, not in labels, so skipped series do not shift the
    // defaults of later ones. labels and lines grow together and share their indices.
    lines.push_back(style.InheritFrom(ChartSteps::series(c, static_cast<std::int64_t>(i))));
  }

  chart::Box legend{.Top = cb.Top, .Left = cb.Left, .Right = 0, .Bottom = 0};
  // The font must be set before the first MeasureText, since the row sizes depend on it.
  r.SetFont(legendStyle.GetFont());
  r.SetFontColor(legendStyle.GetFontColor());
  r.SetFontSize(legendStyle.GetFontSize());

  chart::Box legendContent{.Top = SatAdd(legend.Top, kLegendPadding),
                           .Left = SatAdd(legend.Left, kLegendPadding),
                           .Right = SatAdd(legend.Left, kLegendPadding),
                           .Bottom = SatAdd(legend.Top, kLegendPadding)};
  std::int64_t labelCount = 0;
  for (const std::string& label : labels) {
    if (label.empty()) continue;
    chart::Box tb = r.MeasureText(label);
    if (labelCount > 0) legendContent.Bottom = SatAdd(legendContent.Bottom, kRowSpacing);
    legendContent.Bottom = SatAdd(legendContent.Bottom, tb.Height());
    // Each row needs its text, the gap and the minimum line length. With Left at 5, widths 40 and
    // 60 ask for 75 and 95, so Right becomes 95.
    legendContent.Right =
        Math::MaxInt({legendContent.Right, SatAdd(SatAdd(legendContent.Left, tb.Width()),
                                                  kLineTextGap + kLineLengthMinimum)});
    ++labelCount;
  }

  legend = legend.Grow(legendContent);
  // The box is closed around the content with padding; without any labels it is still drawn,
  // holding padding alone.
  legend.Right = SatAdd(legendContent.Right, kLegendPadding);
  legend.Bottom = SatAdd(legendContent.Bottom, kLegendPadding);
  Draw::Box(r, legend, legendStyle);

  std::int64_t tx = legendContent.Left;
  std::int64_t ycursor = legendContent.Top;
  std::int64_t legendCount = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string& label = labels[i];
    if (label.empty()) continue;
    if (legendCount > 0) ycursor = SatAdd(ycursor, kRowSpacing);
    chart::Box tb = r.MeasureText(label);
    std::int64_t ty = SatAdd(ycursor, tb.Height());
    r.Text(label, tx, ty);

    std::int64_t th2 = tb.Height() >> 1;
    std::int64_t lx = SatAdd(SatAdd(tx, tb.Width()), kLineTextGap);
    std::int64_t ly = SatSub(ty, th2);
    // Samples share one right end, so shorter labels get longer lines. With Right at 95 they end
    // at 90: a label 60 wide starts its line at 70, one 40 wide at 50.
    std::int64_t lx2 = SatSub(legendContent.Right, kLegendPadding);
    const Style& line = lines[i];
    r.SetStrokeColor(line.GetStrokeColor());
    r.SetStrokeWidth(line.GetStrokeWidth());
    std::vector<double> dashes = line.GetStrokeDashArray();
    r.SetStrokeDashArray(dashes);
    r.MoveTo(lx, ly);
    r.LineTo(lx2, ly);
    r.Stroke();

    ycursor = SatAdd(ycursor, tb.Height());
    ++legendCount;
  }
}

}  // namespace

// Keeps the address of c, not a copy, so c must still exist when the element is called directly.
Renderable Legend(const Chart& c, std::vector<Style> userDefaults) {
  return internal::LegendElement{.chart = &c, .userDefaults = std::move(userDefaults)};
}

namespace internal {

void LegendElement::operator()(Renderer& r, chart::Box canvasBox, Style chartDefaults) const {
  drawLegend(*chart, userDefaults, r, canvasBox, chartDefaults);
}

void LegendElement::DrawFor(const Chart& c, Renderer& r, const chart::Box& canvasBox,
                            const Style& chartDefaults) const {
  drawLegend(c, userDefaults, r, canvasBox, chartDefaults);
}

}  // namespace internal
}  // namespace chart
