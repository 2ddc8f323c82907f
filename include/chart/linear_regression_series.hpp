// A least-squares straight line fitted to a window of a series: for each point of the window,
// the inner x with the fitted y. The x values are normalised (mean 0, population standard
// deviation 1 over the window) before the fit.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// A Series and ValueProvider that fits on its first read and keeps the fit. Hold it in a
// std::shared_ptr and put that into a chart, so that the fit made while rendering is the
// caller's. The inner series is shared, not owned.
//
// The window is the inner indexes GetOffset() ... GetOffset() + Len() - 1. The first read of a
// value while the window holds points fits the line and keeps it: later changes of the inner
// series, Window or Offset are not seen by the fit (Len, GetWindow and GetEndIndex always follow
// the current fields).
//
// Bad input gives these values:
//   - a Window of 0 or below means the inner series' length; a negative Offset counts as 0;
//   - an absent InnerSeries gives Len 0 and the value (0, 0);
//   - an empty window (an Offset at or past the inner length, an empty inner series) fits
//     nothing: GetValue gives (NaN, NaN), and GetLastValue gives the inner x at GetEndIndex (NaN
//     when the inner series is empty) with a NaN y; a later read with points in the window fits;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN) and reads nothing;
//   - a window whose x values are all equal, a single point included, has no spread: every
//     fitted y is NaN;
//   - a NaN or infinite inner x or y in the window makes every fitted y NaN.
struct CHART_EXPORT LinearRegressionSeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The number of inner points fitted and shown; 0 or below means the inner series' length.
  std::int64_t Window{};
  // The inner index of the window's first point; a negative offset counts as 0.
  std::int64_t Offset{};
  // The series fitted; may be absent.
  chart::ValueProvider InnerSeries{};
  // Internal: the fit, 0 until it is made. The slope per unit of normalised x, the intercept
  // (the fitted y at the mean x), the window's mean x and its population standard deviation.
  double m{};
  double b{};
  double avgx{};
  double stddevx{};
  // Internal: whether the fit has been made.
  bool fitted{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // Window when it is positive, else the inner series' length.
  std::int64_t GetWindow() const;
  // Offset, or 0 when it is negative.
  std::int64_t GetOffset() const;
  // The number of points in the window: the smaller of GetWindow() and the inner length less
  // GetOffset(), and never below 0.
  std::int64_t Len() const;
  // The inner index GetLastValue reads: the point just after the window when the window ends
  // before the last inner point, else the last inner point; -1 for an empty inner series.
  std::int64_t GetEndIndex() const;

  // (the inner x at GetOffset() + index, the fitted y there).
  std::pair<double, double> GetValue(std::int64_t index);
  // (the inner x at GetEndIndex(), the fitted y there): the line extended one point past the
  // window when the window ends early.
  std::pair<double, double> GetLastValue();
  // Draws the fitted line (Draw::LineSeries) with Style inheriting from defaults.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults);

 private:
  void computeCoefficients();
  double normalize(double xvalue) const;
  double fittedAt(double x);
};

}  // namespace chart
