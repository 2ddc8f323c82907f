// The values of a series drawn as vertical bars from the zero line.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// A Series, ValueProvider and BoundedValueProvider that keeps no state, so the record may be
// copied and put into a chart by value. As a bounded value provider it pairs every value with 0,
// so that a chart's range fitting always takes in the zero line the bars stand on. The inner
// series (a MACDSeries held by std::shared_ptr, say) is shared, not owned.
//
// Bad input gives these values:
//   - an absent InnerSeries gives Len 0, the value (0, 0) and the bounded value (0, 0, 0), and
//     Render draws nothing;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN) and the bounded value (NaN, 0, NaN),
//     and reads nothing; a negative inner length counts as 0;
//   - a NaN y is passed on; as a bounded value it is the lower bound, with 0 above it.
struct CHART_EXPORT HistogramSeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The series shown.
  chart::ValueProvider InnerSeries{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }

  // The inner series' length.
  std::int64_t Len() const;
  // The inner value at index, unchanged.
  std::pair<double, double> GetValue(std::int64_t index) const;
  // With (x, y) the inner value: (x, y, 0) when y > 0, else (x, 0, y).
  std::tuple<double, double, double> GetBoundedValue(std::int64_t index) const;
  // One bar per value (Draw::HistogramSeries, default bar width) with Style inheriting from
  // defaults.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) const;
};

}  // namespace chart
