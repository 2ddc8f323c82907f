// The Cartesian chart: a record the caller fills in (title, size, styles, an x axis, a primary and
// a secondary y axis, the series and extra elements) and renders into a byte stream through a
// renderer provider. Render fits the ranges to the data, makes room for the axes' labels and the
// annotation callouts, and draws background, canvas, axes, series, title and extra elements.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/internal/image_fields.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/xaxis.hpp"
#include "chart/yaxis.hpp"

namespace chart {

// An extra element of a chart (a legend, a caller's drawing): called after everything else with
// the renderer, the final canvas box and a default style holding only the chart's font.
using Renderable =
    std::function<void(chart::Renderer&, chart::Box canvasBox, chart::Style defaults)>;

// A zero field means unset. Copying a Chart shares its series and ranges (they are handles) and
// copies its lists.
struct CHART_EXPORT Chart {
  // Drawn only when non-empty and TitleStyle has Show set.
  std::string Title{};
  chart::Style TitleStyle{};
  // Pixels; 0 means 1024 and 400.
  std::int64_t Width{};
  std::int64_t Height{};
  // Dots per inch; 0 means 92.
  double DPI{};
  // The whole image; its Padding places the chart box inside the image.
  chart::Style Background{};
  // The plot area.
  chart::Style Canvas{};
  // Each axis is drawn only when its Style has Show set. The secondary y axis is drawn left of
  // the canvas whatever its AxisType says.
  chart::XAxis XAxis{};
  chart::YAxis YAxis{};
  chart::YAxis YAxisSecondary{};
  // The font of all chart text; the embedded default font when absent.
  chart::FontPtr Font{};
  // Drawn in list order; a series' position is its series index (its default colour).
  std::vector<chart::Series> Series{};
  // Drawn after everything else, in list order. A Legend among them lists the series of the chart
  // being rendered.
  std::vector<chart::Renderable> Elements{};
  // Internal: the default font, recorded by Render on its own copy when Font is absent.
  chart::FontPtr defaultFont{};

  // The image accessors (chart/internal/image_fields.hpp): each field when set, else its default
  // (width 1024, height 400; DPI 92, or d when given; NaN counts as set; GetFont: Font, else the
  // default font Render records on its own copy).
  double GetDPI() const { return internal::DPIOf(*this); }
  double GetDPI(double d) const { return internal::DPIOf(*this, d); }
  chart::FontPtr GetFont() const { return internal::FontOf(*this); }
  std::int64_t GetWidth() const { return internal::WidthOf(*this); }
  std::int64_t GetHeight() const { return internal::HeightOf(*this, 400); }
  // The chart box: the image inside the background padding (5 on each side that is unset).
  chart::Box Box() const;

  // Draws the chart through a renderer made by rp and writes the image to w. Fails, writing
  // nothing to w, with
  //   "Please provide at least one series" when Series is empty;
  //   kInvalidVectorImageSizeError when GetWidth or GetHeight lies outside 1..2^53, whatever the
  //   renderer (rp is not called), and PNG's kInvalidImageSizeError when either exceeds
  //   kMaxImageSize (16384);
  //   the provider's, the default font's or Save's error, unchanged;
  //   "Invalid (infinite or NaN) x-range delta" (or "y-range", "y-secondary-range") when a range
  //   spans an infinite, NaN or zero extent.
  //
  // Render lets these exceptions through, having written nothing to w:
  //   std::logic_error "vf is nil; did you remember to set a default value formatter?" when a
  //   shown axis generates its ticks (or a MarketHoursRange gives its own) with no value formatter:
  //   no series on that axis gives one and the axis sets none (say only annotation or indicator
  //   series are on it);
  //   std::logic_error "Have exhausted day window looking for next market open." (or "... next
  //   market close.") when a MarketHoursRange's holiday provider reports every day of a week;
  //   std::runtime_error "market hours need the US Eastern time zone (package tzdata): " and the
  //   zone loader's reason, when a MarketHoursRange is used and the zone database lacks
  //   America/New_York;
  //   std::logic_error "chart::Series::GetStyle called on an absent handle" when Series holds a
  //   default-constructed (absent) handle;
  //   std::bad_alloc when memory runs out (a PNG image of 16384 x 16384 pixels takes 1 GiB);
  //   std::ios_base::failure from the PNG renderer's Save when w has exceptions enabled and the
  //   write fails (the SVG renderer reports it as an error instead);
  //   whatever the caller's own code throws: the provider and its renderer, series, ranges, value
  //   formatters, holiday providers and Elements.
  // A render that fails, by an error or an exception, leaves the caller's ranges as it found
  // them (series may keep the caches they filled).
  //
  // Render works on its own copy of the record, so what it records (the default font) never
  // reaches the caller's record, and the axes' tick lists keep the caller's order. But copying a
  // record shares its series and ranges: a caller's range gets its pixel extent set and, when it
  // is zero (unset), its bounds fitted to the data by the first render that succeeds (explicit
  // ticks set the bounds of any range); a zero range is fitted
  // once and then kept, even when the data change (leave an axis's Range empty to refit on every
  // render; read a fitted range back by giving the axis a range built from a std::shared_ptr).
  // Caching series fill their caches. Build a large series once and reuse its handle: a handle
  // built from an lvalue copies the record with its data. Renders that share a series or a range
  // must not run at the same time. An empty provider, or one that gives no renderer, gives the
  // error "The renderer provider gave no renderer".
  std::expected<void, chart::Error> Render(const chart::RendererProvider& rp,
                                           std::ostream& w) const;

 private:
  // The steps of Render. The tests reach them as friends (through the build tree).
  friend struct ChartSteps;
  friend struct RecordAccess;

  // The canvas box before any layout step: the chart box.
  chart::Box getDefaultCanvasBox() const { return Box(); }
  // Whether any of the three axes is shown.
  bool hasAxes() const;
  // Background (Canvas) inheriting from its default: set fields of the caller's style win.
  chart::Style getBackgroundStyle() const;
  chart::Style getCanvasStyle() const;

  // The default style of each part the chart draws, built afresh on every call.
  chart::Style styleDefaultsBackground() const;
  chart::Style styleDefaultsCanvas() const;
  // The palette colour of seriesIndex, stroke width 1, font size 10 and the chart's font.
  chart::Style styleDefaultsSeries(std::int64_t seriesIndex) const;
  chart::Style styleDefaultsAxes() const;
  // Only the chart's font.
  chart::Style styleDefaultsElements() const;
};

}  // namespace chart
