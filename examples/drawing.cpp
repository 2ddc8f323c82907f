// The drawing engine on its own: shapes, dashes, arcs, rotated and wrapped text drawn straight on
// a chart::Renderer of 400 x 300 pixels, each saved as SVG and PNG.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "chart/all.hpp"

namespace {

using chart::Renderer;
constexpr double kPi = std::numbers::pi;

// The static's lambda runs once, on the first call, so later calls return the same font pointer. A
// failed load is kept as a null pointer and is not tried again.
chart::FontPtr Font() {
  static chart::FontPtr font = [] {
    auto f = chart::GetDefaultFont();
    return f ? *f : nullptr;
  }();
  return font;
}

// Paints the whole canvas, so it has to run before anything else is drawn. It also leaves its own
// stroke and fill on the renderer, which is why each shape afterwards writes a style before it
// draws.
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

// Draws text that starts at x and stands above y, not below it. The style is written to the
// renderer and stays there, so a caller that still needs another text style must write it again
// after this call.
void Label(Renderer& r, const std::string& text, std::int64_t x, std::int64_t y, double size = 10) {
  chart::Style{.FontSize = size, .FontColor = chart::DefaultTextColor, .Font = Font()}
      .WriteToRenderer(r);
  r.Text(text, x, y);
}

void Shapes(Renderer& r) {
  // DPI scales text, so it is set before the first label is drawn.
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
  // This style has only a fill colour and the path ends in Fill, so the square gets no outline.
  r.MoveTo(220, 60);
  r.LineTo(300, 60);
  r.LineTo(300, 140);
  r.LineTo(220, 140);
  r.Close();
  r.Fill();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::GetDefaultColor(2)}.WriteToRenderer(r);
  r.MoveTo(220, 250);
  // The middle point only pulls the curve and is not on it. Halfway along, y is 250/4 + 130/2 +
  // 250/4 = 190, so the top of the arch lies 60 pixels above its ends.
  r.QuadCurveTo(300, 130, 380, 250);
  r.Stroke();
  // Circles of growing radius.
  for (int i = 0; i < 4; ++i) {
    chart::Style{.StrokeWidth = 1,
                 .StrokeColor = chart::ColorBlack,
                 .FillColor = chart::GetDefaultColor(i + 3).WithAlpha(160)}
        .WriteToRenderer(r);
    // The radii are 5, 8, 11 and 14, and the centres run from (325, 30) to (379, 114). The last
    // circle reaches x = 393, still inside the 400 pixel canvas.
    r.Circle(5.0 + 3 * i, 325 + 18 * i, 30 + 28 * i);
  }
  Label(r, "shapes", 10, 20, 12);
}

void Dashes(Renderer& r) {
  r.SetDPI(92);
  Background(r, 400, 300);
  // Each list alternates drawn and blank lengths along the line. The empty list means no dashes.
  const std::vector<std::vector<double>> patterns{{},     {5, 5},        {10, 4},
                                                  {2, 6}, {12, 3, 3, 3}, {20, 10, 1, 10}};
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    // The six rows stand at y = 50 to 250 and their widths grow from 1 to 6. A seventh pattern
    // would land at 290, almost on the bottom edge.
    auto y = static_cast<std::int64_t>(50 + 40 * i);
    chart::Style{.StrokeWidth = 1.0 + static_cast<double>(i),
                 .StrokeColor = chart::GetDefaultColor(static_cast<std::int64_t>(i)),
                 .StrokeDashArray = patterns[i]}
        .WriteToRenderer(r);
    r.MoveTo(120, y);
    r.LineTo(380, y);
    r.Stroke();
    std::string name = "solid";
    // Clearing the default first lets the loop see an empty name and leave out the leading space,
    // so {12, 3, 3, 3} becomes "12 3 3 3". The cast drops fractions, which is harmless while the
    // patterns hold whole numbers.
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
  // Running start angle of the next slice. The shares are fractions of a turn that add up to 1, so
  // the first covers 144 degrees and the last ends where the first began.
  double start = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    double delta = chart::Math::PercentToRadians(shares[i]);
    chart::Style{.StrokeWidth = 2,
                 .StrokeColor = chart::ColorWhite,
                 .FillColor = chart::GetAlternateColor(static_cast<std::int64_t>(i))}
        .WriteToRenderer(r);
    // Starting at the centre makes the arc join it with a straight edge, and Close draws the
    // second edge back. Without this move the slice would be cut off along its chord.
    r.MoveTo(110, 160);
    r.ArcTo(110, 160, 90, 90, start, delta);
    r.Close();
    r.FillStroke();
    start += delta;
  }
  // A whole turn, an ellipse and an arc drawn counter-clockwise.
  chart::Style{.StrokeWidth = 3, .StrokeColor = chart::ColorBlue}.WriteToRenderer(r);
  // No move to the centre here, so the outline is the circle alone without a spoke.
  r.ArcTo(300, 90, 50, 50, 0, 2 * kPi);
  r.Stroke();
  chart::Style{.StrokeWidth = 2, .StrokeColor = chart::ColorRed, .FillColor = chart::ColorLightGray}
      .WriteToRenderer(r);
  r.ArcTo(300, 220, 80, 40, 0, 2 * kPi);
  r.FillStroke();
  chart::Style{.StrokeWidth = 4, .StrokeColor = chart::GetDefaultColor(1)}.WriteToRenderer(r);
  // The sweep is three quarters of a turn, which leaves the lower right quarter open.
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
    // y grows downwards, so increasing angles go clockwise. At 45 degrees both offsets are 17.68,
    // rounded to 18, which gives (218, 168); truncating would pull the point towards the centre.
    std::int64_t x = 200 + std::lround(25 * std::cos(theta));
    std::int64_t y = 150 + std::lround(25 * std::sin(theta));
    // The text turns by the same angle that placed it, so the labels spread out like spokes.
    r.SetTextRotation(theta);
    r.Text("turned " + std::to_string(degrees), x, y);
  }
  // The rotation stays on the renderer until it is cleared, and would otherwise affect the labels
  // below.
  r.ClearTextRotation();
  // The measured box of a label, outlined under it.
  const std::string label = "Ljp measured: <&> \"quoted\"";
  // Measured with the 12 point style written at the top of the function, which is still current.
  // The label below must be drawn at the same size, or the outline won't fit it.
  chart::Box box = r.MeasureText(label);
  chart::Style{.StrokeWidth = 1, .StrokeColor = chart::ColorRed}.WriteToRenderer(r);
  // The box grows upwards from y = 280, the same y the label is drawn at.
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
    // The columns cover x = 10 to 190 and 210 to 390, with a gap of 20 between them.
    const std::int64_t width = 180;
    chart::Style style{.FontSize = 11,
                       .FontColor = chart::DefaultTextColor,
                       .Font = Font(),
                       .TextWrap = column.wrap};
    // Wrapping and measuring take the style as an argument, so the block's height is known before
    // any line is drawn.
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
    // The outline has just written its own style. The text style must be current before the loop,
    // because MeasureText and Text take no style argument.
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

// Pairs a drawing function with the stem of its output file's name.
struct Drawing {
  const char* name;
  void (*draw)(Renderer&);
};

}  // namespace

int main() {
  const Drawing drawings[] = {{"shapes", Shapes},
                              {"dashes", Dashes},
                              {"arcs", Arcs},
                              {"rotated_text", RotatedText},
                              {"wrapped_text", WrappedText}};
  const std::pair<std::string, chart::RendererProvider> outputs[] = {{".svg", chart::SVG},
                                                                     {".png", chart::PNG}};
  for (const auto& [extension, provider] : outputs) {
    for (const Drawing& drawing : drawings) {
      // Each drawing gets a new renderer for each format, so no style, path or rotation carries
      // over.
      auto renderer = provider(400, 300);
      if (!renderer) {
        std::fprintf(stderr, "%s: %s\n", drawing.name, renderer.error().message().c_str());
        return 1;
      }
      // The first star unwraps the result, which was checked above, and the second follows the
      // pointer it holds.
      drawing.draw(**renderer);
      std::ofstream out(drawing.name + extension, std::ios::binary);
      // Writes the finished drawing to the stream. The first failure ends the program, and files
      // saved before it remain.
      if (auto saved = (*renderer)->Save(out); !saved) {
        std::fprintf(stderr, "%s: %s\n", drawing.name, saved.error().message().c_str());
        return 1;
      }
    }
  }
}
