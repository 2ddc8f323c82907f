// The drawing surface every chart, series, axis and element draws through, and the provider type
// that makes one for a render call. Callers may derive their own back ends from Renderer.
//
// Style setters only record a pending value that stays in force for later drawing calls; path
// calls collect geometry; Stroke, Fill and FillStroke paint the current path and empty it; Circle
// paints at once. Coordinates are integer pixels (origin top left, y down), angles radians
// (0 along +x, clockwise on the screen), font sizes points.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "chart/box.hpp"
#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/paint.hpp"
#include "chart/platform/font.hpp"

namespace chart {

class CHART_EXPORT Renderer {
 public:
  virtual ~Renderer() = default;

  // Adds an elliptic arc about (cx, cy) from startAngle through delta, joined to the current point
  // by a line when the path is not empty.
  virtual void ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry, double startAngle,
                     double delta) = 0;
  // Paints a circle centred on (x, y), filled and stroked with the pending style.
  virtual void Circle(double radius, std::int64_t x, std::int64_t y) = 0;
  virtual void ClearTextRotation() = 0;
  virtual void Close() = 0;
  virtual void Fill() = 0;
  virtual void FillStroke() = 0;
  virtual double GetDPI() = 0;
  virtual void LineTo(std::int64_t x, std::int64_t y) = 0;
  // The size of body as Text draws it: Top 0, Left 0, Right the width, Bottom the height; the
  // bounds of the rotated box when a text rotation is set; the zero box without a font.
  virtual Box MeasureText(std::string_view body) = 0;
  virtual void MoveTo(std::int64_t x, std::int64_t y) = 0;
  virtual void QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) = 0;
  // Writes the finished drawing; the stream's or encoder's error on failure.
  virtual std::expected<void, Error> Save(std::ostream& w) = 0;
  virtual void SetDPI(double dpi) = 0;
  virtual void SetFillColor(Color c) = 0;
  virtual void SetFont(FontPtr f) = 0;
  virtual void SetFontColor(Color c) = 0;
  virtual void SetFontSize(double size) = 0;
  virtual void SetStrokeColor(Color c) = 0;
  // Dash and gap lengths in pixels, alternating, starting with a dash; empty for solid lines.
  virtual void SetStrokeDashArray(std::span<const double> dashArray) = 0;
  virtual void SetStrokeWidth(double width) = 0;
  virtual void SetTextRotation(double radians) = 0;
  virtual void Stroke() = 0;
  // Draws body with its first baseline origin at (x, y), turned about that point by the text
  // rotation when one is set.
  virtual void Text(std::string_view body, std::int64_t x, std::int64_t y) = 0;
};

// Makes one renderer of width x height pixels for one render call.
using RendererProvider = std::function<std::expected<std::unique_ptr<Renderer>, Error>(
    std::int64_t width, std::int64_t height)>;

}  // namespace chart
