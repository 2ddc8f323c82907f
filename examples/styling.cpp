// Line styles: a filled series and a dashed limit line.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// Sets everything on the caller's chart, so main can render the same object to both formats.
void DashedFillChart(chart::Chart& c) {
  std::vector<double> xs, ys, limit;
  for (int i = 0; i <= 60; ++i) {
    xs.push_back(i);
    // The two sines add at most 15 + 5 to 20, so values stay within 0 and 40, inside the fixed
    // axis range of 0 to 45. At i = 16 the sum is about 20 + 13.6 + 4.9 = 38.6, above the limit of
    // 35, so the curve does cross the dashed line.
    ys.push_back(20 + 15 * std::sin(i / 8.0) + 5 * std::sin(i / 2.0));
    limit.push_back(35);
  }
  c.Title = "A filled series under a dashed limit";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.YAxis.Style = {.Show = true};
  c.YAxis.Range = chart::ContinuousRange{.Min = 0, .Max = 45};
  c.Series = {
      chart::ContinuousSeries{.Name = "load",
                              .Style = {.Show = true,
                                        .StrokeWidth = 2,
                                        .StrokeColor = chart::GetDefaultColor(0),
                                        .FillColor = chart::GetDefaultColor(0).WithAlpha(64)},
                              .XValues = xs,
                              .YValues = ys},
      chart::ContinuousSeries{.Name = "limit",
                              .Style = {.Show = true,
                                        .StrokeWidth = 2,
                                        .StrokeColor = chart::ColorRed,
                                        .StrokeDashArray = {8, 4}},
                              .XValues = xs,
                              .YValues = limit},
  };
  // Made once the series are set, so the legend finds them whether it reads the chart now or at
  // render time.
  c.Elements = {chart::Legend(c)};
}

int main() {
  chart::Chart c;
  DashedFillChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_dashed_fill.png", chart::PNG}, {"chart_dashed_fill.svg", chart::SVG}};
  // The PNG comes first and a failure returns at once, so the SVG is then not attempted. Opening
  // the stream has already created the file, which stays behind after a failed render.
  for (const auto& [file, provider] : outputs) {
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
