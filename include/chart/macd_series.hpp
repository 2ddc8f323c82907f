// Moving average convergence/divergence of a series, built from exponential moving averages:
//   MACDLineSeries    the average over the secondary period (12) minus the one over the primary
//                     period (26);
//   MACDSignalSeries  the average of the MACD line over the signal period (9);
//   MACDSeries        the MACD line minus the signal line, often drawn as a histogram.
// Every value keeps the inner x at the same index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "chart/box.hpp"
#include "chart/ema_series.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// What the three series share.
//
// Each makes its child averages on its first read, with the periods resolved then, and each
// average fills its cache on its own first read (see EMASeries); later changes of the periods
// or of the inner series are not seen. Hold the series in a std::shared_ptr and put that into a
// chart or an indicator, so that the children and caches made while rendering are the caller's.
// The children are held by value; copying a record copies them with their caches. The inner
// series is shared, not owned.
//
// Bad input gives these values:
//   - a period of 0 or below means its default (26, 12 or 9), each on its own;
//   - an absent InnerSeries gives Len 0 and the value (0, 0) at every index;
//   - an index outside 0 ... Len() - 1 gives (NaN, NaN); the inner series is not read at that
//     index, but like any read, a first one makes the children and fills their caches; an index
//     the inner series gained after the averages filled their caches gives (the inner x, NaN);
//   - NaN and infinite inner y values spread through the averages as EMASeries describes.

// A Series and ValueProvider: EMA(secondary) - EMA(primary).
struct CHART_EXPORT MACDLineSeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The series analysed; may be absent.
  chart::ValueProvider InnerSeries{};
  // The period of the average subtracted; 0 or below means 26.
  std::int64_t PrimaryPeriod{};
  // The period of the average it is subtracted from; 0 or below means 12.
  std::int64_t SecondaryPeriod{};
  // Kept for callers; nothing reads it.
  double Sigma{};
  // Internal: the averages over the primary and the secondary period, made on the first read.
  std::optional<chart::EMASeries> ema1{};
  std::optional<chart::EMASeries> ema2{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // (primary, secondary), each defaulted on its own.
  std::pair<std::int64_t, std::int64_t> GetPeriods() const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x at index, EMA(secondary) - EMA(primary) at index).
  std::pair<double, double> GetValue(std::int64_t index);
  // Draws the line (Draw::LineSeries) with Style inheriting from defaults.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults);

 private:
  friend struct MACDSeries;

  void ensureEMASeries();
  // The line's y at index without reading the inner x; the children must exist.
  double lineAt(std::int64_t index);
};

// A Series and ValueProvider: the exponential average of the MACD line over the signal period.
struct CHART_EXPORT MACDSignalSeries {
  std::string Name{};
  // Unset fields come from the defaults given to Render.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The series analysed; may be absent.
  chart::ValueProvider InnerSeries{};
  // 0 or below means 26.
  std::int64_t PrimaryPeriod{};
  // 0 or below means 12.
  std::int64_t SecondaryPeriod{};
  // 0 or below means 9.
  std::int64_t SignalPeriod{};
  // Internal: the average of a MACD line of its own (held by std::shared_ptr inside the
  // average's InnerSeries), made on the first read.
  std::optional<chart::EMASeries> signal{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // (primary, secondary, signal), each defaulted on its own.
  std::tuple<std::int64_t, std::int64_t, std::int64_t> GetPeriods() const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x at index, the signal line at index).
  std::pair<double, double> GetValue(std::int64_t index);
  // Draws the line (Draw::LineSeries) with Style inheriting from defaults.
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults);

 private:
  friend struct MACDSeries;

  void ensureSignal();
  // The signal's y at index without reading the inner x; the average must exist.
  double signalAt(std::int64_t index);
};

// A ValueProvider, not a Series (it draws nothing itself): the MACD line minus the signal line.
// Put it into a HistogramSeries through a std::shared_ptr to draw it.
struct CHART_EXPORT MACDSeries {
  std::string Name{};
  // Returned by GetStyle; nothing draws this series itself.
  chart::Style Style{};
  chart::YAxisType YAxis{};
  // The series analysed; may be absent.
  chart::ValueProvider InnerSeries{};
  // 0 or below means 26.
  std::int64_t PrimaryPeriod{};
  // 0 or below means 12.
  std::int64_t SecondaryPeriod{};
  // 0 or below means 9.
  std::int64_t SignalPeriod{};
  // Internal: the signal line and a MACD line of their own, made on the first read.
  std::optional<chart::MACDSignalSeries> signal{};
  std::optional<chart::MACDLineSeries> macdl{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }
  // (primary, secondary, signal), each defaulted on its own.
  std::tuple<std::int64_t, std::int64_t, std::int64_t> GetPeriods() const;

  // The inner series' length.
  std::int64_t Len() const;
  // (the inner x at index, the MACD line minus the signal line at index).
  std::pair<double, double> GetValue(std::int64_t index);

 private:
  void ensureChildSeries();
};

}  // namespace chart
