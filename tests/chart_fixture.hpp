// What the chart and legend tests share: a series that records how it is drawn and rendering a
// chart into SVG text, besides the recording provider of drawn_shapes.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart.hpp"
#include "chart/range.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/drawn_shapes.hpp"

namespace chart::fixtures {

// A series that records every Render call: the canvas box, the y range's bounds and the defaults.
struct Probe {
  std::string Name{};
  chart::Style Style{};
  chart::YAxisType YAxis{};
  std::vector<std::pair<double, double>> Points{};

  struct Drawn {
    Box canvas;
    double yMin;
    double yMax;
    chart::Style defaults;
  };
  std::vector<Drawn> drawn{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  std::int64_t Len() const { return static_cast<std::int64_t>(Points.size()); }
  std::pair<double, double> GetValue(std::int64_t i) const {
    return Points.at(static_cast<std::size_t>(i));
  }
  void Render(Renderer&, const Box& canvasBox, const Range&, const Range& yrange,
              const chart::Style& defaults) {
    drawn.push_back({canvasBox, yrange.GetMin(), yrange.GetMax(), defaults});
  }
};

// The SVG document of c, or the error's message prefixed with "error: ".
inline std::string RenderSVG(const Chart& c) {
  std::ostringstream out;
  auto done = c.Render(SVG, out);
  if (!done) {
    return "error: " + done.error().message() + (out.str().empty() ? "" : " (and wrote output)");
  }
  return out.str();
}

}  // namespace chart::fixtures
