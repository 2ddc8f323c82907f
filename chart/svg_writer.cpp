/*
 * Writes a chart as SVG markup by appending to the single string that w_ points to, with no
 * document tree in between. Start must come first and End last, since they open and close the root
 * element, and the shapes and text drawn between them appear in call order, later ones painted
 * over earlier ones. Each drawing call turns its Style into inline CSS through one shared helper.
 * Path data, text bodies and font names pass through the XML escaper on the way in.
 */
#include "chart/svg_writer.hpp"

#include <algorithm>
#include <cmath>

#include "chart/drawing/units.hpp"
#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart {
namespace svg {
namespace {

// SVG has no number syntax for NaN or infinity, so such a value is written as 0 and the rest of
// the document stays readable.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Copies runs of bytes that need no change in one append; only the bytes that are replaced or
// dropped break a run.
template <bool kAttribute>
void AppendEscaped(std::string& out, std::string_view s) {
  // Bytes from run up to i are accepted but not yet copied. For "a<b" the '<' flushes "a", appends
  // its reference and moves run to 2; the final flush then copies "b".
  std::size_t run = 0;
  std::size_t i = 0;
  auto flush = [&](std::size_t end) { out.append(s.data() + run, end - run); };
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x80) {
      const char* reference = nullptr;
      switch (b) {
        case '&':
          reference = "&amp;";
          break;
        case '<':
          reference = "&lt;";
          break;
        case '>':
          reference = "&gt;";
          break;
        case '"':
          // Attribute values here are delimited by double quotes, so a bare one would end the
          // value early. In element text it is harmless and stays as it is.
          if (kAttribute) reference = "&quot;";
          break;
        default:
          break;
      }
      ++i;
      if (reference != nullptr) {
        flush(i - 1);
        out += reference;
        run = i;
      }
      continue;
    }
    if (b < 0x20) {
      ++i;
      if (b != '\t' && b != '\n' && b != '\r') {
        flush(i - 1);  // a control character XML cannot hold: dropped
        run = i;
      }
      continue;
    }
    // DecodeRune moves i past the sequence it reads. A replacement character that took one byte
    // marks malformed input, whereas a genuine U+FFFD takes three bytes in UTF-8 and is copied
    // like other text.
    std::size_t start = i;
    char32_t c = platform::DecodeRune(s, i);
    bool invalid = c == platform::kReplacementChar && i - start == 1;
    // U+FFFE and U+FFFF can be encoded in UTF-8 but are not legal XML characters, so they are
    // dropped, while a malformed byte leaves a visible replacement character.
    if (!invalid && c != 0xFFFE && c != 0xFFFF) continue;
    flush(start);
    if (invalid) platform::AppendUtf8(out, platform::kReplacementChar);
    run = i;
  }
  // Copies the tail, which is the whole input when nothing was replaced.
  flush(s.size());
}

}  // namespace

void AppendEscapedText(std::string& out, std::string_view text) { AppendEscaped<false>(out, text); }

void AppendEscapedAttribute(std::string& out, std::string_view text) {
  AppendEscaped<true>(out, text);
}

}  // namespace svg

void canvas::Start(std::int64_t width, std::int64_t height) {
  // A negative size is an error in SVG, so it becomes 0.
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

void canvas::Path(std::string_view d, const chart::Style& style) {
  std::string& w = *w_;
  w += "<path ";
  // The dash pattern is an attribute of its own, so it must stay outside the style value; a solid
  // line adds nothing here.
  appendStrokeDashArray(w, style);
  w += " d=\"";
  svg::AppendEscapedAttribute(w, d);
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
  // The angle is held in radians but SVG rotates in degrees. Passing x and y as the centre turns
  // the text about its own anchor; without them it would swing around the image origin. A quarter
  // turn at 10,20 rotates by 90 degrees about 10,20.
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
  // An empty pattern writes no attribute at all, while {4, 4} gives the list 4.0, 4.0.
  if (style.StrokeDashArray.empty()) return;
  out += "stroke-dasharray=\"";
  for (std::size_t i = 0; i < style.StrokeDashArray.size(); ++i) {
    if (i > 0) out += ", ";
    platform::AppendFixed(out, svg::FiniteOrZero(style.StrokeDashArray[i]), 1);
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
  // Working byte by byte is fine for UTF-8, because bytes of multi-byte characters never equal an
  // ASCII quote or backslash. A name such as A'B becomes A\'B, which the XML pass leaves
  // unchanged.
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
    platform::AppendInt(out, platform::TruncToPixel(svg::FiniteOrZero(style.StrokeWidth)));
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
    // SVG fills shapes with black by default, so the absence of a fill has to be spelled out.
    out += "fill:none";
  } else {
    out += "fill:";
    out += style.FillColor.String();
  }
  out += ';';
  // A size of 0 leaves the property out, so the viewer's inherited size applies. The semicolon
  // that follows is then an empty declaration, which CSS allows.
  if (style.FontSize != 0) {
    out += "font-size:";
    platform::AppendFixed(out, svg::FiniteOrZero(drawing::PointsToPixels(dpi, style.FontSize)), 1);
    out += "px";
  }
  out += ';';
  appendFontFace(out, style);
}

}  // namespace chart
