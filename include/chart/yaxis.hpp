// A vertical axis of a chart: a line beside the canvas, tick marks and labels centred on their
// values, an optional rotated name beside the labels, an optional horizontal zero line, and
// optional horizontal grid lines. The primary axis is drawn right of the canvas, the secondary
// one left of it. Like the x axis it answers GetTicks, Measure and Render.
#pragma once

#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/grid_line.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

// All fields zero is a valid hidden primary axis. Copying the record shares its Range (a
// handle); the lists are copied.
struct CHART_EXPORT YAxis {
  // The axis title; empty means none.
  std::string Name{};
  // The look of the title; its Show switches the title on. Its rotation is 90 degrees unless it
  // or the chart's axis defaults choose another.
  chart::Style NameStyle{};
  // Show switches the whole axis on (read by the chart); the stroke settings draw the axis line
  // and the tick marks; it is the base of the tick label style.
  chart::Style Style{};
  // A horizontal line across the canvas at Zero.Value, drawn when Zero.Style is shown, in the
  // stroke settings of Zero.Style.
  chart::GridLine Zero{};
  // YAxisTypeSecondary draws the axis left of the canvas; any other value right of it.
  chart::YAxisType AxisType{};
  // When set, labels this axis's ticks in place of the series' formatter.
  chart::ValueFormatter ValueFormatter{};
  // The range to use; absent means the chart makes one of its own for each render.
  chart::Range Range{};
  // The tick labels' style, over Style.
  chart::Style TickStyle{};
  // Caller-given ticks; when non-empty they replace generated ticks and fix the range's bounds.
  std::vector<chart::Tick> Ticks{};
  // Caller-given grid lines; when non-empty they replace those derived from the ticks.
  std::vector<chart::GridLine> GridLines{};
  // The major and minor grid lines' styles; their Show switches each kind on.
  chart::Style GridMajorStyle{};
  chart::Style GridMinorStyle{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }

  // The axis's own Ticks when non-empty; else the range's own ticks when it offers them (given
  // defaults unchanged); else GenerateContinuousTicks along ra, stacked vertically, with Style
  // over defaults. Throws std::logic_error when ticks must be generated and vf is empty.
  std::vector<chart::Tick> GetTicks(chart::Renderer& r, const chart::Range& ra,
                                    const chart::Style& defaults,
                                    const chart::ValueFormatter& vf) const;
  // GridLines when non-empty, else lines generated from ticks with the two grid styles.
  std::vector<chart::GridLine> GetGridLines(const std::vector<chart::Tick>& ticks) const;

  // The box beside the canvas that the labels take, measured from 10 pixels off the canvas edge
  // with TickStyle over Style over defaults: Top and Bottom span the labels centred on their
  // values; Left and Right span them outward (for the primary axis Left is canvasBox.Right).
  // With the name shown, the tallest label's height + 10 is added on the outer side. Without
  // ticks: Top and Left 2147483647, Right and Bottom 0 (before the name's room). ticks are taken
  // in ascending order of value (NaN last); the caller's list is not changed. ra must have its
  // pixel extent set to the canvas height.
  chart::Box Measure(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& ra,
                     const chart::Style& defaults, const std::vector<chart::Tick>& ticks) const;
  // Draws the axis line one stroke width off the canvas edge, per tick a label starting 10
  // pixels beyond the line and a 5-pixel mark pointing away from the canvas, the rotated name
  // when NameStyle is shown and Name is not empty, the zero line, then the grid lines when a
  // grid style is shown. Does not look at Style.Show. ticks as in Measure. Leaves the renderer
  // with the settings written last (after a shown name, its text settings and rotation).
  void Render(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& ra,
              const chart::Style& defaults, const std::vector<chart::Tick>& ticks) const;
};

}  // namespace chart
