// Ranges and formatters: a fixed y range with labels of its own, and time labels pinned to one
// zone whatever the process's TZ says.
#include <any>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chart/all.hpp"

int main() {
  auto newYork = chart::Zone::Load("America/New_York");
  if (!newYork) {
    std::fprintf(stderr, "%s\n", newYork.error().message().c_str());
    return 1;
  }
  chart::Zone zone = *newYork;
  std::vector<chart::Time> hours;
  std::vector<double> load;
  for (int hour = 0; hour <= 24; ++hour) {
    hours.push_back(chart::Time::FromCivil(2024, 3, 1, hour, 0, 0, 0, zone));
    load.push_back(45 + 35 * std::sin((hour - 8) / 24.0 * 6.283));
  }
  chart::Chart c{
      .Title = "Load over a day, New York time",
      .TitleStyle = {.Show = true},
      .Width = 800,
      .Height = 360,
      .Background = {.Padding = {.Top = 40}},
      .XAxis = {.Style = {.Show = true},
                // Axis values of times are nanoseconds since 1970 as a double.
                .ValueFormatter = [zone](const std::any& v) -> std::string {
                  const double* nanos = std::any_cast<double>(&v);
                  if (nanos == nullptr) return "";
                  chart::Time t = chart::Float64ToTime(*nanos).In(zone);
                  return chart::TimeValueFormatterWithFormat(t, "%H:%M");
                }},
      .YAxis = {.Style = {.Show = true},
                .ValueFormatter =
                    [](const std::any& v) {
                      return chart::FloatValueFormatterWithFormat(v, "%.0f%%");
                    },
                // Both bounds: a range with only Min set would run from Min down to 0.
                .Range = chart::ContinuousRange{.Min = 0, .Max = 100}},
      .Series = {chart::TimeSeries{.Name = "load", .XValues = hours, .YValues = load}},
  };
  std::ofstream out("ranges_and_formatters.png", std::ios::binary);
  if (auto done = c.Render(chart::PNG, out); !done) {
    std::fprintf(stderr, "ranges_and_formatters.png: %s\n", done.error().message().c_str());
    return 1;
  }
}
