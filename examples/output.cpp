// One chart as PNG at two resolutions and as SVG. DPI scales the text only; the image size in
// pixels is Width x Height whatever the DPI.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "chart/all.hpp"

int main() {
  chart::Chart c{
      .Title = "Same size, two DPIs",
      .TitleStyle = {.Show = true},
      .Width = 480,
      .Height = 270,
      .Background = {.Padding = {.Top = 40}},
      .XAxis = {.Style = {.Show = true}},
      .YAxis = {.Style = {.Show = true}},
      .Series = {chart::ContinuousSeries{.XValues = {1, 2, 3, 4, 5}, .YValues = {1, 4, 2, 5, 3}}},
  };
  const std::pair<const char*, double> resolutions[] = {{"output_dpi_92.png", 92},
                                                        {"output_dpi_144.png", 144}};
  for (const auto& [file, dpi] : resolutions) {
    c.DPI = dpi;
    std::ofstream out(file, std::ios::binary);
    if (auto done = c.Render(chart::PNG, out); !done) {
      std::fprintf(stderr, "%s: %s\n", file, done.error().message().c_str());
      return 1;
    }
  }
  c.DPI = 0;  // unset: 92
  std::ofstream svg("output.svg", std::ios::binary);
  if (auto done = c.Render(chart::SVG, svg); !done) {
    std::fprintf(stderr, "output.svg: %s\n", done.error().message().c_str());
    return 1;
  }
}
