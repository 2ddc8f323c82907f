/*
 * Turns a list of labelled bars into an image: Render works on a copy of the chart, settles a
 * canvas box, a y range and y ticks, and then draws bars, axes, title and extra elements over the
 * background. Box and range are passed from step to step, not stored. The range is a shared handle
 * whose domain must match the canvas height before values are translated, so it is set again once
 * the canvas has been adjusted. Bars and x axis take their slots from the same calculation, which
 * keeps labels under their bars.
 */
#include "chart/bar_chart.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/range_restore.hpp"
#include "chart/render_start.hpp"
#include "chart/text.hpp"

namespace chart {
namespace {

using platform::SatAdd;
using platform::SatSub;

// The canvas box's fixed top and left.
constexpr std::int64_t kCanvasTop = 20;
constexpr std::int64_t kCanvasLeft = 20;
// Paddings used when the background's right or bottom padding is 0.
constexpr std::int64_t kDefaultPaddingRight = 10;
constexpr std::int64_t kDefaultPaddingBottom = 50;
// Tick marks of both axes are this long.
constexpr std::int64_t kTickLength = 5;
// The x labels start this far below the canvas.
constexpr std::int64_t kXLabelOffset = 10;
// The y labels start this far right of the canvas.
constexpr std::int64_t kYLabelOffset = 15;

// The product, held at the 64-bit limits. An overflow means that neither factor is 0, so equal
// signs tell that the result was too large and unequal signs that it was too small.
std::int64_t SatMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) {
    return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max()
                              : std::numeric_limits<std::int64_t>::min();
  }
  return r;
}

// rest / n rounded up, through doubles.
std::int64_t CeilDiv(std::int64_t rest, std::int64_t n) {
  // 50 pixels for 3 bars give 17 each, 51 in all: the rounding can pass the available space by up
  // to n - 1 pixels.
  return platform::CeilToPixel(static_cast<double>(rest) / static_cast<double>(n));
}

// b with Right at least Left and Bottom at least Top.
chart::Box NotInsideOut(chart::Box b) {
  // Paddings can exceed a small image. At width 25 with right padding 10, Right is 15 and is
  // raised to Left, 20, which leaves an empty box instead of a reversed one.
  b.Right = std::max(b.Right, b.Left);
  b.Bottom = std::max(b.Bottom, b.Top);
  return b;
}

}  // namespace

// Only the right and bottom paddings of the background are read here. The box holds the title and
// is also the limit used when the canvas is adjusted for the axes.
chart::Box BarChart::box() const {
  const chart::Box& padding = Background.Padding;
  return NotInsideOut(chart::Box{
      .Top = kCanvasTop,
      .Left = kCanvasLeft,
      .Right = SatSub(GetWidth(), padding.GetRight(kDefaultPaddingRight)),
      .Bottom = SatSub(GetHeight(), padding.GetBottom(kDefaultPaddingBottom)),
  });
}

chart::Range BarChart::getRanges() const {
  // The caller's range is returned as the same shared object, so the domain set later is written
  // into it. Neither ticks nor bars are consulted in this case.
  if (YAxis.Range && !YAxis.Range.IsZero()) return YAxis.Range;

  // With min starting above max, the first finite value replaces both; if min is still above max
  // afterwards, no finite value was found.
  double min = std::numeric_limits<double>::max();
  double max = -std::numeric_limits<double>::max();
  auto fold = [&](double v) {
    // An infinite bound would flatten every finite bar; NaN has no place on the axis.
    if (!std::isfinite(v)) return;
    min = std::fmin(min, v);
    max = std::fmax(max, v);
  };
  // Given ticks decide the bounds alone; bars that reach beyond them do not widen the range.
  if (!YAxis.Ticks.empty()) {
    for (const Tick& t : YAxis.Ticks) fold(t.Value);
  } else {
    for (const chart::Value& b : Bars) fold(b.Value);
  }
  if (min > max) min = max = 0;  // nothing finite
  // Without a span every bar would translate to height 0; reach to 0 so they read against it.
  if (min == max) {
    // Bars that are all 5 give 0 to 5, all -5 give -5 to 0, and all 0 give 0 to 1.
    if (min > 0) {
      min = 0;
    } else if (max < 0) {
      max = 0;
    } else {
      max = 1;
    }
  }
  // The domain stays 0 until setRangeDomains supplies the canvas height, so nothing may be
  // translated before that call.
  return ContinuousRange{.Min = min, .Max = max, .Domain = 0};
}

// Writes through the handle although yr is const: the handle passed in and the one returned refer
// to the same range, and both see the new domain.
chart::Range BarChart::setRangeDomains(const chart::Box& canvasBox, const chart::Range& yr) const {
  yr.SetDomain(canvasBox.Height());
  return yr;
}

chart::ValueFormatter BarChart::getValueFormatters() const {
  if (YAxis.ValueFormatter) return YAxis.ValueFormatter;
  return FloatValueFormatter;
}

bool BarChart::hasAxes() const { return YAxis.Style.Show; }

std::vector<Tick> BarChart::getAxesTicks(chart::Renderer& r, const chart::Range& yr,
                                         const chart::ValueFormatter& yf) const {
  if (!YAxis.Style.Show) return {};
  // Generated ticks are spaced by the range's domain, so setRangeDomains must have run on yr
  // before this.
  std::vector<Tick> ticks = YAxis.GetTicks(r, yr, styleDefaultsAxes(), yf);
  // A tick that is not finite has no place on the axis: laid out, it would push the canvas off
  // the image.
  std::erase_if(ticks, [](const Tick& t) { return !std::isfinite(t.Value); });
  return ticks;
}

chart::Style BarChart::getBackgroundStyle() const {
  return Background.InheritFrom(styleDefaultsBackground());
}

chart::Style BarChart::styleDefaultsBackground() const {
  return internal::BackgroundStyleDefaults();
}

// Outline and fill share one colour chosen by the bar's position; fields set in the bar's own
// Style win over these defaults.
chart::Style BarChart::styleDefaultsBar(std::int64_t index) const {
  Color c = GetAlternateColor(index);
  return chart::Style{.StrokeWidth = 3.0, .StrokeColor = c, .FillColor = c};
}

chart::Style BarChart::styleDefaultsAxes() const {
  return chart::Style{.StrokeColor = DefaultAxisColor,
                      .FontSize = 10.0,
                      .FontColor = DefaultAxisColor,
                      .Font = GetFont(),
                      .TextHorizontalAlign = TextHorizontalAlignCenter,
                      .TextVerticalAlign = TextVerticalAlignTop,
                      .TextWrap = TextWrapWord};
}

chart::Style BarChart::styleDefaultsTitle() const {
  return TitleStyle.InheritFrom(chart::Style{.FontSize = getTitleFontSize(),
                                             .FontColor = DefaultTextColor,
                                             .Font = GetFont(),
                                             .TextHorizontalAlign = TextHorizontalAlignCenter,
                                             .TextVerticalAlign = TextVerticalAlignTop,
                                             .TextWrap = TextWrapWord});
}

chart::Style BarChart::styleDefaultsElements() const { return chart::Style{.Font = GetFont()}; }

double BarChart::getTitleFontSize() const {
  // The smaller side decides: a 1920 x 400 image is judged by 400 and gets size 12.
  std::int64_t dimension = Math::MinInt({GetWidth(), GetHeight()});
  if (dimension >= 2048) return 48;
  if (dimension >= 1024) return 24;
  if (dimension >= 512) return 18;
  if (dimension >= 256) return 12;
  return 10;
}

std::int64_t BarChart::calculateTotalBarWidth(std::int64_t barWidth, std::int64_t spacing) const {
  // Each bar owns a slot of its width plus one full spacing, the last bar included, because the
  // gap is split between its two sides.
  return SatMul(static_cast<std::int64_t>(Bars.size()), SatAdd(barWidth, spacing));
}

// Spacing gives way before bar width. With 3 bars of 50, spacing 100 and a canvas 200 wide, the
// wanted 450 does not fit, so the 50 pixels the bars leave are shared out as 17 each. When the
// bars alone fill the canvas, the spacing is 0.
std::int64_t BarChart::calculateEffectiveBarSpacing(const chart::Box& canvasBox) const {
  std::int64_t barWidth = std::max<std::int64_t>(GetBarWidth(), 0);
  std::int64_t spacing = std::max<std::int64_t>(GetBarSpacing(), 0);
  std::int64_t width = canvasBox.Width();
  if (calculateTotalBarWidth(barWidth, spacing) <= width) return spacing;
  // Render rejects an empty Bars before any layout, so n is at least 1 when it divides.
  auto n = static_cast<std::int64_t>(Bars.size());
  std::int64_t rest = SatSub(width, SatMul(n, barWidth));
  return rest > 0 ? CeilDiv(rest, n) : 0;
}

// Expects the spacing already reduced by calculateEffectiveBarSpacing. With 3 bars of 50 and
// spacing 17 the total is 201, one more than a canvas of 200, so the 149 pixels outside the gaps
// are divided and rounded up to 50 again. Four bars of 50 in 150 pixels arrive with spacing 0 and
// become 38 wide.
std::int64_t BarChart::calculateEffectiveBarWidth(const chart::Box& canvasBox,
                                                  std::int64_t spacing) const {
  std::int64_t barWidth = std::max<std::int64_t>(GetBarWidth(), 0);
  std::int64_t width = canvasBox.Width();
  // However little room there is, a bar keeps a pixel so that it is drawn.
  if (calculateTotalBarWidth(barWidth, spacing) <= width)
    return std::max<std::int64_t>(barWidth, 1);
  auto n = static_cast<std::int64_t>(Bars.size());
  std::int64_t rest = SatSub(width, SatMul(n, spacing));
  return rest > 0 ? std::max<std::int64_t>(CeilDiv(rest, n), 1) : 1;
}

std::tuple<std::int64_t, std::int64_t, std::int64_t> BarChart::calculateScaledTotalWidth(
    const chart::Box& canvasBox) const {
  // Spacing must be settled first because the width is computed from it. The total can still
  // exceed the canvas, slightly through rounding or by more when there are more bars than pixels.
  std::int64_t spacing = calculateEffectiveBarSpacing(canvasBox);
  std::int64_t width = calculateEffectiveBarWidth(canvasBox, spacing);
  return {width, spacing, calculateTotalBarWidth(width, spacing)};
}

void BarChart::drawBars(chart::Renderer& r, const chart::Box& canvasBox,
                        const chart::Range& yr) const {
  auto [width, spacing, total] = calculateScaledTotalWidth(canvasBox);
  std::int64_t x = canvasBox.Left;
  // An odd spacing of 17 puts 8 pixels before the bar and 9 after it.
  std::int64_t halfGap = spacing >> 1;
  for (std::size_t i = 0; i < Bars.size(); ++i) {
    const chart::Value& bar = Bars[i];
    // The result is a height above the canvas bottom, so yr must already carry the domain of this
    // same canvasBox.
    std::int64_t h = yr.Translate(bar.Value);
    std::int64_t left = SatAdd(x, halfGap);
    chart::Box b{.Top = SatSub(canvasBox.Bottom, h),
                 .Left = left,
                 .Right = SatAdd(left, width),
                 .Bottom = canvasBox.Bottom};
    Draw::Box(r, b, bar.Style.InheritFrom(styleDefaultsBar(static_cast<std::int64_t>(i))));
    x = SatAdd(x, SatAdd(width, spacing));
  }
}

void BarChart::drawXAxis(chart::Renderer& r, const chart::Box& canvasBox) const {
  if (!XAxis.Show) return;
  chart::Style axisStyle = XAxis.InheritFrom(styleDefaultsAxes());
  axisStyle.WriteToRenderer(r);
  auto [width, spacing, total] = calculateScaledTotalWidth(canvasBox);

  const std::int64_t tickEnd = SatAdd(canvasBox.Bottom, kTickLength);
  r.MoveTo(canvasBox.Left, canvasBox.Bottom);
  r.LineTo(canvasBox.Right, canvasBox.Bottom);
  r.Stroke();
  // The mark at the left end is drawn here; the loop adds one between neighbouring slots and none
  // after the last, so 3 bars get 3 marks.
  r.MoveTo(canvasBox.Left, canvasBox.Bottom);
  r.LineTo(canvasBox.Left, tickEnd);
  r.Stroke();

  std::int64_t cursor = canvasBox.Left;
  for (std::size_t i = 0; i < Bars.size(); ++i) {
    chart::Box labelBox{.Top = SatAdd(canvasBox.Bottom, kXLabelOffset),
                        .Left = cursor,
                        .Right = SatAdd(cursor, SatAdd(width, spacing)),
                        .Bottom = GetHeight()};
    if (!Bars[i].Label.empty()) Draw::TextWithin(r, Bars[i].Label, labelBox, axisStyle);
    // Written again after each label so that the next mark does not depend on settings the text
    // drawing left in the renderer.
    axisStyle.WriteToRenderer(r);
    if (i + 1 < Bars.size()) {
      r.MoveTo(labelBox.Right, canvasBox.Bottom);
      r.LineTo(labelBox.Right, tickEnd);
      r.Stroke();
    }
    cursor = labelBox.Right;
  }
}

void BarChart::drawYAxis(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& yr,
                         const std::vector<Tick>& ticks) const {
  if (!YAxis.Style.Show) return;
  chart::Style axisStyle = YAxis.Style.InheritFrom(styleDefaultsAxes());
  axisStyle.WriteToRenderer(r);

  const std::int64_t tickEnd = SatAdd(canvasBox.Right, kTickLength);
  r.MoveTo(canvasBox.Right, canvasBox.Top);
  r.LineTo(canvasBox.Right, canvasBox.Bottom);
  r.Stroke();
  r.MoveTo(canvasBox.Right, canvasBox.Bottom);
  r.LineTo(tickEnd, canvasBox.Bottom);
  r.Stroke();

  chart::Style strokeOptions = axisStyle.GetStrokeOptions();
  chart::Style textOptions = axisStyle.GetTextOptions();
  for (const Tick& t : ticks) {
    std::int64_t ty = SatSub(canvasBox.Bottom, yr.Translate(t.Value));
    // Stroke and text options take turns for each tick, since both the mark and the label need
    // their own settings. The text options must come before MeasureText, or the height would be
    // taken with the wrong font.
    strokeOptions.WriteToRenderer(r);
    r.MoveTo(canvasBox.Right, ty);
    r.LineTo(tickEnd, ty);
    r.Stroke();

    textOptions.WriteToRenderer(r);
    chart::Box tb = r.MeasureText(t.Label);
    // Half the label's height is added to line it up with its mark: a label 12 high for a tick at
    // y 100 is drawn at y 106.
    Draw::Text(r, t.Label, SatAdd(canvasBox.Right, kYLabelOffset), SatAdd(ty, tb.Height() >> 1),
               axisStyle);
  }
}

chart::Box BarChart::getAdjustedCanvasBox(chart::Renderer& r, const chart::Box& canvasBox,
                                          const chart::Range& yr,
                                          const std::vector<Tick>& ticks) const {
  // Starts as the canvas and grows by the room of each axis that is shown; the final canvas is
  // then derived from it and the limit box().
  chart::Box outer = canvasBox;
  auto [width, spacing, total] = calculateScaledTotalWidth(canvasBox);

  if (XAxis.Show) {
    chart::Style axisStyle = XAxis.InheritFrom(styleDefaultsAxes());
    axisStyle.WriteToRenderer(r);
    std::int64_t xaxisHeight = kTickLength;
    // The labels are wrapped to the wanted slot width, not the effective one.
    std::int64_t wrapWidth = SatAdd(std::max<std::int64_t>(GetBarWidth(), 0),
                                    std::max<std::int64_t>(GetBarSpacing(), 0));
    for (const chart::Value& bar : Bars) {
      if (bar.Label.empty()) continue;
      std::vector<std::string> lines = Text::WrapFit(r, bar.Label, wrapWidth, axisStyle);
      chart::Box size = Text::MeasureLines(r, lines, axisStyle);
      xaxisHeight = Math::MaxInt({SatAdd(size.Height(), 20), xaxisHeight});
    }
    chart::Box xbox{.Top = canvasBox.Top,
                    .Left = canvasBox.Left,
                    .Right = SatAdd(canvasBox.Left, total),
                    .Bottom = SatSub(GetHeight(), xaxisHeight)};
    outer = outer.Grow(xbox);
  }

  if (YAxis.Style.Show) {
    outer = outer.Grow(YAxis.Measure(r, canvasBox, yr, styleDefaultsAxes(), ticks));
  }

  return NotInsideOut(canvasBox.OuterConstrain(box(), outer));
}

// Covers the whole image, paddings included, so it has to be drawn before everything else.
void BarChart::drawBackground(chart::Renderer& r) const {
  Draw::Box(r, chart::Box{.Top = 0, .Left = 0, .Right = GetWidth(), .Bottom = GetHeight()},
            getBackgroundStyle());
}

void BarChart::drawTitle(chart::Renderer& r) const {
  if (Title.empty() || !TitleStyle.Show) return;
  // Uses box() and not the adjusted canvas, so the room taken by the axes does not move the title.
  Draw::TextWithin(r, Title, box(), styleDefaultsTitle());
}

std::expected<void, Error> BarChart::Render(const RendererProvider& rp, std::ostream& w) const {
  // Checked before the provider is used, so an empty chart leaves both the stream and the caller's
  // range untouched.
  if (Bars.empty()) return std::unexpected(Error(kNoBarsError));
  // Our own copy: the default font lands here, never in the caller's record. The y range is a
  // shared handle.
  BarChart c = *this;
  auto made = internal::StartRender(c, rp);
  if (!made) return std::unexpected(made.error());
  Renderer& r = **made;
  c.drawBackground(r);

  // Layout writes the domain of the caller's range; a render that fails puts it back, so that it
  // changes nothing for the next one.
  internal::RangeRestore restore{c.YAxis.Range};
  chart::Box canvasBox = c.getDefaultCanvasBox();
  // Tick generation and axis measuring need a domain, so the height of the unadjusted canvas
  // serves as the first one.
  chart::Range yr = c.setRangeDomains(canvasBox, c.getRanges());
  chart::ValueFormatter yf = c.getValueFormatters();

  // The ticks are generated for the unadjusted canvas and kept after the adjustment.
  std::vector<Tick> yt;
  if (c.hasAxes()) {
    yt = c.getAxesTicks(r, yr, yf);
    canvasBox = c.getAdjustedCanvasBox(r, canvasBox, yr, yt);
    // The adjusted canvas may have another height; without this second call the bars and tick
    // marks would be scaled to the old one.
    yr = c.setRangeDomains(canvasBox, yr);
  }

  c.drawBars(r, canvasBox, yr);
  c.drawXAxis(r, canvasBox);
  c.drawYAxis(r, canvasBox, yr, yt);
  c.drawTitle(r);
  // Elements are drawn last, over the title and axes, and receive the final canvas box; empty ones
  // are skipped.
  for (const Renderable& element : c.Elements) {
    if (element) element(r, canvasBox, c.styleDefaultsElements());
  }
  auto saved = r.Save(w);
  // The new domain is kept only once the image has been written; a failed Save leaves the restore
  // in force.
  if (saved) restore.Keep();
  return saved;
}

}  // namespace chart
