// The element that Legend returns. Render of Chart finds it among its Elements (through
// std::function::target) and draws it for the chart it is rendering, its own copy, so that a
// legend never reads a chart that has since been copied, moved or destroyed.
#pragma once

#include <vector>

#include "chart/box.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"

namespace chart {

struct Chart;

namespace internal {

struct LegendElement {
  // The chart Legend was given; read only when the element is called on its own.
  const Chart* chart = nullptr;
  std::vector<chart::Style> userDefaults;

  // Draws the legend of *chart.
  void operator()(Renderer& r, chart::Box canvasBox, chart::Style chartDefaults) const;
  // Draws the legend of c.
  void DrawFor(const Chart& c, Renderer& r, const chart::Box& canvasBox,
               const chart::Style& chartDefaults) const;
};

}  // namespace internal
}  // namespace chart
