// Shared fixtures of the axis and range tests: the chart's axis defaults, a vector renderer at
// 96 DPI, a small tick list and a caller's range with ticks of its own.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/defaults.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/value_formatter.hpp"
#include "chart/vector_renderer.hpp"

namespace chart::fixtures {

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

// A caller's range with ticks of its own: one tick at its minimum. It keeps the defaults it was
// asked with.
struct TickedRange {
  ContinuousRange inner;
  Style seen;
  double GetDelta() { return inner.GetDelta(); }
  std::int64_t GetDomain() { return inner.GetDomain(); }
  double GetMax() { return inner.GetMax(); }
  double GetMin() { return inner.GetMin(); }
  bool IsZero() { return inner.IsZero(); }
  void SetDomain(std::int64_t d) { inner.SetDomain(d); }
  void SetMax(double v) { inner.SetMax(v); }
  void SetMin(double v) { inner.SetMin(v); }
  std::string String() { return "ticked"; }
  std::int64_t Translate(double v) { return inner.Translate(v); }
  std::vector<Tick> GetTicks(Renderer&, const Style& defaults, const ValueFormatter& vf) {
    seen = defaults;
    return {{GetMin(), vf(GetMin())}};
  }
};

}  // namespace chart::fixtures
