#include "chart/internal/svg_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/drawing/dasher.hpp"
#include "chart/drawing/units.hpp"
#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart {
namespace svg {
namespace {

double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Widths and sizes: SVG holds a negative one an error, so it is written as 0 like a value that is
// not finite (and never as "-0").
double SizeOrZero(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// Bytes that are copied as they stand in text (bit 0) and in attribute values (bit 1): printable
// ASCII but the markup characters, tab, line feed and carriage return.
constexpr auto kPlainBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0x20; b < 0x80; ++b) table[b] = 3;
  table['&'] = table['<'] = table['>'] = 0;
  table['"'] = 1;
  table['\t'] = table['\n'] = table['\r'] = 3;
  return table;
}();

// Copies runs of plain bytes in one append; only the bytes that are replaced or dropped, and
// multi-byte characters, leave the fast loop.
template <bool kAttribute>
void AppendEscaped(std::string& out, std::string_view s) {
  constexpr std::uint8_t kMask = kAttribute ? 2 : 1;
  const std::size_t n = s.size();
  std::size_t run = 0;
  std::size_t i = 0;
  auto flush = [&](std::size_t end) { out.append(s.data() + run, end - run); };
  while (true) {
    while (i < n && (kPlainBytes[static_cast<unsigned char>(s[i])] & kMask) != 0) ++i;
    if (i >= n) break;
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      flush(i);
      switch (b) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        default:
          break;  // a control character XML cannot hold: dropped
      }
      run = ++i;
      continue;
    }
    std::size_t start = i;
    char32_t c = platform::DecodeRune(s, i);
    bool invalid = c == platform::kReplacementChar && i - start == 1;
    if (!invalid && c != 0xFFFE && c != 0xFFFF) continue;
    flush(start);
    if (invalid) platform::AppendUtf8(out, platform::kReplacementChar);
    run = i;
  }
  flush(n);
}

}  // namespace

void AppendEscapedText(std::string& out, std::string_view text) { AppendEscaped<false>(out, text); }

void AppendEscapedAttribute(std::string& out, std::string_view text) {
  AppendEscaped<true>(out, text);
}

}  // namespace svg

void canvas::Start(std::int64_t width, std::int64_t height) {
  width_ = std::max<std::int64_t>(width, 0);
  height_ = std::max<std::int64_t>(height, 0);
  std::string& w = *w_;
  w += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
       "width=\"";
  platform::AppendInt(w, width_);
  w += "\" height=\"";
  platform::AppendInt(w, height_);
  w += "\">\\n";
}

void canvas::Path(std::string_view d, const chart::Style& style) { appendPath(d, true, style); }

void canvas::finishPathInPlace(std::size_t at, const chart::Style& style) {
  std::string& w = *w_;
  if (!style.StrokeDashArray.empty()) {
    std::string dashes;
    appendStrokeDashArray(dashes, style);
    w.insert(at + 6, dashes);  // after "<path "
  }
  w += "\" style=\"";
  appendStyle(w, style);
  w += "\"/>\\n";
}

void canvas::appendPath(std::string_view d, bool escape, const chart::Style& style) {
  std::string& w = *w_;
  w += "<path ";
  appendStrokeDashArray(w, style);
  w += " d=\"";
  if (escape) {
    svg::AppendEscapedAttribute(w, d);
  } else {
    w += d;
  }
  w += "\" style=\"";
  appendStyle(w, style);
  w += "\"/>\\n";
}

void canvas::Text(std::int64_t x, std::int64_t y, std::string_view body,
                  const chart::Style& style) {
  std::string& w = *w_;
  w += "<text x=\"";
  platform::AppendInt(w, x);
  w += "\" y=\"";
  platform::AppendInt(w, y);
  w += "\" style=\"";
  appendStyle(w, style);
  w += '"';
  if (textTheta) {
    w += " transform=\"rotate(";
    platform::AppendFixed(w, svg::FiniteOrZero(Math::RadiansToDegrees(*textTheta)), 2);
    w += ',';
    platform::AppendInt(w, x);
    w += ',';
    platform::AppendInt(w, y);
    w += ")\"";
  }
  w += '>';
  svg::AppendEscapedText(w, body);
  w += "</text>";
}

void canvas::Circle(std::int64_t x, std::int64_t y, std::int64_t r, const chart::Style& style) {
  std::string& w = *w_;
  w += "<circle cx=\"";
  platform::AppendInt(w, x);
  w += "\" cy=\"";
  platform::AppendInt(w, y);
  w += "\" r=\"";
  platform::AppendInt(w, r);
  w += "\" style=\"";
  appendStyle(w, style);
  w += "\"/>";
}

void canvas::End() { *w_ += "</svg>"; }

std::string canvas::getStrokeDashArray(const chart::Style& style) const {
  std::string out;
  appendStrokeDashArray(out, style);
  return out;
}

std::string canvas::getFontFace(const chart::Style& style) const {
  std::string out;
  appendFontFace(out, style);
  return out;
}

std::string canvas::styleAsSVG(const chart::Style& style) const {
  std::string out;
  appendStyle(out, style);
  return out;
}

void canvas::appendStrokeDashArray(std::string& out, const chart::Style& style) {
  // A list the raster side cannot dash (a negative or non-finite entry, or no positive one)
  // strokes solid there, and so it does here.
  if (!drawing::IsValidDash(style.StrokeDashArray)) return;
  out += "stroke-dasharray=\"";
  for (std::size_t i = 0; i < style.StrokeDashArray.size(); ++i) {
    if (i > 0) out += ", ";
    platform::AppendFixed(out, style.StrokeDashArray[i], 1);
  }
  out += '"';
}

void canvas::appendFontFace(std::string& out, const chart::Style& style) const {
  out += "font-family:";
  FontPtr font = style.GetFont();
  if (font == nullptr || font->FamilyName().empty()) {
    out += "sans-serif";
    return;
  }
  out += '\'';
  // The name sits in a quoted CSS string inside an XML attribute: CSS escapes for the quote and
  // the backslash, then the XML escapes.
  std::string name;
  for (char c : font->FamilyName()) {
    if (c == '\'' || c == '\\') name += '\\';
    name += c;
  }
  svg::AppendEscapedAttribute(out, name);
  out += "',sans-serif";
}

void canvas::appendStyle(std::string& out, const chart::Style& style) const {
  out += "stroke-width:";
  if (style.StrokeWidth == 0) {
    out += '0';
  } else {
    platform::AppendInt(out, platform::TruncToPixel(svg::SizeOrZero(style.StrokeWidth)));
  }
  out += ';';
  if (style.StrokeColor.IsZero()) {
    out += "stroke:none";
  } else {
    out += "stroke:";
    out += style.StrokeColor.String();
  }
  out += ';';
  // Text is painted with its fill, so a font colour takes the fill's place.
  if (!style.FontColor.IsZero()) {
    out += "fill:";
    out += style.FontColor.String();
  } else if (style.FillColor.IsZero()) {
    out += "fill:none";
  } else {
    out += "fill:";
    out += style.FillColor.String();
  }
  out += ';';
  if (style.FontSize != 0) {
    out += "font-size:";
    platform::AppendFixed(out, svg::SizeOrZero(drawing::PointsToPixels(dpi, style.FontSize)), 1);
    out += "px";
  }
  out += ';';
  appendFontFace(out, style);
}

}  // namespace chart
