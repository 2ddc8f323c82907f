// The charts of the chart benchmarks, shared by the in-process cases and the one-chart process: a
// 1024x400 line of n points a minute apart on a time axis (a random walk, with a title, major and
// minor grid lines on both axes, a legend and a 1.5 pixel line), a bar chart of ten bars and a pie
// of seven slices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/all.hpp"

namespace chart_bench {

// The random walk: x from 1700000000 a minute apart, y from 100 by steps in [-0.25, 0.25).
inline std::shared_ptr<chart::TimeSeries> RandomWalk(std::int64_t points) {
  auto series = std::make_shared<chart::TimeSeries>();
  series->Name = "random walk";
  series->Style = {.Show = true, .StrokeWidth = 1.5};
  series->XValues.reserve(static_cast<std::size_t>(points));
  series->YValues.reserve(static_cast<std::size_t>(points));
  std::uint32_t st = 12345;
  double v = 100;
  for (std::int64_t k = 0; k < points; ++k) {
    st = st * 1664525u + 1013904223u;
    v += (st / 4294967296.0 - 0.5) * 0.5;
    series->XValues.push_back(chart::Time::FromUnix(1'700'000'000 + 60 * k, 0, chart::Zone::UTC()));
    series->YValues.push_back(v);
  }
  return series;
}

// The line chart over a series built once, as a caller reuses a large series.
inline void LineChart(chart::Chart& c, std::shared_ptr<chart::TimeSeries> series) {
  const chart::Style grid{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.Title = "Random walk";
  c.TitleStyle = {.Show = true};
  c.Width = 1024;
  c.Height = 400;
  c.XAxis.Style = {.Show = true};
  c.XAxis.GridMajorStyle = grid;
  c.XAxis.GridMinorStyle = grid;
  c.YAxis.Style = {.Show = true};
  c.YAxis.GridMajorStyle = grid;
  c.YAxis.GridMinorStyle = grid;
  c.Series = {std::move(series)};
  c.Elements = {chart::Legend(c)};
}

inline chart::BarChart BarChart() {
  chart::BarChart c;
  c.Title = "Bars";
  c.TitleStyle = {.Show = true};
  c.Width = 1024;
  c.Height = 400;
  c.XAxis = {.Show = true};
  c.YAxis.Style = {.Show = true};
  c.YAxis.Range = chart::ContinuousRange{.Min = 0, .Max = 32};
  const double heights[] = {10, 24, 15, 29, 20, 11, 25, 16, 30, 21};
  const char* const labels[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  for (int i = 0; i < 10; ++i) c.Bars.push_back({.Label = labels[i], .Value = heights[i]});
  return c;
}

inline chart::PieChart PieChart() {
  chart::PieChart c;
  c.Title = "Pie";
  c.TitleStyle = {.Show = true};
  c.Width = 1024;
  c.Height = 400;
  const double values[] = {30, 22, 15, 12, 9, 7, 5};
  const char* const labels[] = {"one", "two", "three", "four", "five", "six", "seven"};
  for (int i = 0; i < 7; ++i) c.Values.push_back({.Label = labels[i], .Value = values[i]});
  return c;
}

}  // namespace chart_bench
