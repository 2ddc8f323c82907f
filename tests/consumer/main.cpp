// Uses the library the way a caller's program does: renders a small time series with a title,
// axes and a legend, in US Eastern time, into <out>.png and <out>.svg.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chart/all.hpp"

namespace {

bool Write(const chart::Chart& graph, const chart::RendererProvider& rp, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  auto done = graph.Render(rp, out);
  if (!done) std::fprintf(stderr, "%s: %s\n", path.c_str(), done.error().message().c_str());
  return done && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output path without extension>\n", argv[0]);
    return 2;
  }
  auto zone = chart::platform::Zone::Load("America/New_York");
  if (!zone) {
    std::fprintf(stderr, "%s\n", zone.error().message().c_str());
    return 1;
  }
  std::vector<chart::Time> xs;
  std::vector<double> ys;
  for (int day = 0; day < 10; ++day) {
    xs.push_back(chart::Time::FromCivil(2024, 3, 4 + day, 16, 0, 0, 0, *zone));
    ys.push_back(100.0 + (day % 3) * 2.5 + day);
  }
  chart::Chart graph{
      .Title = "Close",
      .TitleStyle = {.Show = true},
      .Width = 320,
      .Height = 200,
      .XAxis = {.Style = {.Show = true}},
      .YAxis = {.Style = {.Show = true}},
      .Series = {chart::TimeSeries{.Name = "price", .XValues = xs, .YValues = ys}},
  };
  graph.Elements.push_back(chart::Legend(graph));
  std::string base = argv[1];
  return Write(graph, chart::PNG, base + ".png") && Write(graph, chart::SVG, base + ".svg") ? 0 : 1;
}
