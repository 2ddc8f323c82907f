/*
 * Computes the MACD line, its signal average and the difference of the two, all from one inner
 * series. The line subtracts two moving averages, the signal averages the line, and the last
 * series subtracts signal from line. Helpers are built on the first read with the periods in force
 * then and are kept afterwards, so later changes to the period fields do not reach them. The first
 * signal read makes its average walk the entire line, which in turn fills the two averages below
 * it.
 */
#include "chart/macd_series.hpp"

#include <functional>
#include <memory>

#include "chart/draw.hpp"
#include "chart/indicator.hpp"

namespace chart {
namespace {

// The primary period is the longer one by default, which makes the primary average the slower of
// the two.
constexpr std::int64_t kDefaultPrimaryPeriod = 26;
constexpr std::int64_t kDefaultSecondaryPeriod = 12;
constexpr std::int64_t kDefaultSignalPeriod = 9;

std::tuple<std::int64_t, std::int64_t, std::int64_t> ResolvePeriods(std::int64_t primary,
                                                                    std::int64_t secondary,
                                                                    std::int64_t signal) {
  return {internal::PositiveOr(primary, kDefaultPrimaryPeriod),
          internal::PositiveOr(secondary, kDefaultSecondaryPeriod),
          internal::PositiveOr(signal, kDefaultSignalPeriod)};
}

}  // namespace

// MACDLineSeries

std::pair<std::int64_t, std::int64_t> MACDLineSeries::GetPeriods() const {
  return {internal::PositiveOr(PrimaryPeriod, kDefaultPrimaryPeriod),
          internal::PositiveOr(SecondaryPeriod, kDefaultSecondaryPeriod)};
}

std::int64_t MACDLineSeries::Len() const { return internal::InnerLen(InnerSeries); }

void MACDLineSeries::ensureEMASeries() {
  auto [primary, secondary] = GetPeriods();
  ema1 = EMASeries{.Period = primary, .InnerSeries = InnerSeries};
  ema2 = EMASeries{.Period = secondary, .InnerSeries = InnerSeries};
}

std::pair<double, double> MACDLineSeries::GetValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0};
  double y = lineAt(index);
  // An index out of range already made y NaN; this check also keeps it from reaching the inner
  // series.
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  return {InnerSeries.GetValue(index).first, y};
}

double MACDLineSeries::lineAt(std::int64_t index) {
  if (!ema1 || !ema2) ensureEMASeries();
  // Secondary minus primary, so with the default periods a rising input gives a positive line.
  // Inputs 10 and 20 give averages of about 11.538 and 10.741 at index 1, a line of about 0.798.
  return ema2->averageAt(index) - ema1->averageAt(index);
}

void MACDLineSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                            const Range& yrange, const chart::Style& defaults) {
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

// MACDSignalSeries

std::tuple<std::int64_t, std::int64_t, std::int64_t> MACDSignalSeries::GetPeriods() const {
  return ResolvePeriods(PrimaryPeriod, SecondaryPeriod, SignalPeriod);
}

std::int64_t MACDSignalSeries::Len() const { return internal::InnerLen(InnerSeries); }

void MACDSignalSeries::ensureSignal() {
  auto [primary, secondary, period] = GetPeriods();
  // The average reads the line through a shared handle, so copies of this record stay sound.
  auto line = std::make_shared<MACDLineSeries>(MACDLineSeries{
      .InnerSeries = InnerSeries, .PrimaryPeriod = primary, .SecondaryPeriod = secondary});
  // The line becomes the inner series of the average, so the same averaging code serves raw values
  // and the line alike.
  signal = EMASeries{.Period = period, .InnerSeries = std::move(line)};
}

std::pair<double, double> MACDSignalSeries::GetValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0};
  double y = signalAt(index);
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  return {InnerSeries.GetValue(index).first, y};
}

double MACDSignalSeries::signalAt(std::int64_t index) {
  if (!signal) ensureSignal();
  return signal->averageAt(index);
}

void MACDSignalSeries::Render(Renderer& r, const Box& canvasBox, const Range& xrange,
                              const Range& yrange, const chart::Style& defaults) {
  Draw::LineSeries(r, canvasBox, xrange, yrange, Style.InheritFrom(defaults), std::ref(*this));
}

// MACDSeries

std::tuple<std::int64_t, std::int64_t, std::int64_t> MACDSeries::GetPeriods() const {
  return ResolvePeriods(PrimaryPeriod, SecondaryPeriod, SignalPeriod);
}

std::int64_t MACDSeries::Len() const { return internal::InnerLen(InnerSeries); }

void MACDSeries::ensureChildSeries() {
  auto [primary, secondary, period] = GetPeriods();
  // The signal builds a line of its own, separate from macdl, with its own caches. Both must get
  // the same resolved periods, or the difference would mix two different lines.
  signal = MACDSignalSeries{.InnerSeries = InnerSeries,
                            .PrimaryPeriod = primary,
                            .SecondaryPeriod = secondary,
                            .SignalPeriod = period};
  macdl = MACDLineSeries{
      .InnerSeries = InnerSeries, .PrimaryPeriod = primary, .SecondaryPeriod = secondary};
}

std::pair<double, double> MACDSeries::GetValue(std::int64_t index) {
  if (!InnerSeries) return {0, 0};
  if (!signal || !macdl) ensureChildSeries();
  double lv = macdl->lineAt(index);
  double sv = signal->signalAt(index);
  if (!internal::InRange(index, Len())) return {internal::kNoValue, internal::kNoValue};
  // Index 0 gives 0, as every average starts at its first input. For inputs 10 and 20 with default
  // periods, index 1 has a signal of 0.2 * 0.798, about 0.160, leaving about 0.638.
  return {InnerSeries.GetValue(index).first, lv - sv};
}

}  // namespace chart
