// Two pie charts: labelled slices on a grey canvas, and a wide pie with its title above it.
#include <cstdio>
#include <expected>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include "chart/all.hpp"

// Seven labelled slices on a light grey canvas.
std::expected<void, chart::Error> ColourPie(const chart::RendererProvider& rp, std::ostream& w) {
  chart::PieChart c{
      .Width = 512,
      .Height = 512,
      .Canvas = {.FillColor = chart::ColorLightGray},
      .Values =
          {
              {.Label = "Blue", .Value = 10},
              {.Label = "Green", .Value = 9},
              {.Label = "Gray", .Value = 8},
              {.Label = "Orange", .Value = 7},
              {.Label = "HEANG", .Value = 6},
              {.Label = "??", .Value = 5},
              {.Label = "!!", .Value = 2},
          },
  };
  return c.Render(rp, w);
}

// A pie in a wide image with its title above it, one slice styled on its own. The pie is the
// largest square of the padded box, centred in it: side paddings make that box taller than wide
// (300 x 380), which leaves 40 pixels above and below the pie. A top padding alone would move
// the title and the pie down together.
std::expected<void, chart::Error> WidePie(const chart::RendererProvider& rp, std::ostream& w) {
  chart::PieChart c{
      .Title = "Where the time goes",
      .TitleStyle = {.Show = true, .FontColor = chart::ColorBlack},
      .Width = 800,
      .Height = 400,
      .Background = {.Padding = {.Top = 15, .Left = 250, .Right = 250}},
      .SliceStyle = {.StrokeWidth = 2},
      .Values =
          {
              {.Label = "Sleep", .Value = 8},
              {.Label = "Work", .Value = 8},
              {.Style = {.FillColor = chart::ColorRed}, .Label = "Travel", .Value = 1.5},
              {.Label = "Meals", .Value = 2},
              {.Label = "", .Value = 0.5},
              {.Label = "Other", .Value = 4},
          },
  };
  return c.Render(rp, w);
}

int main() {
  const std::pair<std::string, chart::RendererProvider> outputs[] = {{".png", chart::PNG},
                                                                     {".svg", chart::SVG}};
  for (const auto& [extension, provider] : outputs) {
    std::ofstream colours("pie_chart" + extension, std::ios::binary);
    std::ofstream wide("pie_chart_wide" + extension, std::ios::binary);
    if (!ColourPie(provider, colours) || !WidePie(provider, wide)) {
      std::fputs("rendering failed\n", stderr);
      return 1;
    }
  }
}
