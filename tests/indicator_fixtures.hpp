// What the indicator series' tests share: an inner series that checks how it is read, generated
// data, plain reference computations of each indicator written from its definition, and a
// comparison of a series' Render with the draw routine it should call.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/box.hpp"
#include "chart/continuous_range.hpp"
#include "chart/range.hpp"
#include "tests/recording_renderer.hpp"

namespace chart::fixtures {

// An inner series that counts its reads and fails the test on a read outside 0 ... Len() - 1.
// Points may be added after an indicator has read it.
struct CheckedSeries {
  std::vector<double> xs;
  std::vector<double> ys;
  std::int64_t reads = 0;

  std::int64_t Len() const { return static_cast<std::int64_t>(xs.size()); }
  std::pair<double, double> GetValue(std::int64_t index) {
    ++reads;
    if (index < 0 || index >= Len()) {
      ADD_FAILURE() << "read at index " << index << " of a series of " << Len();
      return {0, 0};
    }
    auto i = static_cast<std::size_t>(index);
    return {xs[i], ys[i]};
  }
};

// A first read just past the end of series (over inner) gives (NaN, NaN) after `reads` inner
// reads, the caches filling; a read before the start then reads nothing.
template <class S>
void ExpectReadsOutside(S& series, CheckedSeries& inner, std::int64_t reads) {
  inner.reads = 0;
  auto [x, y] = series.GetValue(inner.Len());
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));
  EXPECT_EQ(inner.reads, reads);
  inner.reads = 0;
  series.GetValue(-1);
  EXPECT_EQ(inner.reads, 0);
}

inline CheckedSeries Points(std::vector<double> xs, std::vector<double> ys) {
  return CheckedSeries{.xs = std::move(xs), .ys = std::move(ys)};
}

// x = first ... last by steps of one, y = x.
inline CheckedSeries Ramp(double first, double last) {
  CheckedSeries s;
  double step = first <= last ? 1 : -1;
  for (double v = first; step > 0 ? v <= last : v >= last; v += step) {
    s.xs.push_back(v);
    s.ys.push_back(v);
  }
  return s;
}

// count points with uneven x steps and a wavy, noisy y, the same on every run.
inline CheckedSeries Generated(int count) {
  CheckedSeries s;
  double x = 1000;
  for (int i = 0; i < count; ++i) {
    x += 0.5 + (i * 37 % 11) / 10.0;
    s.xs.push_back(x);
    s.ys.push_back(50 + 20 * std::sin(i / 9.0) + 7 * std::cos(i / 3.7) + (i * 7919 % 101) / 10.0);
  }
  return s;
}

// The y values 1, 2, 3, 4, 5, 4, 3, 2 repeated over x = 1 ... count.
inline CheckedSeries Cycle(int count) {
  const double cycle[] = {1, 2, 3, 4, 5, 4, 3, 2};
  CheckedSeries s;
  for (int i = 0; i < count; ++i) {
    s.xs.push_back(i + 1);
    s.ys.push_back(cycle[i % 8]);
  }
  return s;
}

// Reference computations, straight from the definitions.

// The mean of the last p values up to each index (all values from index 0 before that).
inline std::vector<double> ReferenceSMA(const std::vector<double>& ys, std::size_t p) {
  std::vector<double> out;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    std::size_t first = i + 1 >= p ? i + 1 - p : 0;
    double sum = 0;
    for (std::size_t j = first; j <= i; ++j) sum += ys[j];
    out.push_back(sum / static_cast<double>(i - first + 1));
  }
  return out;
}

// Seeded with the first value; then sigma * y + (1 - sigma) * previous, sigma = 2 / (p + 1).
inline std::vector<double> ReferenceEMA(const std::vector<double>& ys, double p) {
  double sigma = 2 / (p + 1);
  std::vector<double> out;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    out.push_back(i == 0 ? ys[0] : sigma * ys[i] + (1 - sigma) * out.back());
  }
  return out;
}

struct ReferenceMACD {
  std::vector<double> line, signal, macd;
};

inline ReferenceMACD ReferenceMACDOf(const std::vector<double>& ys, double primary,
                                     double secondary, double signalPeriod) {
  ReferenceMACD r;
  std::vector<double> slow = ReferenceEMA(ys, primary);
  std::vector<double> fast = ReferenceEMA(ys, secondary);
  for (std::size_t i = 0; i < ys.size(); ++i) r.line.push_back(fast[i] - slow[i]);
  r.signal = ReferenceEMA(r.line, signalPeriod);
  for (std::size_t i = 0; i < ys.size(); ++i) r.macd.push_back(r.line[i] - r.signal[i]);
  return r;
}

// Mean plus and minus k population standard deviations of the last p values.
inline std::vector<std::pair<double, double>> ReferenceBands(const std::vector<double>& ys,
                                                             std::size_t p, double k) {
  std::vector<std::pair<double, double>> out;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    std::size_t first = i + 1 >= p ? i + 1 - p : 0;
    double n = static_cast<double>(i - first + 1);
    double sum = 0;
    for (std::size_t j = first; j <= i; ++j) sum += ys[j];
    double mean = sum / n;
    double squares = 0;
    for (std::size_t j = first; j <= i; ++j) squares += (ys[j] - mean) * (ys[j] - mean);
    double sd = std::sqrt(squares / n);
    out.push_back({mean + k * sd, mean - k * sd});
  }
  return out;
}

// The ordinary least-squares line through the points first ... first + count - 1, on the raw x
// values: slope = sum (x - mean x)(y - mean y) / sum (x - mean x)^2. Returns (slope, intercept).
inline std::pair<double, double> ReferenceLine(const CheckedSeries& s, std::size_t first,
                                               std::size_t count) {
  double mx = 0, my = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    mx += s.xs[i];
    my += s.ys[i];
  }
  mx /= static_cast<double>(count);
  my /= static_cast<double>(count);
  double sxy = 0, sxx = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    sxy += (s.xs[i] - mx) * (s.ys[i] - my);
    sxx += (s.xs[i] - mx) * (s.xs[i] - mx);
  }
  double slope = sxy / sxx;
  return {slope, my - slope * mx};
}

// Equal within a relative tolerance, and NaN equals NaN.
inline ::testing::AssertionResult Close(double actual, double expected, double tolerance = 1e-9) {
  if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
  if (std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// A canvas and ranges to render into.
struct Canvas {
  Box box{0, 0, 400, 200};
  Range x = ContinuousRange{0, 100, 400};
  Range y = ContinuousRange{0, 100, 200};
};

// The calls that draw(renderer, canvas) makes.
template <class Draw>
std::vector<std::string> CallsOf(Draw&& draw) {
  RecordingRenderer r;
  Canvas canvas;
  draw(r, canvas);
  return r.calls;
}

}  // namespace chart::fixtures
