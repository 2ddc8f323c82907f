// The horizontal axis of a chart: the line along the bottom of the canvas, tick marks and their
// labels, an optional name centred below them, and optional vertical grid lines. A plain record
// the caller fills in; the chart asks it for its ticks, for the room it needs below the canvas
// (Measure) and finally to draw itself (Render).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/grid_line.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

// Where an x axis places a tick's label.
enum TickPosition : std::int64_t {
  // Nothing chosen: GetTickPosition gives its default, else TickPositionUnderTick.
  TickPositionUnset = 0,
  // Each label after the first is centred in the span between the previous tick and its own;
  // the first tick gets no label.
  TickPositionBetweenTicks = 1,
  // Each label is centred under its tick.
  TickPositionUnderTick = 2,
};

// All fields zero is a valid hidden axis. Copying the record shares its Range (a handle); the
// lists are copied.
struct CHART_EXPORT XAxis {
  // The axis title; empty means none.
  std::string Name{};
  // The look of the title; its Show switches the title on.
  chart::Style NameStyle{};
  // Show switches the whole axis on (read by the chart); the stroke settings draw the axis line
  // and the tick marks; the text settings are the base of the tick labels.
  chart::Style Style{};
  // When set, labels the x ticks in place of the series' formatter.
  chart::ValueFormatter ValueFormatter{};
  // The x range to use; absent means the chart makes one of its own for each render.
  chart::Range Range{};
  // The under-tick labels' style, over Style; it also sets the height of between-ticks labels.
  chart::Style TickStyle{};
  // Caller-given ticks; when non-empty they replace generated ticks and fix the range's bounds.
  std::vector<chart::Tick> Ticks{};
  chart::TickPosition TickPosition{};
  // Caller-given grid lines; when non-empty they replace those derived from the ticks.
  std::vector<chart::GridLine> GridLines{};
  // The major and minor grid lines' styles; their Show switches each kind on.
  chart::Style GridMajorStyle{};
  chart::Style GridMinorStyle{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  // TickPosition when set; else TickPositionUnderTick.
  chart::TickPosition GetTickPosition() const;
  // TickPosition when set; else d, even when d is TickPositionUnset.
  chart::TickPosition GetTickPosition(chart::TickPosition d) const;

  // The axis's own Ticks when non-empty; else the range's own ticks when it offers them (given
  // defaults unchanged); else GenerateContinuousTicks along ra with Style over defaults.
  // Throws std::logic_error when ticks must be generated and vf is empty.
  std::vector<chart::Tick> GetTicks(chart::Renderer& r, const chart::Range& ra,
                                    const chart::Style& defaults,
                                    const chart::ValueFormatter& vf) const;
  // GridLines when non-empty, else lines generated from ticks with the two grid styles.
  std::vector<chart::GridLine> GetGridLines(const std::vector<chart::Tick>& ticks) const;

  // The box below the canvas that Render's labels and name take: Top is canvasBox.Bottom; Left
  // and Right span the labels (2147483647 and 0 when no label takes room); Bottom is the lowest
  // label's bottom, plus the name's height and 10 when the name is shown. Labels are measured
  // with Style over defaults (TickStyle is not consulted), the name with the same settings.
  // ticks are taken in ascending order of value (NaN last); the caller's list is not changed.
  // ra must have its pixel extent set to the canvas width.
  chart::Box Measure(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& ra,
                     const chart::Style& defaults, const std::vector<chart::Tick>& ticks) const;
  // Draws the axis line along the canvas bottom, a 5-pixel mark and a label per tick (labels
  // start 10 below the canvas), the name when NameStyle is shown and Name is not empty, then the
  // grid lines when a grid style is shown. Does not look at Style.Show. ticks as in Measure.
  void Render(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& ra,
              const chart::Style& defaults, const std::vector<chart::Tick>& ticks) const;
};

}  // namespace chart
