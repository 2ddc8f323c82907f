// A Renderer test double that records every call with its arguments as one line of text, so
// drawing code can be checked call by call ("MoveTo(1,2)", "SetStrokeWidth(1)", ...). Numbers
// print in their shortest form, colours as rgba(...), fonts by family name or "null".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/platform/format.hpp"
#include "chart/renderer.hpp"

namespace chart::fixtures {

class RecordingRenderer : public Renderer {
 public:
  // Entries stay in call order and are never cleared here, so a recorder used for two drawings
  // holds both.
  std::vector<std::string> calls;
  // What MeasureText answers: a box of this size per character, unless a callback is set.
  std::int64_t char_width = 10;
  std::int64_t char_height = 10;
  // When set, this replaces the size rule completely, for empty text too.
  std::function<Box(std::string_view)> measure;
  // Setting the field directly gives GetDPI an answer without adding a SetDPI entry to the log.
  double dpi = 0;

  void ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry, double start,
             double delta) override {
    Log("ArcTo", {I(cx), I(cy), F(rx), F(ry), F(start), F(delta)});
  }
  void Circle(double radius, std::int64_t x, std::int64_t y) override {
    Log("Circle", {F(radius), I(x), I(y)});
  }
  void ClearTextRotation() override { Log("ClearTextRotation", {}); }
  void Close() override { Log("Close", {}); }
  void Fill() override { Log("Fill", {}); }
  void FillStroke() override { Log("FillStroke", {}); }
  // Queries are logged as well, so an expected sequence has to include them.
  double GetDPI() override {
    Log("GetDPI", {});
    return dpi;
  }
  void LineTo(std::int64_t x, std::int64_t y) override { Log("LineTo", {I(x), I(y)}); }
  Box MeasureText(std::string_view body) override {
    Log("MeasureText", {std::string(body)});
    if (measure) return measure(body);
    // The width counts bytes, not characters: with the default sizes "abc" measures 30 by 10, and
    // a two-byte UTF-8 letter is 20 wide. Empty text has no height either.
    return Box{0, 0, static_cast<std::int64_t>(body.size()) * char_width,
               body.empty() ? 0 : char_height};
  }
  void MoveTo(std::int64_t x, std::int64_t y) override { Log("MoveTo", {I(x), I(y)}); }
  void QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) override {
    Log("QuadCurveTo", {I(cx), I(cy), I(x), I(y)});
  }
  // Reports success and leaves the stream untouched.
  std::expected<void, Error> Save(std::ostream&) override {
    Log("Save", {});
    return {};
  }
  void SetDPI(double d) override {
    dpi = d;
    Log("SetDPI", {F(d)});
  }
  void SetFillColor(Color c) override { Log("SetFillColor", {c.String()}); }
  void SetFont(FontPtr f) override { Log("SetFont", {f ? f->FamilyName() : "null"}); }
  void SetFontColor(Color c) override { Log("SetFontColor", {c.String()}); }
  void SetFontSize(double size) override { Log("SetFontSize", {F(size)}); }
  void SetStrokeColor(Color c) override { Log("SetStrokeColor", {c.String()}); }
  void SetStrokeDashArray(std::span<const double> dashes) override {
    std::string s = "[";
    // Spaces keep the list apart from the commas between arguments: {10, 5} gives "[10 5]" and an
    // empty list "[]".
    for (std::size_t i = 0; i < dashes.size(); ++i) s += (i ? " " : "") + F(dashes[i]);
    Log("SetStrokeDashArray", {s + "]"});
  }
  void SetStrokeWidth(double width) override { Log("SetStrokeWidth", {F(width)}); }
  void SetTextRotation(double radians) override { Log("SetTextRotation", {F(radians)}); }
  void Stroke() override { Log("Stroke", {}); }
  void Text(std::string_view body, std::int64_t x, std::int64_t y) override {
    Log("Text", {std::string(body), I(x), I(y)});
  }

 private:
  static std::string I(std::int64_t v) { return platform::FormatInt(v); }
  static std::string F(double v) { return platform::FormatShortest(v); }
  // Arguments are not escaped, so the text "a,b" at 1, 2 is logged as "Text(a,b,1,2)".
  void Log(const char* name, std::initializer_list<std::string> args) {
    std::string s = name;
    s += '(';
    bool first = true;
    for (const std::string& a : args) {
      if (!first) s += ',';
      s += a;
      first = false;
    }
    s += ')';
    calls.push_back(std::move(s));
  }
};

}  // namespace chart::fixtures
