// The exponential moving average of a series: each value keeps the inner x and replaces the inner
// y by an average that weighs recent values by GetSigma() = 2 / (GetPeriod() + 1).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// A Series and ValueProvider that fills a cache on its first read. Hold it in a
// std::shared_ptr and put that into a chart or another indicator, so that the cache filled while
// rendering is the caller's (a record given by value is copied, and its copy fills the cache).
// The inner series is shared, not owned: the caller keeps it alive while the average is in use.
//
// The average at index 0 is the first inner y; at every later index i it is
// (y[i] - average[i - 1]) * GetSigma() + average[i - 1]. The first read that finds the inner
// series non-empty computes every index in one pass; the cache is never refreshed, so later
// changes of the inner series or of Period are not seen.
//
// Bad input gives these values:
//   - a Period of 0 or below means 12;
//   - an absent InnerSeries gives Len 0 and the value (0, 0) at every index;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN), so GetLastValue of an empty inner
//     series is (NaN, NaN); the inner series is not read at that index, but like any read, a
//     first one fills the cache (one pass over the inner series); a negative inner length counts
//     as 0;
//   - an index that the inner series gained after the cache was filled has no average: its value
//     is (the inner x, NaN);
//   - a NaN inner y makes its average and every later one NaN; an infinite one makes its
//     average infinite and every later one NaN (the arithmetic's own results).
struct CHART_EXPORT EMASeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // Sets the smoothing factor; 0 or below means 12.
  std::int64_t Period{};
  // The series averaged; may be absent.
  chart::ValueProvider InnerSeries{};
  // Internal: the average at every inner index, filled on the first read and kept; empty until
  // then.
  std::vector<double> cache{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // Period when it is positive, else 12.
  std::int64_t GetPeriod() const;
  // The smoothing factor 2 / (GetPeriod() + 1), computed in floating point.
  double GetSigma() const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x at index, the average at index); fills the cache first when it is empty.
  std::pair<double, double> GetValue(std::int64_t index);
  // The value at the last inner index, GetValue(Len() - 1).
  std::pair<double, double> GetLastValue();
  // Draws the averages as a line (Draw::LineSeries) with Style inheriting from defaults; the
  // cache filled while drawing stays with this object.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults);

 private:
  friend struct MACDLineSeries;
  friend struct MACDSignalSeries;

  void ensureCachedValues();
  // The cached average at index, filling the cache first when it is empty; NaN when the cache
  // has no such index. Reads no x, for the MACD series built on this one.
  double averageAt(std::int64_t index);
};

}  // namespace chart
