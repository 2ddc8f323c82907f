// Two bar charts: the defaults with a title and both axes, and narrow styled bars on a fixed range.
#include <cmath>
#include <cstdio>
#include <expected>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include "chart/all.hpp"

// Quarterly sales as bars: both axes, a title, labels that wrap under their bars.
std::expected<void, chart::Error> SalesBars(const chart::RendererProvider& rp, std::ostream& w) {
  chart::BarChart c{
      .Title = "Quarterly sales",
      .TitleStyle = chart::StyleShow(),
      .Width = 800,
      .Height = 400,
      .XAxis = chart::StyleShow(),
      .YAxis = chart::YAxis{.Style = chart::StyleShow()},
      .Bars =
          {
              {.Label = "First quarter", .Value = 4.2},
              {.Label = "Second quarter", .Value = 5.8},
              {.Label = "Third quarter", .Value = 3.1},
              {.Label = "Fourth quarter", .Value = 7.4},
          },
  };
  return c.Render(rp, w);
}

// Many narrow bars squeezed into the canvas, own styles, a fixed range and explicit ticks.
std::expected<void, chart::Error> StyledBars(const chart::RendererProvider& rp, std::ostream& w) {
  chart::BarChart c{
      .Width = 640,
      .Height = 360,
      .BarWidth = 40,
      .XAxis = chart::StyleShow(),
      .YAxis = chart::YAxis{.Style = chart::StyleShow()},
      .BarSpacing = 20,
  };
  // Set one by one: g++ 12 warns falsely (maybe-uninitialized) about a YAxis initialiser that
  // names its Style together with a later field.
  c.YAxis.Range = chart::ContinuousRange{.Min = 0, .Max = 100};
  c.YAxis.Ticks = {{0, "0%"}, {25, "25%"}, {50, "50%"}, {75, "75%"}, {100, "100%"}};
  for (int i = 0; i < 12; ++i) {
    double v = 50 + 45 * std::sin(i * 0.6);
    c.Bars.push_back({.Label = std::to_string(i + 1), .Value = v});
  }
  // One bar of its own colour.
  c.Bars[5].Style = {.StrokeColor = chart::ColorRed, .FillColor = chart::ColorRed.WithAlpha(128)};
  return c.Render(rp, w);
}

int main() {
  const std::pair<std::string, chart::RendererProvider> outputs[] = {{".png", chart::PNG},
                                                                     {".svg", chart::SVG}};
  for (const auto& [extension, provider] : outputs) {
    std::ofstream sales("bar_chart" + extension, std::ios::binary);
    std::ofstream styled("bar_chart_styled" + extension, std::ios::binary);
    if (!SalesBars(provider, sales) || !StyledBars(provider, styled)) {
      std::fputs("rendering failed\n", stderr);
      return 1;
    }
  }
}
