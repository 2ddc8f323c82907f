// Axes with the caller's own ticks, major and minor grid lines and a zero line.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// Draws a decaying cosine over x = 0 to 10. The factor 0.9 keeps the curve within 0.9 of zero,
// inside the hand-written y ticks at -1 and 1, and the x ticks span exactly the sampled range, so
// changing the data means changing the ticks too.
void CustomTicksChart(chart::Chart& c) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= 100; ++i) {
    xs.push_back(i / 10.0);
    ys.push_back(std::exp(-i / 40.0) * std::cos(i / 5.0) * 0.9);
  }
  const chart::Style major{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorBlack};
  const chart::Style minor{.Show = true,
                           .StrokeWidth = 1,
                           .StrokeColor = chart::Color{170, 170, 170, 255},
                           .StrokeDashArray = {4, 4}};
  c.Title = "Custom ticks and grid lines";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.XAxis.Ticks = {
      {0, "start"}, {2.5, "quarter"}, {5, "half"}, {7.5, "three quarters"}, {10, "end"}};
  c.XAxis.GridMajorStyle = major;
  c.XAxis.GridMinorStyle = minor;
  c.YAxis.Style = {.Show = true};
  c.YAxis.Ticks = {{-1, "-1"}, {-0.5, "-\u00bd"}, {0, "0"}, {0.5, "\u00bd"}, {1, "1"}};
  // These lines are placed independently of the ticks: -0.5 and 0.5 are major, and 0.25, flagged
  // as minor, has no tick of its own. The two grid styles below give the major lines a solid black
  // stroke and the minor one a dashed grey.
  c.YAxis.GridLines = {{.Value = -0.5}, {.IsMinor = true, .Value = 0.25}, {.Value = 0.5}};
  c.YAxis.GridMajorStyle = major;
  c.YAxis.GridMinorStyle = minor;
  c.YAxis.Zero = {.Style = {.Show = true, .StrokeWidth = 2, .StrokeColor = chart::ColorBlue},
                  .Value = 0};
  c.Series = {chart::ContinuousSeries{.Name = "damped", .XValues = xs, .YValues = ys}};
}

int main() {
  chart::Chart c;
  CustomTicksChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_custom_ticks.png", chart::PNG}, {"chart_custom_ticks.svg", chart::SVG}};
  // Each pass opens its own file, which closes when the pass ends. A render error is printed with
  // the file name and stops the loop with status 1.
  for (const auto& [file, provider] : outputs) {
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
