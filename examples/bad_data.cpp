// Data that leave an axis without an extent and a stream that cannot be written, the errors they
// give, and how to draw the data anyway.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "chart/all.hpp"

int main() {
  struct Case {
    const char* what;
    chart::ContinuousSeries series;
  };
  const Case cases[] = {
      {"a flat series", {.XValues = {1, 2, 3}, .YValues = {5, 5, 5}}},
      {"a single point", {.XValues = {1}, .YValues = {5}}},
      {"one NaN", {.XValues = {1, 2, NAN}, .YValues = {1, 2, 3}}},
      {"x and y of different lengths", {.XValues = {1, 2, 3}, .YValues = {1, 2}}},
      // The primary y axis has no series to fit its range to, shown or not.
      {"every series on the secondary axis",
       {.YAxis = chart::YAxisTypeSecondary, .XValues = {1, 2, 3}, .YValues = {1, 3, 2}}},
      // A style without Show hides the series: no series is left to fit the ranges to.
      {"a hidden series",
       {.Style = {.StrokeColor = chart::ColorBlue}, .XValues = {1, 2, 3}, .YValues = {1, 3, 2}}},
  };
  for (const Case& bad : cases) {
    chart::Chart c{.Series = {bad.series}};
    std::ostringstream image;
    if (auto done = c.Render(chart::PNG, image); !done) {
      std::printf("%s: %s\n", bad.what, done.error().message().c_str());
    }
  }

  // A stream that cannot be written (here a file whose folder does not exist) fails the render.
  chart::Chart good{.Series = {chart::ContinuousSeries{.XValues = {1, 2}, .YValues = {1, 2}}}};
  std::ofstream nowhere("no-such-folder/chart.png", std::ios::binary);
  if (auto done = good.Render(chart::PNG, nowhere); !done) {
    std::printf("an unwritable stream (PNG): %s\n", done.error().message().c_str());
  }
  if (auto done = good.Render(chart::SVG, nowhere); !done) {
    std::printf("an unwritable stream (SVG): %s\n", done.error().message().c_str());
  }

  // The flat series drawn anyway: a caller's range gives the y axis the extent the data lack.
  chart::Chart flat{
      .Width = 480,
      .Height = 270,
      .XAxis = {.Style = {.Show = true}},
      .YAxis = {.Style = {.Show = true}, .Range = chart::ContinuousRange{.Min = 0, .Max = 10}},
      .Series = {chart::ContinuousSeries{.XValues = {1, 2, 3}, .YValues = {5, 5, 5}}},
  };
  std::ofstream out("bad_data.png", std::ios::binary);
  if (auto done = flat.Render(chart::PNG, out); !done) {
    std::fprintf(stderr, "bad_data.png: %s\n", done.error().message().c_str());
    return 1;
  }
}
