// Bollinger bands of a series: at each index, the mean of the inner y values in a moving window
// plus and minus K population standard deviations of that window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/ring_buffer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// A Series and BoundedValueProvider (not a ValueProvider): each value is the inner x with the
// upper and the lower band. Every read advances a moving window of the last GetPeriod() inner y
// values, so hold the series in a std::shared_ptr and put that into a chart. The inner series is
// shared, not owned.
//
// Reading index 0 starts a new window; each read adds the inner y at its index, dropping the
// oldest value first once the window holds GetPeriod() values. Read in the order 0, 1, 2, ...,
// as a chart's range fitting and drawing read it, the window at index i holds the inner y values
// at max(0, i - p + 1) ... i (p = GetPeriod()): its mean is the SMASeries value of the same
// period. Each read passes over the window (three times), so a pass over n values costs about
// n * min(p, n) steps. Reads in another order, repeated reads of an index, or a first read at an
// index other than 0 give bands over whatever values the window holds then.
//
// Bad input gives these values:
//   - a Period of 0 or below means 16; a Period of 1 gives bands equal to the inner y;
//   - a K of 0 means 2.0; a negative K swaps the bands, a NaN K gives NaN bands;
//   - an absent InnerSeries gives Len 0 and the bounded value (0, 0, 0) at every index;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN, NaN) and leaves the window as it is;
//     a negative inner length counts as 0;
//   - a NaN or infinite inner y makes the bands NaN (or infinite) while it is in the window.
struct CHART_EXPORT BollingerBandsSeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render, then from a light grey band.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The window length; 0 or below means 16.
  std::int64_t Period{};
  // The band half-width in standard deviations; 0 means 2.0.
  double K{};
  // The series analysed; may be absent.
  chart::ValueProvider InnerSeries{};
  // Internal: the moving window of inner y values, made on the first read and made anew at every
  // read of index 0.
  std::optional<chart::RingBuffer> valueBuffer{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // Period when it is positive, else 16.
  std::int64_t GetPeriod() const;
  // K when it is not 0 (NaN counts as set), else 2.0.
  double GetK() const;
  // K when it is not 0, else defaultK as given.
  double GetK(double defaultK) const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x, mean + K * sd, mean - K * sd) over the window after this read.
  std::tuple<double, double, double> GetBoundedValue(std::int64_t index);
  // The bands over the last GetPeriod() inner values, computed afresh without touching the
  // window: (the last x read, upper, lower). An empty inner series gives (0, NaN, NaN).
  std::tuple<double, double, double> GetBoundedLastValue() const;
  // Draws the band (Draw::BoundedSeries) from index GetPeriod() on, where the window is full,
  // styled by Style over defaults over a base of stroke width 1 and the axis colour at alpha 64
  // (stroke) and 32 (fill).
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults);
};

}  // namespace chart
