// Two series of different units: one on the primary y axis (right), one on the secondary (left).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// A year is one full turn of 2 * kPi, so each month advances the curves below by kPi / 6.
constexpr double kPi = std::numbers::pi;

void TwoAxesChart(chart::Chart& c) {
  std::vector<double> xs, temperature, rain;
  for (int month = 1; month <= 12; ++month) {
    xs.push_back(month);
    // Shifted by 4 months so that the peak falls in July: month 7 gives sin(kPi / 2) = 1 and 17
    // degrees, month 1 gives -1 and 1 degree.
    temperature.push_back(9 + 8 * std::sin((month - 4) * kPi / 6));
    // Peaks in December at 60 + 35 = 95 and is lowest in June at 25, so the two curves cover very
    // different ranges.
    rain.push_back(60 + 35 * std::cos(month * kPi / 6));
  }
  c.Title = "Temperature and rain";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.XAxis.Name = "month";
  c.XAxis.NameStyle = {.Show = true};
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Ticks sit at the same x values as the points, 1 to 12, while the names are indexed from 0:
  // month 1 takes months[0], "Jan".
  for (int month = 1; month <= 12; ++month)
    c.XAxis.Ticks.push_back({double(month), months[month - 1]});
  c.YAxis.Style = {.Show = true};
  c.YAxis.Name = "degrees";
  c.YAxis.NameStyle = {.Show = true};
  c.YAxisSecondary.Style = {.Show = true};
  c.YAxisSecondary.Name = "millimetres";
  c.YAxisSecondary.NameStyle = {.Show = true};
  // Only rain names an axis; temperature keeps the default, the primary one. Sharing one axis
  // would squeeze temperature's 1 to 17 under rain's 25 to 95.
  c.Series = {
      chart::ContinuousSeries{
          .Name = "temperature",
          .Style = {.Show = true, .StrokeWidth = 3, .StrokeColor = chart::ColorRed},
          .XValues = xs,
          .YValues = temperature},
      chart::ContinuousSeries{
          .Name = "rain",
          .Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorBlue},
          .YAxis = chart::YAxisTypeSecondary,
          .XValues = xs,
          .YValues = rain},
  };
  c.Elements = {chart::Legend(c)};
}

int main() {
  chart::Chart c;
  TwoAxesChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_two_axes.png", chart::PNG}, {"chart_two_axes.svg", chart::SVG}};
  // Both formats come from the same chart object, one after the other, and the first failure ends
  // the program with 1.
  for (const auto& [file, provider] : outputs) {
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
