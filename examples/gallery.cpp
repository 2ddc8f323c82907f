// The example gallery: a list of named drawings and charts, each rendered through every output
// provider into one file per drawing or chart and output. Usage: gallery OUTPUT_DIRECTORY
//
// A drawing is a function that draws on any chart::Renderer; a chart example renders a chart
// through a chart::RendererProvider; an output is a file extension and a provider. Adding an
// output (PNG), a drawing or a chart is one line in the lists at the end.
#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "chart/all.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"

namespace {

using chart::Renderer;
constexpr double kPi = std::numbers::pi;

chart::FontPtr Font() {
  static chart::FontPtr font = [] {
    auto f = chart::GetDefaultFont();
    return f ? *f : nullptr;
  }();
  return font;
}

void Background(Renderer& r, std::int64_t width, std::int64_t height) {
  chart::Style{.StrokeWidth = 1,
               .StrokeColor = chart::ColorLightGray,
               .FillColor = chart::DefaultBackgroundColor}
      .WriteToRenderer(r);
  r.MoveTo(0, 0);
  r.LineTo(width, 0);
  r.LineTo(width, height);
  r.LineTo(0, height);
  r.Close();
  r.FillStroke();
}

void Label(Renderer& r, const std::string& text, std::int64_t x, std::int64_t y, double size = 10) {
  chart::Style{.FontSize = size, .FontColor = chart::DefaultTextColor, .Font = Font()}
      .WriteToRenderer(r);
  r.Text(text, x, y);
}

void Shapes(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // A filled and stroked triangle.
  chart::Style{.StrokeWidth = 3,
               .StrokeColor = chart::GetDefaultColor(0),
               .FillColor = chart::GetDefaultColor(0).WithAlpha(64)}
      .WriteToRenderer(r);
  r.MoveTo(30, 250);
  r.LineTo(110, 60);
  r.LineTo(190, 250);
  r.Close();
  r.FillStroke();
  // A filled square and a stroked quadratic curve.
  chart::Style{.FillColor = chart::GetDefaultColor(1)}.WriteToRenderer(r);
  r.MoveTo(220, 60);
  r.LineTo(300, 60);
  r.LineTo(300, 140);
  r.LineTo(220, 140);
  r.Close();
  r.Fill();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::GetDefaultColor(2)}.WriteToRenderer(r);
  r.MoveTo(220, 250);
  r.QuadCurveTo(300, 130, 380, 250);
  r.Stroke();
  // Circles of growing radius.
  for (int i = 0; i < 4; ++i) {
    chart::Style{.StrokeWidth = 1,
                 .StrokeColor = chart::ColorBlack,
                 .FillColor = chart::GetDefaultColor(i + 3).WithAlpha(160)}
        .WriteToRenderer(r);
    r.Circle(5.0 + 3 * i, 325 + 18 * i, 30 + 28 * i);
  }
  Label(r, "shapes", 10, 20, 12);
}

void Dashes(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  const std::vector<std::vector<double>> patterns{{},     {5, 5},        {10, 4},
                                                  {2, 6}, {12, 3, 3, 3}, {20, 10, 1, 10}};
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    auto y = static_cast<std::int64_t>(50 + 40 * i);
    chart::Style{.StrokeWidth = 1.0 + static_cast<double>(i),
                 .StrokeColor = chart::GetDefaultColor(static_cast<std::int64_t>(i)),
                 .StrokeDashArray = patterns[i]}
        .WriteToRenderer(r);
    r.MoveTo(120, y);
    r.LineTo(380, y);
    r.Stroke();
    std::string name = "solid";
    if (!patterns[i].empty()) {
      name.clear();
      for (double d : patterns[i])
        name += (name.empty() ? "" : " ") + std::to_string(static_cast<int>(d));
    }
    Label(r, name, 20, y + 4);
  }
  Label(r, "dashes", 10, 20, 12);
}

void Arcs(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // A pie of four slices: each a move to the centre, an arc and a close.
  const std::vector<double> shares{0.4, 0.25, 0.2, 0.15};
  double start = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    double delta = chart::Math::PercentToRadians(shares[i]);
    chart::Style{.StrokeWidth = 2,
                 .StrokeColor = chart::ColorWhite,
                 .FillColor = chart::GetAlternateColor(static_cast<std::int64_t>(i))}
        .WriteToRenderer(r);
    r.MoveTo(110, 160);
    r.ArcTo(110, 160, 90, 90, start, delta);
    r.Close();
    r.FillStroke();
    start += delta;
  }
  // A whole turn, an ellipse and an arc drawn counter-clockwise.
  chart::Style{.StrokeWidth = 3, .StrokeColor = chart::ColorBlue}.WriteToRenderer(r);
  r.ArcTo(300, 90, 50, 50, 0, 2 * kPi);
  r.Stroke();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::ColorRed, .FillColor = chart::ColorLightGray}
      .WriteToRenderer(r);
  r.ArcTo(300, 220, 80, 40, 0, 2 * kPi);
  r.FillStroke();
  chart::Style{.StrokeWidth = 4, .StrokeColor = chart::GetDefaultColor(1)}.WriteToRenderer(r);
  r.ArcTo(300, 220, 30, 30, 0, -1.5 * kPi);
  r.Stroke();
  Label(r, "arcs", 10, 20, 12);
}

void RotatedText(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  chart::Style{.FontSize = 12, .FontColor = chart::DefaultTextColor, .Font = Font()}
      .WriteToRenderer(r);
  // Each label starts 25 pixels out from the centre and turns about its own start.
  for (int degrees = 0; degrees < 360; degrees += 45) {
    double theta = chart::Math::DegreesToRadians(degrees);
    std::int64_t x = 200 + chart::platform::RoundToPixel(25 * std::cos(theta));
    std::int64_t y = 150 + chart::platform::RoundToPixel(25 * std::sin(theta));
    r.SetTextRotation(theta);
    r.Text("turned " + std::to_string(degrees), x, y);
  }
  r.ClearTextRotation();
  // The measured box of a label, outlined under it.
  const std::string label = "Ljp measured: <&> \"quoted\"";
  chart::Box box = r.MeasureText(label);
  chart::Style{.StrokeWidth = 1, .StrokeColor = chart::ColorRed}.WriteToRenderer(r);
  r.MoveTo(10, 280 - box.Height());
  r.LineTo(10 + box.Width(), 280 - box.Height());
  r.LineTo(10 + box.Width(), 280);
  r.LineTo(10, 280);
  r.Close();
  r.Stroke();
  Label(r, label, 10, 280, 12);
  Label(r, "rotated text", 10, 20, 12);
}

void WrappedText(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  const std::string text =
      "Titles and labels that must fit a width are broken into lines, by words or by characters.";
  struct Column {
    chart::TextWrap wrap;
    std::int64_t left;
    const char* name;
  };
  for (const Column& column : {Column{chart::TextWrapWord, 10, "by words"},
                               Column{chart::TextWrapRune, 210, "by characters"}}) {
    const std::int64_t width = 180;
    chart::Style style{.FontSize = 11,
                       .FontColor = chart::DefaultTextColor,
                       .Font = Font(),
                       .TextWrap = column.wrap};
    std::vector<std::string> lines = chart::Text::WrapFit(r, text, width, style);
    chart::Box block = chart::Text::MeasureLines(r, lines, style);
    // The column's width and the block's measured size.
    chart::Style{.StrokeWidth = 1, .StrokeColor = chart::ColorLightGray}.WriteToRenderer(r);
    r.MoveTo(column.left, 50);
    r.LineTo(column.left + width, 50);
    r.LineTo(column.left + width, 50 + block.Height());
    r.LineTo(column.left, 50 + block.Height());
    r.Close();
    r.Stroke();
    style.WriteToRenderer(r);
    std::int64_t y = 50;
    for (const std::string& line : lines) {
      y += r.MeasureText(line).Height();
      r.Text(line, column.left, y);
      y += style.GetTextLineSpacing();
    }
    Label(r, column.name, column.left, 40);
  }
  Label(r, "wrapped text", 10, 20, 12);
}

// A price chart with its indicators: Bollinger bands, simple and exponential moving averages and
// a regression line over the price, and below it a MACD panel (the MACD as a histogram with the
// MACD and signal lines) on the secondary axis. The two panels share one canvas: each axis's
// range leaves room for the other panel, and its ticks label only its own.
std::expected<void, chart::Error> Indicators(const chart::RendererProvider& rp, std::ostream& w) {
  constexpr int kDays = 250;
  auto prices = std::make_shared<chart::ContinuousSeries>(chart::ContinuousSeries{
      .Name = "price",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(0)}});
  double price = 100;
  for (int day = 1; day <= kDays; ++day) {
    // A drifting walk with a slow swing and some day-to-day noise, the same on every run.
    price += 0.1 + 1.2 * std::sin(day / 19.0) + ((day * 7919) % 23 - 11) / 3.0;
    prices->XValues.push_back(day);
    prices->YValues.push_back(price);
  }

  // The caching series are held through shared pointers, so their caches are ours.
  auto bands = std::make_shared<chart::BollingerBandsSeries>(
      chart::BollingerBandsSeries{.Name = "bollinger bands (20, 2)",
                                  .Style = {.Show = true,
                                            .StrokeWidth = 1,
                                            .StrokeColor = chart::GetDefaultColor(0).WithAlpha(96),
                                            .FillColor = chart::GetDefaultColor(0).WithAlpha(24)},
                                  .Period = 20,
                                  .InnerSeries = prices});
  chart::SMASeries sma{
      .Name = "sma (20)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(1)},
      .Period = 20,
      .InnerSeries = prices};
  auto ema = std::make_shared<chart::EMASeries>(chart::EMASeries{
      .Name = "ema (12)",
      .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(2)},
      .Period = 12,
      .InnerSeries = prices});
  auto regression = std::make_shared<chart::LinearRegressionSeries>(
      chart::LinearRegressionSeries{.Name = "regression",
                                    .Style = {.Show = true,
                                              .StrokeWidth = 1.5,
                                              .StrokeColor = chart::GetDefaultColor(3),
                                              .StrokeDashArray = {6, 4}},
                                    .InnerSeries = prices});
  auto macd = std::make_shared<chart::MACDSeries>(chart::MACDSeries{.InnerSeries = prices});
  chart::HistogramSeries histogram{.Name = "macd (26, 12, 9)",
                                   .Style = {.Show = true,
                                             .StrokeWidth = 1,
                                             .StrokeColor = chart::GetDefaultColor(4),
                                             .FillColor = chart::GetDefaultColor(4).WithAlpha(128)},
                                   .YAxis = chart::YAxisTypeSecondary,
                                   .InnerSeries = macd};
  auto macdLine = std::make_shared<chart::MACDLineSeries>(chart::MACDLineSeries{
      .Name = "macd line",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorBlack},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});
  auto signal = std::make_shared<chart::MACDSignalSeries>(chart::MACDSignalSeries{
      .Name = "signal",
      .Style = {.Show = true, .StrokeWidth = 1, .StrokeColor = chart::GetAlternateColor(2)},
      .YAxis = chart::YAxisTypeSecondary,
      .InnerSeries = prices});

  // The price panel takes the top two thirds, the MACD panel the bottom quarter.
  double low = prices->YValues[0], high = low, swing = 0;
  for (std::int64_t i = 0; i < bands->Len(); ++i) {
    auto [x, upper, lower] = bands->GetBoundedValue(i);
    low = std::min({low, lower, prices->YValues[static_cast<std::size_t>(i)]});
    high = std::max({high, upper, prices->YValues[static_cast<std::size_t>(i)]});
    swing = std::max(
        {swing, std::fabs(macd->GetValue(i).second), std::fabs(macdLine->GetValue(i).second)});
  }
  double span = high - low;
  chart::Ticks priceTicks{{low - 0.55 * span, ""}, {high + 0.05 * span, ""}};
  for (double v = std::ceil(low / 20) * 20; v <= high; v += 20) {
    priceTicks.push_back({v, chart::platform::FormatFixed(v, 0)});
  }
  double reach = 1.1 * swing;
  chart::Ticks macdTicks{{-reach, ""},
                         {-swing, chart::platform::FormatFixed(-swing, 1)},
                         {0, "0"},
                         {swing, chart::platform::FormatFixed(swing, 1)},
                         {-reach + 2 * reach / 0.25, ""}};

  chart::Style grid{.Show = true, .StrokeWidth = 1, .StrokeColor = chart::ColorLightGray};
  chart::Chart c;
  c.Title = "price and indicators";
  c.TitleStyle = chart::StyleShow();
  c.Height = 500;
  c.Background.Padding = {.Top = 50, .Left = 20};
  c.XAxis.Name = "trading day";
  c.XAxis.NameStyle = chart::StyleShow();
  c.XAxis.Style = chart::StyleShow();
  c.XAxis.ValueFormatter = [](const std::any& v) {
    return chart::FloatValueFormatterWithFormat(v, "%.0f");
  };
  c.YAxis.Name = "price";
  c.YAxis.NameStyle = chart::StyleShow();
  c.YAxis.Style = chart::StyleShow();
  c.YAxis.Ticks = priceTicks;
  c.YAxis.GridMajorStyle = grid;
  c.YAxisSecondary.Name = "macd";
  c.YAxisSecondary.NameStyle = chart::StyleShow();
  c.YAxisSecondary.Style = chart::StyleShow();
  c.YAxisSecondary.Zero.Style = grid;
  c.YAxisSecondary.Ticks = macdTicks;
  c.Series = {bands, prices, sma, ema, regression, histogram, macdLine, signal};
  c.Elements.push_back(chart::Legend(c));
  return c.Render(rp, w);
}

struct Drawing {
  const char* name;
  std::int64_t width;
  std::int64_t height;
  void (*draw)(Renderer&);
};

// A chart example renders itself through a renderer provider into a stream.
struct ChartExample {
  const char* name;
  std::expected<void, chart::Error> (*render)(const chart::RendererProvider&, std::ostream&);
};

struct Output {
  const char* extension;
  chart::RendererProvider provider;
};

const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings{
      {"shapes", 400, 300, Shapes},
      {"dashes", 400, 300, Dashes},
      {"arcs", 400, 300, Arcs},
      {"rotated_text", 400, 300, RotatedText},
      {"wrapped_text", 400, 300, WrappedText},
  };
  return drawings;
}

const std::vector<ChartExample>& Charts() {
  static const std::vector<ChartExample> charts{
      {"indicators", Indicators},
  };
  return charts;
}

const std::vector<Output>& Outputs() {
  static const std::vector<Output> outputs{
      {"svg", chart::SVG},
  };
  return outputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  std::filesystem::path directory = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    std::fprintf(stderr, "gallery: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const Output& output : Outputs()) {
    for (const Drawing& drawing : Drawings()) {
      std::filesystem::path file = directory / (std::string(drawing.name) + "." + output.extension);
      auto renderer = output.provider(drawing.width, drawing.height);
      if (!renderer) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), renderer.error().message().c_str());
        ++failures;
        continue;
      }
      drawing.draw(**renderer);
      std::ofstream out(file, std::ios::binary);
      if (auto saved = (*renderer)->Save(out); !saved) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), saved.error().message().c_str());
        ++failures;
        continue;
      }
      std::printf("wrote %s\n", file.c_str());
    }
    for (const ChartExample& example : Charts()) {
      std::filesystem::path file = directory / (std::string(example.name) + "." + output.extension);
      std::ofstream out(file, std::ios::binary);
      if (auto rendered = example.render(output.provider, out); !rendered) {
        std::fprintf(stderr, "gallery: %s: %s\n", file.c_str(), rendered.error().message().c_str());
        ++failures;
        continue;
      }
      std::printf("wrote %s\n", file.c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}
