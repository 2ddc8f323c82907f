// The pie chart: one circle divided into wedges, one per value in list order, each wedge's angle
// its value's share of the sum, with each label written inside its wedge. Besides the slices it
// draws a background, a square canvas behind the pie, an optional title and the caller's extra
// elements. A plain record the caller fills in and then asks to Render.
#pragma once

#include <cstdint>
#include <expected>
#include <ostream>
#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/internal/image_fields.hpp"
#include "chart/renderable.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/value.hpp"

namespace chart {

// A zero field means unset. Copying a PieChart copies its lists and shares its font.
struct CHART_EXPORT PieChart {
  // Drawn only when non-empty and TitleStyle has Show set, centred at the top of the canvas box
  // (white by default, so on a white background it shows where it crosses the wedges).
  std::string Title{};
  chart::Style TitleStyle{};
  // Pixels; 0 means 1024 and 1024.
  std::int64_t Width{};
  std::int64_t Height{};
  // Dots per inch; 0 means 92.
  double DPI{};
  // The whole image; its Padding places the canvas box (5 on each side that is 0).
  chart::Style Background{};
  // The square painted behind the pie.
  chart::Style Canvas{};
  // Over the slice defaults (white 5-pixel outline, palette fill, white labels) for every slice;
  // each value's own Style is put over it in turn.
  chart::Style SliceStyle{};
  // The font of all text; the embedded default font when absent.
  chart::FontPtr Font{};
  // The slices in drawing order: Value the size (only its share of the sum matters), Label the
  // text written in the wedge (empty = none), Style its own look. A value that is negative, NaN
  // or infinite counts as 0: it gets an empty wedge and takes no share from the others.
  chart::Values Values{};
  // Drawn after everything else, in list order, given the pie's square canvas.
  std::vector<chart::Renderable> Elements{};
  // Internal: the default font, recorded by Render on its own copy when Font is absent.
  chart::FontPtr defaultFont{};

  // The image accessors (chart/internal/image_fields.hpp): each field when set, else its default
  // (width 1024, height 1024; DPI 92, or d when given; NaN counts as set; GetFont: Font, else the
  // default font Render records on its own copy).
  double GetDPI() const { return internal::DPIOf(*this); }
  double GetDPI(double d) const { return internal::DPIOf(*this, d); }
  chart::FontPtr GetFont() const { return internal::FontOf(*this); }
  std::int64_t GetWidth() const { return internal::WidthOf(*this); }
  std::int64_t GetHeight() const { return internal::HeightOf(*this, 1024); }
  // The default canvas box: the image inside the background padding, each side 5 when the
  // padding's side is 0 ({5, 5, 1019, 1019} for 1024 x 1024). When the padding leaves no room,
  // Right stays at Left and Bottom at Top (the box never turns inside out).
  chart::Box Box() const;

  // Draws the chart through a renderer made by rp and writes the image to w. Fails, writing
  // nothing to w, with
  //   "Please provide at least one value." when Values is empty;
  //   kInvalidVectorImageSizeError when GetWidth or GetHeight lies outside 1..2^53, whatever the
  //   renderer (rp is not called), and PNG's kInvalidImageSizeError when either exceeds
  //   kMaxImageSize (16384);
  //   "The renderer provider gave no renderer" when rp is empty or gives a null renderer;
  //   the provider's, the default font's or Save's error, unchanged.
  // Values that leave nothing positive to share (all 0, negative, NaN or infinite) give an image
  // of the background, canvas, title and elements without wedges or labels. Render works on its
  // own copy of the record and changes none of the caller's objects.
  //
  // Render lets these exceptions through, having written nothing to w:
  //   std::bad_alloc when memory runs out (a PNG image of 16384 x 16384 pixels takes 1 GiB);
  //   std::ios_base::failure from the PNG renderer's Save when w has exceptions enabled and the
  //   write fails (the SVG renderer reports it as an error instead);
  //   whatever the caller's own code throws: the provider and its renderer, and Elements.
  std::expected<void, chart::Error> Render(const chart::RendererProvider& rp,
                                           std::ostream& w) const;

 private:
  // The steps of Render. The tests reach them as friends (through the build tree).
  friend struct RecordAccess;

  chart::Box getDefaultCanvasBox() const { return Box(); }
  // The largest square centred in canvasBox: the pie's canvas.
  chart::Box getCircleAdjustedCanvasBox(const chart::Box& canvasBox) const;

  // Background (Canvas) inheriting from its default: set fields of the caller's style win.
  chart::Style getBackgroundStyle() const;
  chart::Style getCanvasStyle() const;
  // The default style of each part, built afresh on every call.
  chart::Style styleDefaultsBackground() const;
  chart::Style styleDefaultsCanvas() const;
  // SliceStyle over the slice defaults of slice index: white stroke 5 wide, the alternate
  // palette's fill, white text of getScaledFontSize points in the chart's font.
  chart::Style stylePieChartValue(std::int64_t index) const;
  // TitleStyle over white centred text of getTitleFontSize points, wrapped by words.
  chart::Style styleDefaultsTitle() const;
  // Only the chart's font.
  chart::Style styleDefaultsElements() const;
  // Points, from the smaller image side: 48 from 2048, 24 from 1024, 18 from 512, 12 from 256,
  // else 10 (each threshold inclusive).
  double getTitleFontSize() const;
  // Points for slice labels: as getTitleFontSize, but 512 and 256 fall to the next smaller size.
  double getScaledFontSize() const;

  // Each slice's share of the sum of values, rounded down to a multiple of 0.0001, Style and
  // Label kept. Negative, NaN and infinite values count as 0; when nothing positive remains
  // every share is 0. The caller's list is not changed.
  chart::Values finalizeValues(const chart::Values& values) const;

  void drawBackground(chart::Renderer& r) const;
  void drawCanvas(chart::Renderer& r, const chart::Box& canvasBox) const;
  // The wedges in a first pass (from three o'clock, clockwise, each filled and stroked from the
  // centre), then the labels, each centred on the point two thirds of the radius out along its
  // wedge's bisector. values are shares as finalizeValues gives them; a share that is negative,
  // NaN or infinite counts as 0, so every angle handed to the renderer is finite.
  void drawSlices(chart::Renderer& r, const chart::Box& canvasBox,
                  const chart::Values& values) const;
  void drawTitle(chart::Renderer& r) const;
};

}  // namespace chart
