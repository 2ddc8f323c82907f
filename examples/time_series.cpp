// A year of daily values and their 30-day mean on a time axis, with a legend.
#include <any>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// A year of daily values: a deterministic random walk and its 30-day mean.
struct Year {
  // The three vectors run in parallel: index i is the same day in each, and the chart pairs days
  // with values and with mean by position.
  std::vector<chart::Time> days;
  std::vector<double> values;
  std::vector<double> mean;
};

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const Year& DailyValues() {
  static const Year year = [] {
    Year y;
    // A fixed seed makes each run draw the same curve.
    std::uint32_t seed = 20240101;
    double value = 100;
    for (int day = 0; day < 365; ++day) {
      // The day field runs past the end of January and relies on FromCivil carrying it over: day =
      // 31 asks for January 32, meaning 1 February. Noon UTC keeps the date the same in zones less
      // than 12 hours away, which matters as the axis labels use the process's zone.
      y.days.push_back(chart::Time::FromCivil(2024, 1, 1 + day, 12, 0, 0, 0, chart::Zone::UTC()));
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2^24 give a fraction in [0, 1), so a step lies in [-1.95,
      // 2.05), with a slight upward drift of 0.05 a day.
      value += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 4 + 0.05;
      y.values.push_back(value);
      double sum = 0;
      int n = 0;
      // Averages this day and up to 29 before it. Early days have a shorter window: day 0 averages
      // one value, day 5 six, day 40 the values 11 to 40. n is at least 1, so the division below
      // is defined.
      for (int back = 0; back < 30 && back <= day; ++back, ++n) {
        sum += y.values[static_cast<std::size_t>(day - back)];
      }
      y.mean.push_back(sum / n);
    }
    return y;
  }();
  return year;
}

std::string MonthDay(const std::any& v) { return chart::TimeValueFormatterWithFormat(v, "%b %d"); }

void TimeSeriesChart(chart::Chart& c) {
  const Year& year = DailyValues();
  c.Title = "A year of daily values";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.XAxis.ValueFormatter = MonthDay;
  c.YAxis.Style = {.Show = true};
  c.YAxis.GridMajorStyle = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.YAxis.GridMinorStyle = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  c.Series = {
      chart::TimeSeries{.Name = "daily value", .XValues = year.days, .YValues = year.values},
      chart::TimeSeries{.Name = "30-day mean",
                        .Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorRed},
                        .XValues = year.days,
                        .YValues = year.mean},
  };
  c.Elements = {chart::Legend(c)};
}

int main() {
  chart::Chart c;
  TimeSeriesChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_time_series.png", chart::PNG}, {"chart_time_series.svg", chart::SVG}};
  for (const auto& [file, provider] : outputs) {
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
