/*
 * Draws a pie chart by layering background, canvas, wedges, labels, title and extra elements onto
 * a renderer, then saves it to the stream. Render works on a copy of the chart, which must pass
 * through StartRender before any style is resolved, because the styles read the font from it.
 * Values are first cleaned and turned into shares of 1, and drawSlices adds these up to place each
 * wedge where the previous one ended.
 */
#include "chart/pie_chart.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/render_start.hpp"

namespace chart {
namespace {

using platform::SatAdd;
using platform::SatSub;

// The size a slice takes part with: a pie has no room for negative, NaN or infinite slices.
double SliceSize(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// Tests the cleaned sizes, so a list of only zeros, negatives and NaN counts as empty.
bool HasSomethingToShare(const Values& values) {
  return std::any_of(values.begin(), values.end(),
                     [](const chart::Value& v) { return SliceSize(v.Value) > 0; });
}

// The font size for an effective dimension; inclusive thresholds for titles, strict ones for
// slice labels at 512 and 256.
double FontSizeFor(std::int64_t dimension, bool strict) {
  if (dimension >= 2048) return 48;
  if (dimension >= 1024) return 24;
  // At exactly 512 a title gets 18, while a slice label fails both this test and falls to the next
  // one, which gives 12.
  if (strict ? dimension > 512 : dimension >= 512) return 18;
  if (strict ? dimension > 256 : dimension >= 256) return 12;
  return 10;
}

}  // namespace

chart::Box PieChart::Box() const {
  const chart::Box& padding = Background.Padding;
  chart::Box b{
      .Top = padding.GetTop(DefaultBackgroundPadding.Top),
      .Left = padding.GetLeft(DefaultBackgroundPadding.Left),
      .Right = SatSub(GetWidth(), padding.GetRight(DefaultBackgroundPadding.Right)),
      .Bottom = SatSub(GetHeight(), padding.GetBottom(DefaultBackgroundPadding.Bottom)),
  };
  // Padding wider than the image would turn the box inside out. With width 100, left 80 and right
  // 50, Right comes to 50 and is raised to 80, leaving a box of width 0.
  b.Right = std::max(b.Right, b.Left);
  b.Bottom = std::max(b.Bottom, b.Top);
  return b;
}

// Fits a square into the canvas, its side being the shorter one: a 400 by 300 canvas asks for 300
// by 300. The circle then touches the box edges instead of being stretched.
chart::Box PieChart::getCircleAdjustedCanvasBox(const chart::Box& canvasBox) const {
  std::int64_t diameter = Math::MinInt({canvasBox.Width(), canvasBox.Height()});
  return canvasBox.Fit(chart::Box{.Top = 0, .Left = 0, .Right = diameter, .Bottom = diameter});
}

chart::Style PieChart::getBackgroundStyle() const {
  return Background.InheritFrom(styleDefaultsBackground());
}

chart::Style PieChart::getCanvasStyle() const { return Canvas.InheritFrom(styleDefaultsCanvas()); }

chart::Style PieChart::styleDefaultsBackground() const {
  return internal::BackgroundStyleDefaults();
}

chart::Style PieChart::styleDefaultsCanvas() const { return internal::CanvasStyleDefaults(); }

// Styles resolve in three layers: the slice's own style, merged in drawSlices, then SliceStyle,
// then these defaults. The index selects the fill, so both passes of drawSlices must pass the same
// index for a slice.
chart::Style PieChart::stylePieChartValue(std::int64_t index) const {
  return SliceStyle.InheritFrom(chart::Style{.StrokeWidth = 5.0,
                                             .StrokeColor = ColorWhite,
                                             .FillColor = GetAlternateColor(index),
                                             .FontSize = getScaledFontSize(),
                                             .FontColor = ColorWhite,
                                             .Font = GetFont()});
}

chart::Style PieChart::styleDefaultsTitle() const {
  return TitleStyle.InheritFrom(chart::Style{.FontSize = getTitleFontSize(),
                                             .FontColor = ColorWhite,
                                             .Font = GetFont(),
                                             .TextHorizontalAlign = TextHorizontalAlignCenter,
                                             .TextVerticalAlign = TextVerticalAlignTop,
                                             .TextWrap = TextWrapWord});
}

chart::Style PieChart::styleDefaultsElements() const { return chart::Style{.Font = GetFont()}; }

// Font sizes follow the shorter side of the whole image, not of the padded canvas, so padding does
// not change them.
double PieChart::getTitleFontSize() const {
  return FontSizeFor(Math::MinInt({GetWidth(), GetHeight()}), false);
}

double PieChart::getScaledFontSize() const {
  return FontSizeFor(Math::MinInt({GetWidth(), GetHeight()}), true);
}

// Builds a cleaned copy with styles and labels kept, then normalizes it. Unusable values become 0
// rather than being dropped here, and the caller's list is not touched.
chart::Values PieChart::finalizeValues(const chart::Values& values) const {
  chart::Values sizes;
  sizes.reserve(values.size());
  double largest = 0;
  for (const chart::Value& v : values) {
    double size = SliceSize(v.Value);
    largest = std::max(largest, size);
    sizes.push_back(chart::Value{.Style = v.Style, .Label = v.Label, .Value = size});
  }
  // Shares do not change with scale; when the sum overflows, sizes relative to the largest one
  // keep it finite.
  if (!std::isfinite(Math::Sum(sizes.GetValues()))) {
    // The sum can only overflow when some size is positive, so largest is not 0 here. Two sizes of
    // 1e308 become 1 and 1, which share equally.
    for (chart::Value& v : sizes) v.Value /= largest;
  }
  return sizes.Normalize();
}

void PieChart::drawBackground(chart::Renderer& r) const {
  Draw::Box(r, chart::Box{.Top = 0, .Left = 0, .Right = GetWidth(), .Bottom = GetHeight()},
            getBackgroundStyle());
}

void PieChart::drawCanvas(chart::Renderer& r, const chart::Box& canvasBox) const {
  Draw::Box(r, canvasBox, getCanvasStyle());
}

// Expects shares that add up to about 1, as finalizeValues makes them. The running total is the
// fraction of the circle already used: shares 0.25 and 0.75 give a wedge from 0 sweeping π/2, then
// one from π/2 sweeping 3π/2.
void PieChart::drawSlices(chart::Renderer& r, const chart::Box& canvasBox,
                          const chart::Values& values) const {
  auto [cx, cy] = canvasBox.Center();
  std::int64_t diameter = Math::MinInt({canvasBox.Width(), canvasBox.Height()});
  double radius = static_cast<double>(diameter >> 1);
  // Labels sit two thirds of the way out, where a wedge is wider than near its tip.
  double labelRadius = radius * 2.0 / 3.0;

  double total = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const chart::Value& v = values[i];
    double share = SliceSize(v.Value);
    v.Style.InheritFrom(stylePieChartValue(static_cast<std::int64_t>(i))).WriteToRenderer(r);
    r.MoveTo(cx, cy);
    // The last two arguments are the start angle and the sweep, not the start and the end.
    r.ArcTo(cx, cy, radius, radius, Math::PercentToRadians(total), Math::PercentToRadians(share));
    r.LineTo(cx, cy);
    r.Close();
    r.FillStroke();
    total += share;
  }

  // Labels get a second pass from the same starting angle, so that no later wedge is painted over
  // an earlier label.
  total = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const chart::Value& v = values[i];
    double share = SliceSize(v.Value);
    v.Style.InheritFrom(stylePieChartValue(static_cast<std::int64_t>(i))).WriteToRenderer(r);
    if (!v.Label.empty()) {
      // Half the share leads to the middle of the wedge. For a first share of 0.25 that is π/4,
      // which becomes 3π/4 below and lands to the lower right of the centre.
      double rads = Math::PercentToRadians(total + share / 2.0);
      // From the arc's convention (0 at three o'clock) to CirclePoint's (0 straight up).
      double labelAngle = Math::RadianAdd(rads, std::numbers::pi / 2.0);
      auto [lx, ly] = Math::CirclePoint(cx, cy, labelRadius, labelAngle);
      chart::Box tb = r.MeasureText(v.Label);
      // Moves left by half the text's width and down by half its height, to centre the label on
      // the point.
      r.Text(v.Label, SatSub(lx, tb.Width() >> 1), SatAdd(ly, tb.Height() >> 1));
    }
    total += share;
  }
}

// Wraps within the padded box rather than the circle's square, so a title can use the full width.
// It takes no room from the pie and is drawn over it.
void PieChart::drawTitle(chart::Renderer& r) const {
  if (Title.empty() || !TitleStyle.Show) return;
  Draw::TextWithin(r, Title, Box(), styleDefaultsTitle());
}

// An empty list fails before a renderer is made or anything is written. Errors from starting the
// renderer and from saving are passed on to the caller.
std::expected<void, Error> PieChart::Render(const RendererProvider& rp, std::ostream& w) const {
  if (Values.empty()) return std::unexpected(Error(kNoValuesError));
  // Our own copy: the default font lands here, never in the caller's record.
  PieChart c = *this;
  auto made = internal::StartRender(c, rp);
  if (!made) return std::unexpected(made.error());
  // The renderer is reached through made, which must stay alive until Save has run.
  Renderer& r = **made;

  chart::Box canvasBox = c.getCircleAdjustedCanvasBox(c.getDefaultCanvasBox());
  c.drawBackground(r);
  c.drawCanvas(r, canvasBox);
  // With nothing positive to share there are no wedges: every share would be 0 and every label
  // would pile up at three o'clock.
  if (HasSomethingToShare(c.Values)) c.drawSlices(r, canvasBox, c.finalizeValues(c.Values));
  c.drawTitle(r);
  for (const Renderable& element : c.Elements) {
    // Empty callables are skipped. Elements run last, so they draw on top, and they receive the
    // square canvas box.
    if (element) element(r, canvasBox, c.styleDefaultsElements());
  }
  return r.Save(w);
}

}  // namespace chart
