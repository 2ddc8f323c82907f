/*
 * Merges a style with defaults, prints it as text and hands it to a renderer. InheritFrom resolves
 * each field through its getter, with the matching field of the defaults as fallback. The
 * Get...Options methods cut a style down to the fields for one purpose and leave the others at
 * their initial values.
 */
#include "chart/style.hpp"

#include <cmath>

#include "chart/math.hpp"
#include "chart/platform/font.hpp"
#include "chart/platform/format.hpp"
#include "chart/renderer.hpp"

namespace chart {

// Padding, dashes, alignment and rotation are not looked at, so a style that sets only those
// counts as zero and String prints it as {}.
bool Style::IsZero() const {
  return StrokeColor.IsZero() && FillColor.IsZero() && FontColor.IsZero() && StrokeWidth == 0 &&
         FontSize == 0 && !Font;
}

std::string Style::String() const {
  if (IsZero()) return "{}";
  std::string s = "{";
  auto key = [&s](const char* name) {
    // A size above 1 means that something follows the opening brace, so the first key gets no
    // comma.
    if (s.size() > 1) s += ", ";
    s += '"';
    s += name;
    s += "\": ";
  };
  auto color = [&s](const chart::Color& c) { s += c.IsZero() ? "null" : c.String(); };

  key("show");
  s += Show ? "true" : "false";
  key("padding");
  s += Padding.IsZero() ? "null" : Padding.String();
  key("stroke_width");
  // Zero passes and prints as 0.00, unlike a zero font size, which prints as null.
  if (StrokeWidth >= 0) {
    platform::AppendFixed(s, StrokeWidth, 2);
  } else {
    s += "null";  // negative or NaN
  }
  key("stroke_color");
  color(StrokeColor);
  key("stroke_dash_array");
  if (StrokeDashArray.empty()) {
    s += "null";
  } else {
    s += '[';
    // Dashes of 5 and 2.5 print as [5.00, 2.50].
    for (std::size_t i = 0; i < StrokeDashArray.size(); ++i) {
      if (i > 0) s += ", ";
      platform::AppendFixed(s, StrokeDashArray[i], 2);
    }
    s += ']';
  }
  key("fill_color");
  color(FillColor);
  key("font_size");
  if (FontSize == 0) {
    s += "null";
  } else {
    s += '"';
    platform::AppendFixed(s, FontSize, 2);
    s += "pt\"";
  }
  key("font_color");
  color(FontColor);
  key("font");
  if (!Font) {
    s += "null";
  } else {
    s += '"';
    s += Font->FamilyName();
    s += '"';
  }
  s += '}';
  return s;
}

Style Style::InheritFrom(const Style& defaults) const {
  // Show is not carried over: the result keeps the value a new Style has.
  Style r;
  r.StrokeColor = GetStrokeColor(defaults.StrokeColor);
  r.StrokeWidth = GetStrokeWidth(defaults.StrokeWidth);
  r.StrokeDashArray = GetStrokeDashArray(defaults.StrokeDashArray);
  r.FillColor = GetFillColor(defaults.FillColor);
  r.FontColor = GetFontColor(defaults.FontColor);
  r.FontSize = GetFontSize(defaults.FontSize);
  r.Font = GetFont(defaults.Font);
  r.Padding = GetPadding(defaults.Padding);
  r.TextHorizontalAlign = GetTextHorizontalAlign(defaults.TextHorizontalAlign);
  r.TextVerticalAlign = GetTextVerticalAlign(defaults.TextVerticalAlign);
  r.TextWrap = GetTextWrap(defaults.TextWrap);
  r.TextLineSpacing = GetTextLineSpacing(defaults.TextLineSpacing);
  r.TextRotationDegrees = GetTextRotationDegrees(defaults.TextRotationDegrees);
  return r;
}

void Style::WriteToRenderer(Renderer& r) const {
  r.SetStrokeColor(GetStrokeColor());
  r.SetStrokeWidth(GetStrokeWidth());
  // The dash array is handed over as it stands, while the other values go through their getters.
  r.SetStrokeDashArray(StrokeDashArray);
  r.SetFillColor(GetFillColor());
  r.SetFont(GetFont());
  r.SetFontColor(GetFontColor());
  r.SetFontSize(GetFontSize());
  // The rotation is cleared first because a zero angle sets none; the turn of an earlier style
  // would otherwise remain.
  r.ClearTextRotation();
  if (double degrees = GetTextRotationDegrees(); degrees != 0) {
    // The field holds degrees and the renderer takes radians: 90 becomes about 1.57.
    r.SetTextRotation(Math::DegreesToRadians(degrees));
  }
}

// Writes font, font colour and size only; the renderer keeps its stroke, fill and rotation, so a
// rotation set earlier still applies.
void Style::WriteTextOptionsToRenderer(Renderer& r) const {
  r.SetFont(GetFont());
  r.SetFontColor(GetFontColor());
  r.SetFontSize(GetFontSize());
}

Style Style::GetStrokeOptions() const {
  return Style{
      .StrokeWidth = StrokeWidth, .StrokeColor = StrokeColor, .StrokeDashArray = StrokeDashArray};
}

Style Style::GetFillOptions() const { return Style{.FillColor = FillColor}; }

Style Style::GetFillAndStrokeOptions() const {
  return Style{.StrokeWidth = StrokeWidth,
               .StrokeColor = StrokeColor,
               .StrokeDashArray = StrokeDashArray,
               .FillColor = FillColor};
}

// Padding, stroke and fill are left out, so they cannot reach a style that is built from this one.
Style Style::GetTextOptions() const {
  return Style{.FontSize = FontSize,
               .FontColor = FontColor,
               .Font = Font,
               .TextHorizontalAlign = TextHorizontalAlign,
               .TextVerticalAlign = TextVerticalAlign,
               .TextWrap = TextWrap,
               .TextLineSpacing = TextLineSpacing,
               .TextRotationDegrees = TextRotationDegrees};
}

}  // namespace chart
