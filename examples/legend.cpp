// The legend: one row per shown, named series, framed in a style of the caller's.
#include <cstdio>
#include <fstream>
#include <vector>

#include "chart/all.hpp"

// Draws four series on one chart and saves it as a PNG, to show which of them get a legend row. A
// series needs both to be shown and to have a name, so only two of the four are listed. The chart
// is built first because the legend is made from it, and rendering comes last.
int main() {
  // Shared x values: each series must give seven y values to match them.
  const std::vector<double> days{1, 2, 3, 4, 5, 6, 7};
  chart::Chart c{
      .Width = 640,
      .Height = 360,
      .XAxis = {.Style = {.Show = true}},
      .YAxis = {.Style = {.Show = true}},
      .Series =
          {
              chart::ContinuousSeries{
                  .Name = "unstyled", .XValues = days, .YValues = {3, 4, 3, 5, 6, 5, 7}},
              chart::ContinuousSeries{.Name = "dashed",
                                      .Style = {.Show = true,
                                                .StrokeWidth = 2,
                                                .StrokeColor = chart::ColorRed,
                                                .StrokeDashArray = {6, 3}},
                                      .XValues = days,
                                      .YValues = {2, 2.5, 3, 3.5, 4, 4.5, 5}},
              // Styled without Show: hidden, so no line and no row.
              chart::ContinuousSeries{.Name = "hidden",
                                      .Style = {.StrokeColor = chart::ColorBlue},
                                      .XValues = days,
                                      .YValues = {9, 9, 9, 9, 9, 9, 9}},
              // No name: drawn, but no row.
              chart::ContinuousSeries{.XValues = days, .YValues = {1, 1.5, 1, 2, 1.5, 2.5, 2}},
          },
  };
  // Assigning replaces the whole element list, so another element would have to be added to this
  // list or appended afterwards.
  c.Elements = {chart::Legend(c, {{.FillColor = chart::ColorLightGray, .FontSize = 10}})};
  std::ofstream out("legend.png", std::ios::binary);
  // A failed render is reported and gives exit code 1.
  if (auto done = c.Render(chart::PNG, out); !done) {
    std::fprintf(stderr, "legend.png: %s\n", done.error().message().c_str());
    return 1;
  }
}
