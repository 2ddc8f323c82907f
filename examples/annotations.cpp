// Callouts on a line: an annotation series names points and labels them.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// Samples a sine wave on a rising line at x = 0 to 40. Since xs[i] equals i, an annotation can
// take its height straight from ys at the same index as its x value, which keeps the callout on
// the curve: at x = 9 that is 50 + 30 * sin(1.5) + 9, about 88.9.
void AnnotationsChart(chart::Chart& c) {
  std::vector<double> xs, ys;
  for (int i = 0; i <= 40; ++i) {
    xs.push_back(i);
    ys.push_back(50 + 30 * std::sin(i / 6.0) + i);
  }
  c.Title = "Annotated peaks";
  c.TitleStyle = {.Show = true};
  c.Background = {.Padding = {.Top = 40}};
  c.XAxis.Style = {.Show = true};
  c.YAxis.Style = {.Show = true};
  c.Series = {
      chart::ContinuousSeries{.Name = "signal", .XValues = xs, .YValues = ys},
      chart::AnnotationSeries{.Name = "notes",
                              .Annotations = {{.Label = "first peak", .XValue = 9, .YValue = ys[9]},
                                              {.Label = "trough", .XValue = 28, .YValue = ys[28]},
                                              {.Style = {.FillColor = chart::ColorLightGray},
                                               .Label = "climbing",
                                               .XValue = 34,
                                               .YValue = ys[34]}}},
  };
}

int main() {
  chart::Chart c;
  AnnotationsChart(c);
  const std::pair<const char*, chart::RendererProvider> outputs[] = {
      {"chart_annotations.png", chart::PNG}, {"chart_annotations.svg", chart::SVG}};
  // The same chart is rendered once per provider. The first failure ends the program with status
  // 1, so a failed PNG means the SVG is not attempted.
  for (const auto& [file, provider] : outputs) {
    // Binary mode keeps the stream from translating newline bytes, which would corrupt a PNG on
    // Windows.
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(provider, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
}
