// The indicator series' cost: each indicator made fresh and read once in index order, as a
// chart's range fitting reads it, over an inner series of up to 1,000,000 points. The
// "per_value" counter is the time per value read, cache filling and fitting included; for the
// moving averages that keep caches or fits it stays flat as the series grows, while the simple
// moving average, which keeps nothing, costs its period in inner reads per value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "chart/bollinger_band_series.hpp"
#include "chart/continuous_series.hpp"
#include "chart/ema_series.hpp"
#include "chart/histogram_series.hpp"
#include "chart/linear_regression_series.hpp"
#include "chart/macd_series.hpp"
#include "chart/sma_series.hpp"

namespace {

// A wavy price series of n points, made once per size and shared by every indicator.
chart::ValueProvider Prices(std::int64_t n) {
  static std::map<std::int64_t, chart::ValueProvider> made;
  auto [it, inserted] = made.try_emplace(n);
  if (inserted) {
    auto prices = std::make_shared<chart::ContinuousSeries>();
    prices->XValues.reserve(static_cast<std::size_t>(n));
    prices->YValues.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i);
      prices->XValues.push_back(t);
      prices->YValues.push_back(100 + 10 * std::sin(t / 50) + static_cast<double>(i * 7919 % 97));
    }
    it->second = prices;
  }
  return it->second;
}

void Report(benchmark::State& state, std::int64_t n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Reads every value of a fresh series made by make, through the handle a chart would use.
template <class Make>
void ReadValues(benchmark::State& state, Make make) {
  std::int64_t n = state.range(0);
  chart::ValueProvider prices = Prices(n);
  for (auto _ : state) {
    chart::ValueProvider series = make(prices);
    double sum = 0;
    for (std::int64_t i = 0; i < series.Len(); ++i) sum += series.GetValue(i).second;
    benchmark::DoNotOptimize(sum);
  }
  Report(state, n);
}

void BM_SMA(benchmark::State& state) {
  std::int64_t period = state.range(1);
  ReadValues(state, [period](const chart::ValueProvider& prices) {
    return chart::SMASeries{.Period = period, .InnerSeries = prices};
  });
}

void BM_EMA(benchmark::State& state) {
  ReadValues(state, [](const chart::ValueProvider& prices) {
    return std::make_shared<chart::EMASeries>(chart::EMASeries{.InnerSeries = prices});
  });
}

void BM_MACD(benchmark::State& state) {
  ReadValues(state, [](const chart::ValueProvider& prices) {
    return std::make_shared<chart::MACDSeries>(chart::MACDSeries{.InnerSeries = prices});
  });
}

void BM_LinearRegression(benchmark::State& state) {
  ReadValues(state, [](const chart::ValueProvider& prices) {
    return std::make_shared<chart::LinearRegressionSeries>(
        chart::LinearRegressionSeries{.InnerSeries = prices});
  });
}

void BM_Histogram(benchmark::State& state) {
  ReadValues(state, [](const chart::ValueProvider& prices) {
    return chart::HistogramSeries{.InnerSeries = prices};
  });
}

void BM_BollingerBands(benchmark::State& state) {
  std::int64_t n = state.range(0);
  std::int64_t period = state.range(1);
  chart::ValueProvider prices = Prices(n);
  for (auto _ : state) {
    chart::BoundedValueProvider bands = std::make_shared<chart::BollingerBandsSeries>(
        chart::BollingerBandsSeries{.Period = period, .InnerSeries = prices});
    double sum = 0;
    for (std::int64_t i = 0; i < bands.Len(); ++i) sum += std::get<1>(bands.GetBoundedValue(i));
    benchmark::DoNotOptimize(sum);
  }
  Report(state, n);
}

constexpr std::int64_t kSizes[] = {10'000, 100'000, 1'000'000};

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

void SizesAndPeriods(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : kSizes) b->Args({n, 16});
  b->Args({1'000'000, 64});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SMA)->Apply(SizesAndPeriods);
BENCHMARK(BM_EMA)->Apply(Sizes);
BENCHMARK(BM_MACD)->Apply(Sizes);
BENCHMARK(BM_BollingerBands)->Apply(SizesAndPeriods);
BENCHMARK(BM_LinearRegression)->Apply(Sizes);
BENCHMARK(BM_Histogram)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
