// A first line chart: two series, both axes with their names, a title and a legend.
#include <cstdio>
#include <fstream>

#include "chart/all.hpp"

int main() {
  chart::Chart c{
      .Title = "Two series",
      .TitleStyle = {.Show = true},
      .Width = 640,
      .Height = 360,
      .Background = {.Padding = {.Top = 40}},  // room for the title above the plot
      .XAxis = {.Name = "day", .NameStyle = {.Show = true}, .Style = {.Show = true}},
      .YAxis = {.Name = "orders", .NameStyle = {.Show = true}, .Style = {.Show = true}},
      .Series =
          {
              // No style: drawn in the first palette colour.
              chart::ContinuousSeries{.Name = "north",
                                      .XValues = {1, 2, 3, 4, 5, 6, 7},
                                      .YValues = {12, 15, 11, 18, 16, 21, 19}},
              // A style of its own must say Show, or the series is hidden.
              chart::ContinuousSeries{
                  .Name = "south",
                  .Style = {.Show = true, .StrokeWidth = 3, .StrokeColor = chart::ColorRed},
                  .XValues = {1, 2, 3, 4, 5, 6, 7},
                  .YValues = {8, 9, 13, 12, 14, 13, 17}},
          },
  };
  c.Elements = {chart::Legend(c)};
  std::ofstream out("line_chart.png", std::ios::binary);
  if (auto done = c.Render(chart::PNG, out); !done) {
    std::fprintf(stderr, "line_chart.png: %s\n", done.error().message().c_str());
    return 1;
  }
}
