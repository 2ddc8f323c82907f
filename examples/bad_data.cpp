// Data that leave an axis without an extent, the errors they give, and how to draw them anyway.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "chart/all.hpp"

int main() {
  struct Case {
    const char* what;
    std::vector<double> xs, ys;
  };
  const Case cases[] = {
      {"a flat series", {1, 2, 3}, {5, 5, 5}},
      {"a single point", {1}, {5}},
      {"one NaN", {1, 2, NAN}, {1, 2, 3}},
      {"x and y of different lengths", {1, 2, 3}, {1, 2}},
  };
  for (const Case& bad : cases) {
    chart::Chart c{.Series = {chart::ContinuousSeries{.XValues = bad.xs, .YValues = bad.ys}}};
    std::ostringstream image;
    if (auto done = c.Render(chart::PNG, image); !done) {
      std::printf("%s: %s\n", bad.what, done.error().message().c_str());
    }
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
