// Two bar charts: the defaults with a title and both axes, and narrow styled bars on a fixed range
// with value labels drawn by an extra element.
#include <cmath>
#include <cstdint>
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

// Twelve narrow bars in their own sizes, own styles, a fixed range, explicit ticks and a value
// label over each bar.
std::expected<void, chart::Error> StyledBars(const chart::RendererProvider& rp, std::ostream& w) {
  // 12 slots of 36 + 10 pixels take 552 of the plot's 564 (PNG) or 568 (SVG): the bars keep
  // their sizes, and none reaches past the y axis.
  chart::BarChart c{
      .Width = 640,
      .Height = 360,
      .BarWidth = 36,
      .XAxis = chart::StyleShow(),
      .YAxis = chart::YAxis{.Style = chart::StyleShow()},
      .BarSpacing = 10,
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

  // Value labels: an element, drawn after the bars on the final plot box. The bars keep their
  // sizes, so bar i stands in the middle of the slot that starts i * (BarWidth + BarSpacing)
  // right of the plot's left edge. The range handle is the chart's: the render has set its pixel
  // extent, so Translate gives a bar's height.
  c.Elements = {[bars = c.Bars, range = c.YAxis.Range, slot = c.BarWidth + c.BarSpacing](
                    chart::Renderer& r, chart::Box plot, chart::Style defaults) {
    // Centred over the bar, the text ending at the top of its box.
    const chart::Style label = chart::Style{.FontSize = 8,
                                            .FontColor = chart::ColorBlack,
                                            .TextHorizontalAlign = chart::TextHorizontalAlignCenter,
                                            .TextVerticalAlign = chart::TextVerticalAlignBottom}
                                   .InheritFrom(defaults);
    for (std::size_t i = 0; i < bars.size(); ++i) {
      std::int64_t left = plot.Left + static_cast<std::int64_t>(i) * slot;
      std::int64_t top = plot.Bottom - range.Translate(bars[i].Value);
      chart::Draw::TextWithin(r, chart::FloatValueFormatterWithFormat(bars[i].Value, "%.0f"),
                              {.Top = top - 4, .Left = left, .Right = left + slot}, label);
    }
  }};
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
