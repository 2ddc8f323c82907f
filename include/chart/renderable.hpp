// Renderable: an extra element of a chart (a legend, a caller's own drawing), called after
// everything else with the renderer, the final canvas box and a default style holding only the
// chart's font.
#pragma once

#include <functional>

#include "chart/box.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"

namespace chart {

using Renderable =
    std::function<void(chart::Renderer&, chart::Box canvasBox, chart::Style defaults)>;

}  // namespace chart
