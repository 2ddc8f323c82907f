// Shared fixtures of the axis tests: the chart's axis defaults, a vector renderer at 96 DPI and a
// small tick list.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/vector_renderer.hpp"

namespace chart::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr Box kCanvas{.Top = 0, .Left = 0, .Right = 100, .Bottom = 100};

// The chart's axis defaults.
inline Style AxisDefaults(FontPtr font = nullptr) {
  return Style{.StrokeWidth = 1,
               .StrokeColor = DefaultAxisColor,
               .FontSize = 10,
               .FontColor = DefaultAxisColor,
               .Font = std::move(font)};
}

inline std::unique_ptr<Renderer> Svg96(std::int64_t w = 100, std::int64_t h = 100) {
  std::unique_ptr<Renderer> r = *SVG(w, h);
  r->SetDPI(96);
  return r;
}

inline std::vector<Tick> OneTwoThree() { return {{1, "1.0"}, {2, "2.0"}, {3, "3.0"}}; }

}  // namespace chart::testing
