// The chart's private default styles, for the steps of its Render that live outside the record
// (the layout and drawing steps, the legend).
#pragma once

#include <cstdint>

#include "chart/chart.hpp"
#include "chart/style.hpp"

namespace chart {

struct ChartSteps {
  static chart::Style axes(const Chart& c) { return c.styleDefaultsAxes(); }
  static chart::Style series(const Chart& c, std::int64_t i) { return c.styleDefaultsSeries(i); }
  static chart::Style background(const Chart& c) { return c.getBackgroundStyle(); }
  static chart::Style canvas(const Chart& c) { return c.getCanvasStyle(); }
};

}  // namespace chart
