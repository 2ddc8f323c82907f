// The raster renderer behind the PNG provider: draws into an RGBA image through the drawing
// engine's raster graphic context and saves the image as PNG. The setters fill a pending style,
// which is applied to the graphic context at each painting call.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

#include "chart/drawing/raster_graphic_context.hpp"
#include "chart/platform/image.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"

namespace chart {

class rasterRenderer final : public Renderer {
 public:
  void ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry, double startAngle,
             double delta) override;
  void Circle(double radius, std::int64_t x, std::int64_t y) override;
  void ClearTextRotation() override;
  void Close() override;
  void Fill() override;
  void FillStroke() override;
  double GetDPI() override;
  void LineTo(std::int64_t x, std::int64_t y) override;
  // The bounds of the glyph outlines at the raster font scale (points x DPI / 64 pixels per em),
  // rounded up; the zero box without a font, for text without outline points (empty or blank)
  // and when a glyph cannot be loaded.
  Box MeasureText(std::string_view body) override;
  void MoveTo(std::int64_t x, std::int64_t y) override;
  void QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) override;
  // Encodes the image (RGB when every pixel is opaque, else RGBA) and writes it in one go; an
  // encoder failure writes nothing, a failing stream gives its error.
  std::expected<void, Error> Save(std::ostream& w) override;
  void SetDPI(double dpi) override;
  void SetFillColor(Color c) override { s.FillColor = c; }
  void SetFont(FontPtr f) override { s.Font = std::move(f); }
  void SetFontColor(Color c) override { s.FontColor = c; }
  void SetFontSize(double size) override { s.FontSize = size; }
  void SetStrokeColor(Color c) override { s.StrokeColor = c; }
  void SetStrokeDashArray(std::span<const double> dashArray) override {
    s.StrokeDashArray.assign(dashArray.begin(), dashArray.end());
  }
  void SetStrokeWidth(double width) override { s.StrokeWidth = width; }
  void SetTextRotation(double radians) override { rotateRadians = radians; }
  void Stroke() override;
  // Draws the glyph outlines filled in the font colour; nothing without a font.
  void Text(std::string_view body, std::int64_t x, std::int64_t y) override;

  // The image drawn so far: premultiplied RGBA.
  const platform::RgbaImage& Image() const { return *i; }

 private:
  friend std::expected<std::unique_ptr<Renderer>, Error> PNG(std::int64_t width,
                                                             std::int64_t height);
  rasterRenderer(std::unique_ptr<platform::RgbaImage> image,
                 std::unique_ptr<drawing::RasterGraphicContext> context)
      : i(std::move(image)), gc(std::move(context)) {}
  void applyStroke();
  void applyText();

  std::unique_ptr<platform::RgbaImage> i;
  std::unique_ptr<drawing::RasterGraphicContext> gc;
  std::optional<double> rotateRadians;
  chart::Style s;
};

}  // namespace chart
