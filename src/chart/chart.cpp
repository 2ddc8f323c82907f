#include "chart/chart.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "chart/annotation_series.hpp"
#include "chart/chart_steps.hpp"
#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/legend_element.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/range.hpp"
#include "chart/range_restore.hpp"
#include "chart/render_start.hpp"
#include "chart/tick.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

namespace {

constexpr double kMaxFloat = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The extremes of fitting: NaN when either value is NaN, except that +Inf always wins a maximum
// and -Inf a minimum; +0 is larger than -0.
double FitMax(double a, double b) {
  if (a == kInf || b == kInf) return kInf;
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  if (a == 0 && b == 0) return std::signbit(a) ? b : a;
  return a > b ? a : b;
}

double FitMin(double a, double b) {
  if (a == -kInf || b == -kInf) return -kInf;
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  if (a == 0 && b == 0) return std::signbit(a) ? a : b;
  return a < b ? a : b;
}

bool IsVisible(const Style& s) { return s.IsZero() || s.Show; }

struct Ranges {
  Range x;
  Range y;
  Range yAlt;
};

struct Formatters {
  ValueFormatter x;
  ValueFormatter y;
  ValueFormatter yAlt;
};

struct AxesTicks {
  std::vector<Tick> x;
  std::vector<Tick> y;
  std::vector<Tick> yAlt;
};

struct Extremes {
  double min = kMaxFloat;
  double max = -kMaxFloat;
  void Take(double v) {
    min = FitMin(min, v);
    max = FitMax(max, v);
  }
};

// Fixes a range's bounds to the least and greatest of an axis's explicit ticks.
void FitToTicks(const Range& ra, const std::vector<Tick>& ticks) {
  Extremes e;
  for (const Tick& t : ticks) e.Take(t.Value);
  ra.SetMin(e.min);
  ra.SetMax(e.max);
}

// A zero range takes the data's extremes, rounded outward to the step its span suggests.
void FitRoundedToData(const Range& ra, const Extremes& e) {
  ra.SetMin(e.min);
  ra.SetMax(e.max);
  double roundTo = Math::GetRoundToForDelta(ra.GetDelta());
  ra.SetMin(Math::RoundDown(ra.GetMin(), roundTo));
  ra.SetMax(Math::RoundUp(ra.GetMax(), roundTo));
}

Range RangeOrNew(const Range& ra) { return ra ? ra : Range(ContinuousRange{}); }

Ranges getRanges(const Chart& c) {
  Extremes x, y, yAlt;
  bool seriesMappedToSecondaryAxis = false;
  for (const Series& s : c.Series) {
    if (!IsVisible(s.GetStyle())) continue;
    YAxisType axis = s.GetYAxis();
    auto takeY = [&](double v) {
      if (axis == YAxisTypePrimary) {
        y.Take(v);
      } else if (axis == YAxisTypeSecondary) {
        yAlt.Take(v);
        seriesMappedToSecondaryAxis = true;
      }
    };
    if (BoundedValueProvider b = s.AsBoundedValueProvider()) {
      std::int64_t n = b.Len();
      for (std::int64_t i = 0; i < n; ++i) {
        auto [vx, vy1, vy2] = b.GetBoundedValue(i);
        x.Take(vx);
        takeY(vy1);
        takeY(vy2);
      }
    } else if (ValueProvider v = s.AsValueProvider()) {
      std::int64_t n = v.Len();
      for (std::int64_t i = 0; i < n; ++i) {
        auto [vx, vy] = v.GetValue(i);
        x.Take(vx);
        takeY(vy);
      }
    }
  }

  Ranges r{RangeOrNew(c.XAxis.Range), RangeOrNew(c.YAxis.Range),
           RangeOrNew(c.YAxisSecondary.Range)};

  // Explicit ticks fix the bounds, a caller's range that is not zero stays, else the data decide.
  // Only data-derived y ranges are rounded.
  if (!c.XAxis.Ticks.empty()) {
    FitToTicks(r.x, c.XAxis.Ticks);
  } else if (r.x.IsZero()) {
    r.x.SetMin(x.min);
    r.x.SetMax(x.max);
  }
  if (!c.YAxis.Ticks.empty()) {
    FitToTicks(r.y, c.YAxis.Ticks);
  } else if (r.y.IsZero()) {
    FitRoundedToData(r.y, y);
  }
  if (!c.YAxisSecondary.Ticks.empty()) {
    FitToTicks(r.yAlt, c.YAxisSecondary.Ticks);
  } else if (seriesMappedToSecondaryAxis && r.yAlt.IsZero()) {
    FitRoundedToData(r.yAlt, yAlt);
  }
  return r;
}

bool hasSecondarySeries(const Chart& c) {
  for (const Series& s : c.Series) {
    if (s.GetYAxis() == YAxisTypeSecondary) return true;
  }
  return false;
}

bool IsUsable(const Range& ra) {
  double d = ra.GetDelta();
  return std::isfinite(d) && d != 0;
}

std::expected<void, Error> checkRanges(const Chart& c, const Ranges& r) {
  if (!IsUsable(r.x)) return std::unexpected(Error(kInvalidXRangeError));
  if (!IsUsable(r.y)) return std::unexpected(Error(kInvalidYRangeError));
  if (hasSecondarySeries(c) && !IsUsable(r.yAlt)) {
    return std::unexpected(Error(kInvalidYSecondaryRangeError));
  }
  return {};
}

Formatters getValueFormatters(const Chart& c) {
  Formatters f;
  for (const Series& s : c.Series) {
    if (!s.HasValueFormatters()) continue;
    auto [xf, yf] = s.GetValueFormatters();
    YAxisType axis = s.GetYAxis();
    if (axis == YAxisTypePrimary) {
      f.x = std::move(xf);
      f.y = std::move(yf);
    } else if (axis == YAxisTypeSecondary) {
      f.x = std::move(xf);
      f.yAlt = std::move(yf);
    }
  }
  if (c.XAxis.ValueFormatter) f.x = c.XAxis.ValueFormatter;
  if (c.YAxis.ValueFormatter) f.y = c.YAxis.ValueFormatter;
  if (c.YAxisSecondary.ValueFormatter) f.yAlt = c.YAxisSecondary.ValueFormatter;
  return f;
}

void setRangeDomains(const chart::Box& canvasBox, const Ranges& r) {
  r.x.SetDomain(canvasBox.Width());
  r.y.SetDomain(canvasBox.Height());
  r.yAlt.SetDomain(canvasBox.Height());
}

AxesTicks getAxesTicks(const Chart& c, Renderer& rd, const Ranges& r, const Formatters& f) {
  AxesTicks t;
  if (c.XAxis.Style.Show) t.x = c.XAxis.GetTicks(rd, r.x, ChartSteps::axes(c), f.x);
  if (c.YAxis.Style.Show) t.y = c.YAxis.GetTicks(rd, r.y, ChartSteps::axes(c), f.y);
  if (c.YAxisSecondary.Style.Show) {
    t.yAlt = c.YAxisSecondary.GetTicks(rd, r.yAlt, ChartSteps::axes(c), f.yAlt);
  }
  return t;
}

// One direction of KeepInside: lo and hi inside [blo, bhi] and at least a pixel apart; bounds
// narrower than a pixel give their own edges.
void KeepSpanInside(std::int64_t& lo, std::int64_t& hi, std::int64_t blo, std::int64_t bhi) {
  if (platform::SatSub(bhi, blo) < 1) {
    lo = blo;
    hi = bhi;
    return;
  }
  lo = std::clamp(lo, blo, bhi - 1);
  hi = std::clamp(hi, lo + 1, bhi);
}

// A canvas that labels or callouts pushed past the chart box, or turned inside out, kept inside
// it and at least a pixel wide and high, so the plot stays in the image whatever they measure.
chart::Box KeepInside(chart::Box canvasBox, const chart::Box& chartBox) {
  KeepSpanInside(canvasBox.Left, canvasBox.Right, chartBox.Left, chartBox.Right);
  KeepSpanInside(canvasBox.Top, canvasBox.Bottom, chartBox.Top, chartBox.Bottom);
  return canvasBox;
}

// The canvas shrunk so that the shown axes, measured against canvasBox, fit in the chart box.
// Measuring draws nothing into the image. The canvas stays inside the chart box, at least a pixel
// each way.
chart::Box getAxesAdjustedCanvasBox(const Chart& c, Renderer& rd, const chart::Box& canvasBox,
                                    const Ranges& r, const AxesTicks& t) {
  chart::Box axesOuterBox = canvasBox.Clone();
  if (c.XAxis.Style.Show) {
    chart::Box axesBounds = c.XAxis.Measure(rd, canvasBox, r.x, ChartSteps::axes(c), t.x);
    axesOuterBox = axesOuterBox.Grow(axesBounds);
  }
  if (c.YAxis.Style.Show) {
    chart::Box axesBounds = c.YAxis.Measure(rd, canvasBox, r.y, ChartSteps::axes(c), t.y);
    axesOuterBox = axesOuterBox.Grow(axesBounds);
  }
  if (c.YAxisSecondary.Style.Show) {
    chart::Box axesBounds =
        c.YAxisSecondary.Measure(rd, canvasBox, r.yAlt, ChartSteps::axes(c), t.yAlt);
    axesOuterBox = axesOuterBox.Grow(axesBounds);
  }
  return KeepInside(canvasBox.OuterConstrain(c.Box(), axesOuterBox), c.Box());
}

const AnnotationSeries* VisibleAnnotationSeries(const Series& s) {
  // Held as const or not.
  const AnnotationSeries* as = s.target<const AnnotationSeries>();
  if (as == nullptr || !IsVisible(as->Style)) return nullptr;
  return as;
}

bool hasAnnotationSeries(const Chart& c) {
  for (const Series& s : c.Series) {
    if (VisibleAnnotationSeries(s) != nullptr) return true;
  }
  return false;
}

// The canvas shrunk so that the visible annotation series fit in the chart box; it stays inside
// it, at least a pixel each way.
chart::Box getAnnotationAdjustedCanvasBox(const Chart& c, Renderer& rd, const chart::Box& canvasBox,
                                          const Ranges& r) {
  chart::Box annotationSeriesBox = canvasBox.Clone();
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    const AnnotationSeries* as = VisibleAnnotationSeries(c.Series[i]);
    if (as == nullptr) continue;
    chart::Box annotationBounds{};
    chart::Style defaults = ChartSteps::series(c, static_cast<std::int64_t>(i));
    if (as->YAxis == YAxisTypePrimary) {
      annotationBounds = as->Measure(rd, canvasBox, r.x, r.y, defaults);
    } else if (as->YAxis == YAxisTypeSecondary) {
      annotationBounds = as->Measure(rd, canvasBox, r.x, r.yAlt, defaults);
    }
    annotationSeriesBox = annotationSeriesBox.Grow(annotationBounds);
  }
  return KeepInside(canvasBox.OuterConstrain(c.Box(), annotationSeriesBox), c.Box());
}

void drawBackground(const Chart& c, Renderer& rd) {
  Draw::Box(rd, chart::Box{.Top = 0, .Left = 0, .Right = c.GetWidth(), .Bottom = c.GetHeight()},
            ChartSteps::background(c));
}

void drawCanvas(const Chart& c, Renderer& rd, const chart::Box& canvasBox) {
  Draw::Box(rd, canvasBox, ChartSteps::canvas(c));
}

void drawAxes(const Chart& c, Renderer& rd, const chart::Box& canvasBox, const Ranges& r,
              const AxesTicks& t) {
  if (c.XAxis.Style.Show) c.XAxis.Render(rd, canvasBox, r.x, ChartSteps::axes(c), t.x);
  if (c.YAxis.Style.Show) c.YAxis.Render(rd, canvasBox, r.y, ChartSteps::axes(c), t.y);
  if (c.YAxisSecondary.Style.Show) {
    c.YAxisSecondary.Render(rd, canvasBox, r.yAlt, ChartSteps::axes(c), t.yAlt);
  }
}

void drawSeries(const Chart& c, Renderer& rd, const chart::Box& canvasBox, const Ranges& r,
                const Series& s, std::int64_t seriesIndex) {
  if (!IsVisible(s.GetStyle())) return;
  YAxisType axis = s.GetYAxis();
  if (axis == YAxisTypePrimary) {
    s.Render(rd, canvasBox, r.x, r.y, ChartSteps::series(c, seriesIndex));
  } else if (axis == YAxisTypeSecondary) {
    s.Render(rd, canvasBox, r.x, r.yAlt, ChartSteps::series(c, seriesIndex));
  }
}

// Centred on the image width, its baseline the title's height below the top padding (10 unset).
void drawTitle(const Chart& c, Renderer& rd) {
  if (c.Title.empty() || !c.TitleStyle.Show) return;
  rd.SetFont(c.TitleStyle.GetFont(c.GetFont()));
  rd.SetFontColor(c.TitleStyle.GetFontColor(DefaultTextColor));
  rd.SetFontSize(c.TitleStyle.GetFontSize(18.0));
  chart::Box textBox = rd.MeasureText(c.Title);
  std::int64_t titleX = platform::SatSub(c.GetWidth() >> 1, textBox.Width() >> 1);
  std::int64_t titleY = platform::SatAdd(c.TitleStyle.Padding.GetTop(10), textBox.Height());
  rd.Text(c.Title, titleX, titleY);
}

}  // namespace

chart::Box Chart::Box() const {
  const chart::Box& p = Background.Padding;
  return chart::Box{
      .Top = p.GetTop(DefaultBackgroundPadding.Top),
      .Left = p.GetLeft(DefaultBackgroundPadding.Left),
      .Right = platform::SatSub(GetWidth(), p.GetRight(DefaultBackgroundPadding.Right)),
      .Bottom = platform::SatSub(GetHeight(), p.GetBottom(DefaultBackgroundPadding.Bottom)),
  };
}

bool Chart::hasAxes() const {
  return XAxis.Style.Show || YAxis.Style.Show || YAxisSecondary.Style.Show;
}

chart::Style Chart::getBackgroundStyle() const {
  return Background.InheritFrom(styleDefaultsBackground());
}

chart::Style Chart::getCanvasStyle() const { return Canvas.InheritFrom(styleDefaultsCanvas()); }

chart::Style Chart::styleDefaultsBackground() const { return internal::BackgroundStyleDefaults(); }

chart::Style Chart::styleDefaultsCanvas() const { return internal::CanvasStyleDefaults(); }

chart::Style Chart::styleDefaultsSeries(std::int64_t seriesIndex) const {
  return chart::Style{.StrokeWidth = 1.0,
                      .StrokeColor = GetDefaultColor(seriesIndex),
                      .FontSize = 10.0,
                      .Font = GetFont()};
}

chart::Style Chart::styleDefaultsAxes() const {
  return chart::Style{.StrokeWidth = 1.0,
                      .StrokeColor = DefaultAxisColor,
                      .FontSize = 10.0,
                      .FontColor = DefaultAxisColor,
                      .Font = GetFont()};
}

chart::Style Chart::styleDefaultsElements() const { return chart::Style{.Font = GetFont()}; }

std::expected<void, Error> Chart::Render(const RendererProvider& rp, std::ostream& w) const {
  if (Series.empty()) return std::unexpected(Error(kNoSeriesError));
  // Our own copy: handles (series, ranges, fonts) stay shared, lists are copied.
  Chart c = *this;
  c.YAxisSecondary.AxisType = YAxisTypeSecondary;

  auto made = internal::StartRender(c, rp);
  if (!made) return std::unexpected(made.error());
  Renderer& r = **made;
  drawBackground(c, r);

  // Fitting and layout write the bounds and domains of the caller's ranges; a render that fails
  // puts them back, so that it changes nothing for the next one.
  internal::RangeRestore restore{c.XAxis.Range, c.YAxis.Range, c.YAxisSecondary.Range};
  Ranges ranges = getRanges(c);
  chart::Box canvasBox = c.getDefaultCanvasBox();
  Formatters formatters = getValueFormatters(c);
  setRangeDomains(canvasBox, ranges);
  if (auto checked = checkRanges(c, ranges); !checked) return checked;

  AxesTicks ticks;
  if (c.hasAxes()) {
    // Two passes: the second measures the axes against the canvas the first one left.
    for (int pass = 0; pass < 2; ++pass) {
      ticks = getAxesTicks(c, r, ranges, formatters);
      canvasBox = getAxesAdjustedCanvasBox(c, r, canvasBox, ranges, ticks);
      setRangeDomains(canvasBox, ranges);
    }
  }
  if (hasAnnotationSeries(c)) {
    canvasBox = getAnnotationAdjustedCanvasBox(c, r, canvasBox, ranges);
    setRangeDomains(canvasBox, ranges);
    ticks = getAxesTicks(c, r, ranges, formatters);
  }

  drawCanvas(c, r, canvasBox);
  drawAxes(c, r, canvasBox, ranges, ticks);
  for (std::size_t i = 0; i < c.Series.size(); ++i) {
    drawSeries(c, r, canvasBox, ranges, c.Series[i], static_cast<std::int64_t>(i));
  }
  drawTitle(c, r);
  for (const Renderable& element : c.Elements) {
    if (!element) continue;
    // A legend lists the series of the chart being drawn, this copy, not those of the chart it
    // was made from, which may be gone.
    if (const auto* legend = element.target<internal::LegendElement>()) {
      legend->DrawFor(c, r, canvasBox, c.styleDefaultsElements());
    } else {
      element(r, canvasBox, c.styleDefaultsElements());
    }
  }
  auto saved = r.Save(w);
  if (saved) restore.Keep();
  return saved;
}

}  // namespace chart
