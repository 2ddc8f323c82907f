// The look of anything the library draws. Callers fill in the fields they care about; a zero
// field means unset. A caller's style inherits from the chart's default for that part
// (InheritFrom: set fields win) and is then pushed into the renderer (WriteToRenderer), where
// unset fields fall back to the getters' package defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/paint.hpp"

namespace chart {

class Renderer;

enum TextHorizontalAlign : std::int64_t {
  TextHorizontalAlignUnset = 0,
  TextHorizontalAlignLeft = 1,
  TextHorizontalAlignCenter = 2,
  TextHorizontalAlignRight = 3,
};

enum TextVerticalAlign : std::int64_t {
  TextVerticalAlignUnset = 0,
  TextVerticalAlignBottom = 1,
  TextVerticalAlignBottomAlternate = 2,
  TextVerticalAlignMiddle = 3,
  TextVerticalAlignMiddleAlternate = 4,
  TextVerticalAlignTop = 5,
};

enum TextWrap : std::int64_t {
  TextWrapUnset = 0,
  TextWrapNone = 1,
  TextWrapWord = 2,
  TextWrapRune = 3,
};

struct CHART_EXPORT Style {
  bool Show{};
  chart::Box Padding{};
  double StrokeWidth{};
  chart::Color StrokeColor{};
  std::vector<double> StrokeDashArray{};
  chart::Color FillColor{};
  double FontSize{};  // points
  chart::Color FontColor{};
  FontPtr Font{};
  chart::TextHorizontalAlign TextHorizontalAlign{};
  chart::TextVerticalAlign TextVerticalAlign{};
  chart::TextWrap TextWrap{};
  std::int64_t TextLineSpacing{};
  double TextRotationDegrees{};

  // True when no colour, stroke width, font size or font is set (Show, Padding, dashes and the
  // text layout fields are not looked at).
  bool IsZero() const;
  // The text form, for diagnostics: "{}" for a zero style, else a JSON-like list of fields.
  std::string String() const;

  // Each getter gives the field when set; else the default when one is given (even an unset
  // default); else the package fall-back.
  chart::Color GetStrokeColor() const {
    return StrokeColor.IsZero() ? drawing::ColorTransparent : StrokeColor;
  }
  chart::Color GetStrokeColor(chart::Color d) const {
    return StrokeColor.IsZero() ? d : StrokeColor;
  }
  chart::Color GetFillColor() const {
    return FillColor.IsZero() ? drawing::ColorTransparent : FillColor;
  }
  chart::Color GetFillColor(chart::Color d) const { return FillColor.IsZero() ? d : FillColor; }
  double GetStrokeWidth() const { return StrokeWidth != 0 ? StrokeWidth : 1.0; }
  double GetStrokeWidth(double d) const { return StrokeWidth != 0 ? StrokeWidth : d; }
  std::vector<double> GetStrokeDashArray() const { return StrokeDashArray; }
  std::vector<double> GetStrokeDashArray(const std::vector<double>& d) const {
    return StrokeDashArray.empty() ? d : StrokeDashArray;
  }
  double GetFontSize() const { return FontSize != 0 ? FontSize : 10.0; }
  double GetFontSize(double d) const { return FontSize != 0 ? FontSize : d; }
  chart::Color GetFontColor() const {
    return FontColor.IsZero() ? drawing::ColorTransparent : FontColor;
  }
  chart::Color GetFontColor(chart::Color d) const { return FontColor.IsZero() ? d : FontColor; }
  FontPtr GetFont() const { return Font; }
  FontPtr GetFont(const FontPtr& d) const { return Font ? Font : d; }
  chart::Box GetPadding() const { return Padding; }
  chart::Box GetPadding(const chart::Box& d) const { return Padding.IsZero() ? d : Padding; }
  chart::TextHorizontalAlign GetTextHorizontalAlign() const { return TextHorizontalAlign; }
  chart::TextHorizontalAlign GetTextHorizontalAlign(chart::TextHorizontalAlign d) const {
    return TextHorizontalAlign != 0 ? TextHorizontalAlign : d;
  }
  chart::TextVerticalAlign GetTextVerticalAlign() const { return TextVerticalAlign; }
  chart::TextVerticalAlign GetTextVerticalAlign(chart::TextVerticalAlign d) const {
    return TextVerticalAlign != 0 ? TextVerticalAlign : d;
  }
  chart::TextWrap GetTextWrap() const { return TextWrap; }
  chart::TextWrap GetTextWrap(chart::TextWrap d) const { return TextWrap != 0 ? TextWrap : d; }
  std::int64_t GetTextLineSpacing() const { return TextLineSpacing != 0 ? TextLineSpacing : 5; }
  std::int64_t GetTextLineSpacing(std::int64_t d) const {
    return TextLineSpacing != 0 ? TextLineSpacing : d;
  }
  double GetTextRotationDegrees() const { return TextRotationDegrees; }
  double GetTextRotationDegrees(double d) const {
    return TextRotationDegrees != 0 ? TextRotationDegrees : d;
  }

  // A new style: each field this style sets, else the defaults' value (set or not). Show is never
  // carried over: the result's Show is false.
  Style InheritFrom(const Style& defaults) const;

  // Pushes every setting into r: stroke colour, width, dashes, fill colour, font, font colour,
  // font size, then clears the text rotation and sets it again when one is given.
  void WriteToRenderer(Renderer& r) const;
  // Pushes the font, font colour and font size only.
  void WriteTextOptionsToRenderer(Renderer& r) const;

  // New styles holding only one kind of field, copied raw; everything else is zero.
  Style GetStrokeOptions() const;
  Style GetFillOptions() const;
  Style GetFillAndStrokeOptions() const;
  Style GetTextOptions() const;
};

// A style whose only set field is Show.
inline Style StyleShow() { return Style{.Show = true}; }

}  // namespace chart
