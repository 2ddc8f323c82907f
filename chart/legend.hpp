// The legend of a chart: a framed box at the top-left corner of the canvas with one row per
// visible, named data series, each row the series' name followed by a short line in that
// series' stroke style. Put the element that Legend returns into the chart's Elements.
#pragma once

#include <vector>

#include "chart/chart.hpp"
#include "chart/style.hpp"

namespace chart {

// An element that draws the legend of c. It keeps a pointer to c, not a copy, and reads c's
// series each time it draws, so it lists the series c holds at drawing time. Like a
// std::string_view, it must not outlive c, and c must stay where it is (not be moved or
// destroyed) while the element may still be drawn; c's series must not change during a render.
//
// Only the first of userDefaults is used; its set fields win over the chart's element defaults,
// which win over the legend's own (white fill, text colour, 8 points, axis colour stroke of width
// 1). Hidden series, annotation series and series with an empty name get no row; a row's line
// keeps its series' index for the default colour.
chart::Renderable Legend(const Chart& c, std::vector<chart::Style> userDefaults = {});
// A legend of a temporary chart would outlive it.
chart::Renderable Legend(const Chart&& c, std::vector<chart::Style> userDefaults = {}) = delete;

}  // namespace chart
