// The cost of the market-hours axis: Translate over a year of NYSE trading (with and without the
// exchange's holidays), beside the single market-seconds count it rests on, and the render of a
// small line chart whose market-hours x axis is fitted to data holding one infinite x (the axis
// then spans the years to 2262) or one zero time (from 1677), beside the same chart without it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/date.hpp"
#include "chart/market_hours_range.hpp"
#include "chart/math.hpp"
#include "chart/time_series.hpp"
#include "chart/vector_renderer.hpp"

namespace {

chart::Zone Eastern() { return chart::Date::Eastern().value_or(chart::Zone::UTC()); }

chart::Time ET(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h, std::int64_t mi) {
  return chart::Time::FromCivil(y, mo, d, h, mi, 0, 0, Eastern());
}

// 1,000 values spread over 2026, in and out of market hours.
std::vector<double> YearValues() {
  std::vector<double> values;
  const double first = chart::TimeToFloat64(ET(2026, 1, 2, 9, 30));
  const double last = chart::TimeToFloat64(ET(2026, 12, 31, 16, 0));
  for (int i = 0; i < 1000; ++i) values.push_back(first + (last - first) * i / 999.0);
  return values;
}

void TranslateYear(benchmark::State& state, const chart::HolidayProvider& holidays) {
  chart::MarketHoursRange r{.Min = ET(2026, 1, 2, 9, 30),
                            .Max = ET(2026, 12, 31, 16, 0),
                            .HolidayProvider = holidays,
                            .Domain = 1000};
  std::vector<double> values = YearValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.Translate(values[i]));
    i = (i + 1) % values.size();
  }
}

void BM_TranslateYearNYSE(benchmark::State& state) {
  TranslateYear(state, chart::Date::IsNYSEHoliday);
}
BENCHMARK(BM_TranslateYearNYSE)->Unit(benchmark::kMicrosecond);

void BM_TranslateYearNoHolidays(benchmark::State& state) { TranslateYear(state, {}); }
BENCHMARK(BM_TranslateYearNoHolidays)->Unit(benchmark::kMicrosecond);

// The reference: one count of the market seconds over the whole year.
void BM_MarketSecondsYearNYSE(benchmark::State& state) {
  chart::Time from = ET(2026, 1, 2, 9, 30);
  chart::Time to = ET(2026, 12, 31, 16, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(chart::Date::CalculateMarketSecondsBetween(
        from, to, chart::NYSEOpen(), chart::NYSEClose(), chart::Date::IsNYSEHoliday));
  }
}
BENCHMARK(BM_MarketSecondsYearNYSE)->Unit(benchmark::kMicrosecond);

// Renders `series` to SVG on a fresh chart whose x axis is a zero market-hours range, fitted to it.
void RenderOnMarketAxis(benchmark::State& state, const chart::Series& series) {
  for (auto _ : state) {
    chart::Chart c{.Series = {series}};
    c.XAxis.Range = chart::MarketHoursRange{};
    std::ostringstream out;
    auto done = c.Render(chart::SVG, out);
    if (!done) {
      state.SkipWithError(done.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(out.tellp());
  }
}

// 100 points five minutes apart from mid-July 2016; with `infinite`, the last x is +Inf.
void RenderFitted(benchmark::State& state, bool infinite) {
  chart::ContinuousSeries series;
  for (int i = 0; i < 100; ++i) {
    series.XValues.push_back(1.4676e18 + i * 3e11);
    series.YValues.push_back(std::sin(i * 0.3));
  }
  if (infinite) series.XValues.back() = std::numeric_limits<double>::infinity();
  RenderOnMarketAxis(state, series);
}

void BM_RenderMarketAxisWithInfiniteX(benchmark::State& state) { RenderFitted(state, true); }
BENCHMARK(BM_RenderMarketAxisWithInfiniteX)->Unit(benchmark::kMillisecond);

void BM_RenderMarketAxisFinite(benchmark::State& state) { RenderFitted(state, false); }
BENCHMARK(BM_RenderMarketAxisFinite)->Unit(benchmark::kMillisecond);

// 300 hourly points from mid-July 2016, one of them at the zero time (year 1): the fitted axis
// then starts in 1677, at the start of axis time.
void BM_RenderMarketAxisWithZeroTime(benchmark::State& state) {
  chart::TimeSeries series;
  for (int i = 0; i < 300; ++i) {
    series.XValues.push_back(
        chart::Time::FromUnix(1'468'800'000 + i * 3600, 0, chart::Zone::UTC()));
    series.YValues.push_back(std::cos(i * 0.2));
  }
  series.XValues[150] = chart::Time();
  RenderOnMarketAxis(state, series);
}
BENCHMARK(BM_RenderMarketAxisWithZeroTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
