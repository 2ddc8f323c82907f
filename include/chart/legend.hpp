// The legend of a chart: a framed box at the top-left corner of the canvas with one row per
// visible, named data series, each row the series' name followed by a short line in that
// series' stroke style. Put the element that Legend returns into the chart's Elements.
#pragma once

#include <vector>

#include "chart/chart.hpp"
#include "chart/export.hpp"
#include "chart/style.hpp"

namespace chart {

// An element that draws the legend of a chart.
//
// Put into a chart's Elements, it lists the series of the chart being rendered: Render of Chart
// draws it for its own copy of the record, whatever chart the element was made from, so the chart
// may be copied, moved, returned from a function or kept in a growing std::vector. Called on its
// own (outside a chart's Elements, wrapped in another callable, or among the Elements of a
// BarChart or PieChart), it reads c's series through a pointer when it draws: then, like a
// std::string_view, it must not outlive c, and c must stay where it is while the element may
// still be drawn. Either way the series must not change during a render.
//
// Only the first of userDefaults is used; its set fields win over the chart's element defaults,
// which win over the legend's own (white fill, text colour, 8 points, axis colour stroke of width
// 1). Hidden series, annotation series and series with an empty name get no row; a row's line
// keeps its series' index for the default colour.
CHART_EXPORT chart::Renderable Legend(const Chart& c, std::vector<chart::Style> userDefaults = {});
// A legend of a temporary chart would outlive it.
chart::Renderable Legend(const Chart&& c, std::vector<chart::Style> userDefaults = {}) = delete;

}  // namespace chart
