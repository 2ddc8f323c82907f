// The bar chart: a row of bars, one per labelled value, drawn from the canvas bottom up to their
// values, with an optional x axis (a line, a tick between neighbouring bars and the wrapped bar
// labels under them) and an optional y axis on the canvas's right edge. The wanted bar width and
// gap are squeezed to fit the canvas, the gaps first. A plain record the caller fills in and
// then asks to Render.
#pragma once

#include <cstdint>
#include <expected>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "chart/box.hpp"
#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/internal/image_fields.hpp"
#include "chart/range.hpp"
#include "chart/renderable.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/value.hpp"
#include "chart/value_formatter.hpp"
#include "chart/yaxis.hpp"

namespace chart {

// A zero field means unset. Copying a BarChart copies its lists and shares its font and its y
// axis's Range (a handle).
struct CHART_EXPORT BarChart {
  // Drawn only when non-empty and TitleStyle has Show set, centred at the top of the canvas.
  std::string Title{};
  chart::Style TitleStyle{};
  // Pixels; 0 means 1024 and 400.
  std::int64_t Width{};
  std::int64_t Height{};
  // Dots per inch; 0 means 92.
  double DPI{};
  // The wanted width of every bar in pixels; 0 means 50. A negative width counts as 0.
  std::int64_t BarWidth{};
  // The whole image; the right and bottom of its Padding (10 and 50 when 0) size the canvas.
  chart::Style Background{};
  // Not drawn: a bar chart paints no canvas rectangle.
  chart::Style Canvas{};
  // The x axis: drawn when Show is set; its other fields override the axis defaults.
  chart::Style XAxis{};
  // The y axis, drawn on the canvas's right edge when its Style has Show set. Its Range, Ticks
  // and ValueFormatter feed the y range, ticks and labels (whether or not it shows); its Name,
  // Zero line and grid lines are not drawn, though a shown Name still takes room.
  chart::YAxis YAxis{};
  // The wanted gap between neighbouring bars in pixels; 0 means 100. A negative gap counts as 0.
  std::int64_t BarSpacing{};
  // The font of all text; the embedded default font when absent.
  chart::FontPtr Font{};
  // The bars, left to right: Value the height in data units, Label the text under the bar
  // (empty = none), Style over the bar defaults (its Show is not consulted).
  std::vector<chart::Value> Bars{};
  // Drawn after everything else, in list order, given the final canvas box.
  std::vector<chart::Renderable> Elements{};
  // Internal: the default font, recorded by Render on its own copy when Font is absent.
  chart::FontPtr defaultFont{};

  // The image accessors (chart/internal/image_fields.hpp): each field when set, else its default
  // (width 1024, height 400; DPI 92, NaN counts as set; GetFont: Font, else the default font Render
  // records on its own copy).
  double GetDPI() const { return internal::DPIOf(*this); }
  chart::FontPtr GetFont() const { return internal::FontOf(*this); }
  std::int64_t GetWidth() const { return internal::WidthOf(*this); }
  std::int64_t GetHeight() const { return internal::HeightOf(*this, 400); }
  std::int64_t GetBarWidth() const { return BarWidth != 0 ? BarWidth : 50; }
  std::int64_t GetBarSpacing() const { return BarSpacing != 0 ? BarSpacing : 100; }

  // Draws the chart through a renderer made by rp and writes the image to w. Fails, writing
  // nothing to w, with
  //   "Please provide at least one bar." when Bars is empty;
  //   kInvalidVectorImageSizeError when GetWidth or GetHeight lies outside 1..2^53, whatever the
  //   renderer (rp is not called), and PNG's kInvalidImageSizeError when either exceeds
  //   kMaxImageSize (16384);
  //   "The renderer provider gave no renderer" when rp is empty or gives a null renderer;
  //   the provider's, the default font's or Save's error, unchanged.
  // Bad data still gives an image: the y range is not checked (a caller's range with equal
  // bounds puts every bar at height 0); a NaN bar has height 0 and an infinite one reaches about
  // 2^53 pixels past the canvas (neither shapes the derived range); more bars than the canvas has
  // pixels are one pixel wide and run past its right edge; labels too wide for their slot wrap
  // into pieces and run past the image bottom.
  //
  // Render lets these exceptions through, having written nothing to w:
  //   std::logic_error "Have exhausted day window looking for next market open." (or "... next
  //   market close.") when YAxis.Range is a MarketHoursRange whose holiday provider reports every
  //   day of a week;
  //   std::runtime_error "market hours need the US Eastern time zone (package tzdata): " and the
  //   zone loader's reason, when YAxis.Range is a MarketHoursRange and the zone database lacks
  //   America/New_York;
  //   std::bad_alloc when memory runs out (a PNG image of 16384 x 16384 pixels takes 1 GiB);
  //   std::ios_base::failure from the PNG renderer's Save when w has exceptions enabled and the
  //   write fails (the SVG renderer reports it as an error instead);
  //   whatever the caller's own code throws: the provider and its renderer, the range, the value
  //   formatter and Elements.
  // The y axis always has a value formatter, so "vf is nil" cannot arise here.
  //
  // Render works on its own copy of the record, so the default font never reaches the caller's
  // record. But copying a record shares the y axis's Range: a caller's range gets its pixel
  // extent set to the final canvas height (its bounds are kept) by a render that succeeds; one
  // that fails, by an error or an exception, puts the extent back. Renders that share a range
  // must not run at the same time.
  std::expected<void, chart::Error> Render(const chart::RendererProvider& rp,
                                           std::ostream& w) const;

 private:
  // The steps of Render. The tests reach them as friends (through the build tree).
  friend struct RecordAccess;

  // The canvas box before the axes take their room: Top 20, Left 20, Right the width less the
  // background's right padding (10 when 0), Bottom the height less its bottom padding (50 when
  // 0); {20, 20, 1014, 350} for 1024 x 400. When the padding leaves no room, Right stays at Left
  // and Bottom at Top (the box never turns inside out).
  chart::Box box() const;
  chart::Box getDefaultCanvasBox() const { return box(); }

  // The y range: YAxis.Range when present and not zero (its bounds are never changed); else a
  // new ContinuousRange spanning the finite values of YAxis.Ticks when there are any ticks, else
  // those of the bars (NaN and infinite values are skipped). When the values are all equal, the
  // new range reaches to 0 from them (0 to 1 when they are 0, or when none is finite), so the
  // bars can be read against the axis.
  chart::Range getRanges() const;
  // Sets yr's pixel extent to the canvas height and returns yr.
  chart::Range setRangeDomains(const chart::Box& canvasBox, const chart::Range& yr) const;
  // YAxis.ValueFormatter when set, else FloatValueFormatter.
  chart::ValueFormatter getValueFormatters() const;
  // Whether the y axis shows (the x axis alone does not count).
  bool hasAxes() const;
  // The y axis's ticks for yr when it shows, else none; ticks whose value is not finite are left
  // out (they are neither laid out nor drawn).
  std::vector<chart::Tick> getAxesTicks(chart::Renderer& r, const chart::Range& yr,
                                        const chart::ValueFormatter& yf) const;

  // Background inheriting from its default: set fields of the caller's style win.
  chart::Style getBackgroundStyle() const;
  // The default style of each part, built afresh on every call.
  chart::Style styleDefaultsBackground() const;
  // The alternate palette's colour of the bar index as stroke and fill, stroke width 3.
  chart::Style styleDefaultsBar(std::int64_t index) const;
  // Axis colour strokes and 10-point text in the chart's font, centred, from the top, wrapped by
  // words.
  chart::Style styleDefaultsAxes() const;
  // TitleStyle over centred text of getTitleFontSize points in the text colour, wrapped by words.
  chart::Style styleDefaultsTitle() const;
  // Only the chart's font.
  chart::Style styleDefaultsElements() const;
  // Points, from the smaller image side: 48 from 2048, 24 from 1024, 18 from 512, 12 from 256,
  // else 10 (each threshold inclusive).
  double getTitleFontSize() const;

  // The bar layout. Each bar sits in a slot of width + spacing pixels, spacing / 2 after the
  // slot's left edge. The gap shrinks first, then the bars; both quotients round up, so the
  // bars may run past the canvas's right edge by up to one pixel per bar (more when there are
  // more bars than canvas pixels, or no canvas width left, as no bar is narrower than one pixel).
  //
  // The number of bars times (barWidth + spacing), saturating.
  std::int64_t calculateTotalBarWidth(std::int64_t barWidth, std::int64_t spacing) const;
  // The wanted gap when the wanted layout fits canvasBox's width; else the room the wanted bars
  // leave, shared out and rounded up (0 when they leave none).
  std::int64_t calculateEffectiveBarSpacing(const chart::Box& canvasBox) const;
  // The wanted width when the bars fit with gap spacing; else the room the gaps leave, shared
  // out and rounded up. Never less than 1 (a negative or a squeezed width gives 1).
  std::int64_t calculateEffectiveBarWidth(const chart::Box& canvasBox, std::int64_t spacing) const;
  // The effective width, spacing and total width of the bars, in this order.
  std::tuple<std::int64_t, std::int64_t, std::int64_t> calculateScaledTotalWidth(
      const chart::Box& canvasBox) const;

  // Each bar from the canvas bottom to its value on yr, filled and stroked. Values outside yr
  // reach past the canvas; nothing is clipped.
  void drawBars(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& yr) const;
  // When XAxis shows: the line along the canvas bottom, a 5-pixel tick at the canvas's left edge
  // and between neighbouring slots, and each label wrapped to its slot's width and centred in it,
  // from 10 pixels below the canvas.
  void drawXAxis(chart::Renderer& r, const chart::Box& canvasBox) const;
  // When the y axis shows: the line along the canvas's right edge, a 5-pixel tick at its bottom
  // and per tick of ticks (in list order) a tick and its label on one line, 15 pixels right of
  // the canvas, centred on the tick.
  void drawYAxis(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& yr,
                 const std::vector<chart::Tick>& ticks) const;
  // canvasBox shrunk so that the x labels (wrapped to the wanted slot width), the bars' total
  // width and the y axis's labels (and name) stay inside box(). When the axes want more room than
  // there is, Right stays at Left and Bottom at Top.
  chart::Box getAdjustedCanvasBox(chart::Renderer& r, const chart::Box& canvasBox,
                                  const chart::Range& yr,
                                  const std::vector<chart::Tick>& ticks) const;

  void drawBackground(chart::Renderer& r) const;
  void drawTitle(chart::Renderer& r) const;
};

}  // namespace chart
