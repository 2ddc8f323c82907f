// The SVG document writer behind the vector renderer: appends the root element, one element per
// painted path, text or circle, and the closing tag to a text buffer, and turns a Style into the
// semicolon-separated style attribute.
//
// Whatever the caller's strings hold, the document stays well-formed XML: text bodies and
// attribute values are escaped ("&amp;", "&lt;", "&gt;", and "&quot;" in attribute values), bytes
// that are not valid UTF-8 become U+FFFD, and characters XML 1.0 forbids (control characters
// other than tab, line feed and carriage return, U+FFFE and U+FFFF) are dropped. Integers are
// written as given (a negative document size as 0); decimals that are not finite (NaN,
// infinities) are written as 0, and so are negative stroke widths and font sizes, so every number
// in the document is a valid SVG number. A dash list that the raster side strokes solid (a
// negative or non-finite entry, or none above 0) is left out, and the path is solid here too. The
// family name also sits in a quoted CSS string, so its quotes and backslashes are CSS-escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/style.hpp"

namespace chart {

// Named as the writer is throughout the library's vector road; made by newCanvas.
class canvas {
  friend class vectorRenderer;

 public:
  // A writer appending to w, which must outlive it.
  explicit canvas(std::string& w) : w_(&w) {}

  // Resolution for font sizes in style attributes; 0 until the renderer sets it.
  double dpi = 0;
  // The text rotation in radians; absent means none.
  std::optional<double> textTheta;

  std::int64_t Width() const { return width_; }
  std::int64_t Height() const { return height_; }

  // Records the size and writes the root element with the SVG and XLink namespaces. A negative
  // width or height is written as 0.
  void Start(std::int64_t width, std::int64_t height);
  // <path [stroke-dasharray] d="d" style="..."/> followed by a backslash and an n.
  void Path(std::string_view d, const chart::Style& style);
  // <text x y style [transform]>body</text>; rotated about (x, y) when textTheta is set.
  void Text(std::int64_t x, std::int64_t y, std::string_view body, const chart::Style& style);
  // <circle cx cy r style/>.
  void Circle(std::int64_t x, std::int64_t y, std::int64_t r, const chart::Style& style);
  // </svg>.
  void End();

  // The stroke-dasharray attribute (stroke-dasharray="5.0, 2.0") of a dashed style; empty for a
  // solid one and for a list that cannot dash.
  std::string getStrokeDashArray(const chart::Style& style) const;
  // font-family:'Name',sans-serif, or font-family:sans-serif without a named font.
  std::string getFontFace(const chart::Style& style) const;
  // The style attribute's value: stroke width, stroke, fill, font size and font family, joined
  // by semicolons.
  std::string styleAsSVG(const chart::Style& style) const;

 private:
  // Path with its data written in place, unescaped (the vector renderer builds it from integers
  // and command letters only): the buffer holds kPathOpening at `at`, then the data. The
  // stroke-dasharray attribute, when the style has one, goes in between the opening's blanks.
  static constexpr std::string_view kPathOpening = "<path  d=\"";
  void finishPathInPlace(std::size_t at, const chart::Style& style);
  void appendPath(std::string_view d, bool escape, const chart::Style& style);
  static void appendStrokeDashArray(std::string& out, const chart::Style& style);
  void appendFontFace(std::string& out, const chart::Style& style) const;
  void appendStyle(std::string& out, const chart::Style& style) const;

  std::string* w_;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
};

inline canvas newCanvas(std::string& w) { return canvas(w); }

namespace svg {

// Appends text as XML character data: '&', '<' and '>' become references; invalid UTF-8 becomes
// U+FFFD and characters XML 1.0 forbids are dropped.
void AppendEscapedText(std::string& out, std::string_view text);
// As AppendEscapedText, for a double-quoted attribute value: '"' becomes "&quot;" too.
void AppendEscapedAttribute(std::string& out, std::string_view text);

}  // namespace svg
}  // namespace chart
