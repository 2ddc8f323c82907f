/*
 * Draws paths and text into an in-memory RGBA image and encodes that image as PNG on Save. Path
 * calls go straight to the drawing context gc with their coordinates widened to double, while
 * colours, stroke width, dashes and font are copied from s to gc only just before painting. Text
 * rotation is held apart in rotateRadians and becomes a matrix only while a text is drawn.
 */
#include "chart/internal/raster_renderer.hpp"

#include <cmath>
#include <numbers>

#include "chart/drawing/stroker.hpp"
#include "chart/internal/vector_renderer.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/png.hpp"
#include "chart/platform/raster.hpp"

namespace chart {

void ReleaseThreadBuffers() {
  platform::Rasterizer::ReleaseThreadBuffers();
  drawing::LineStroker::ReleaseThreadBuffers();
  platform::ReleasePngThreadBuffers();
  ReleaseVectorThreadBuffers();
}

std::expected<std::unique_ptr<Renderer>, Error> PNG(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > kMaxImageSize || height > kMaxImageSize) {
    return std::unexpected(Error(kInvalidImageSizeError));
  }
  // The size is tested as 64-bit values first, because the constructor takes int and the casts
  // would otherwise lose high bits.
  auto image =
      std::make_unique<platform::RgbaImage>(static_cast<int>(width), static_cast<int>(height));
  auto context = drawing::NewRasterGraphicContext(image.get());
  if (!context) return std::unexpected(context.error());
  // The context keeps drawing into the raw pointer it was given; moving the unique_ptr changes the
  // owner, not the address of the image.
  return std::unique_ptr<Renderer>(new rasterRenderer(std::move(image), std::move(*context)));
}

double rasterRenderer::GetDPI() { return gc->GetDPI(); }

void rasterRenderer::SetDPI(double dpi) { gc->SetDPI(dpi); }

void rasterRenderer::ClearTextRotation() {
  gc->SetMatrixTransform(drawing::NewIdentityMatrix());
  rotateRadians.reset();
}

void rasterRenderer::MoveTo(std::int64_t x, std::int64_t y) {
  gc->MoveTo(static_cast<double>(x), static_cast<double>(y));
}

void rasterRenderer::LineTo(std::int64_t x, std::int64_t y) {
  gc->LineTo(static_cast<double>(x), static_cast<double>(y));
}

void rasterRenderer::QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) {
  gc->QuadCurveTo(static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(x),
                  static_cast<double>(y));
}

void rasterRenderer::ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry,
                           double startAngle, double delta) {
  gc->ArcTo(static_cast<double>(cx), static_cast<double>(cy), rx, ry, startAngle, delta);
}

void rasterRenderer::Close() { gc->Close(); }

void rasterRenderer::applyStroke() {
  gc->SetStrokeColor(s.StrokeColor);
  gc->SetLineWidth(s.StrokeWidth);
  gc->SetLineDash(s.StrokeDashArray, 0);
}

void rasterRenderer::applyText() {
  gc->SetFont(s.Font);
  gc->SetFontSize(s.FontSize);
  gc->SetFillColor(s.FontColor);
}

void rasterRenderer::Stroke() {
  applyStroke();
  gc->Stroke();
}

void rasterRenderer::Fill() {
  // Text leaves the font colour as the context's fill colour, so the fill colour is set again
  // before each fill.
  gc->SetFillColor(s.FillColor);
  gc->Fill();
}

void rasterRenderer::FillStroke() {
  gc->SetFillColor(s.FillColor);
  applyStroke();
  gc->FillStroke();
}

void rasterRenderer::Circle(double radius, std::int64_t x, std::int64_t y) {
  double cx = static_cast<double>(x);
  double cy = static_cast<double>(y);
  // The path starts at angle 0 of the circle, the point where the arc begins, so no extra line
  // leads into it.
  gc->MoveTo(cx + radius, cy);
  gc->ArcTo(cx, cy, radius, radius, 0, 2 * std::numbers::pi);
  gc->Close();
  FillStroke();
}

void rasterRenderer::Text(std::string_view body, std::int64_t x, std::int64_t y) {
  double dx = static_cast<double>(x);
  double dy = static_cast<double>(y);
  std::optional<drawing::Matrix> saved;
  if (rotateRadians) {
    saved = gc->GetMatrixTransform();
    // The origin moves to the anchor before the turn, so the text turns about (x, y) and not about
    // the image corner; it is then drawn at 0, 0.
    gc->Translate(dx, dy);
    gc->Rotate(*rotateRadians);
    dx = dy = 0;
  }
  applyText();
  // Without a font no glyph enters the path and nothing is painted.
  (void)gc->CreateStringPath(body, dx, dy);
  gc->Fill();
  // Without this the next rotated text would add its turn to this one, and later paths would be
  // turned too.
  if (saved) gc->SetMatrixTransform(*saved);
}

Box rasterRenderer::MeasureText(std::string_view body) {
  applyText();
  auto bounds = gc->GetStringBounds(body);
  if (!bounds) return Box{};
  double left = bounds->Left, top = bounds->Top, right = bounds->Right, bottom = bounds->Bottom;
  // Text without outline points leaves the bounds empty (left beyond right).
  if (!(left <= right) || !(top <= bottom) || !std::isfinite(left) || !std::isfinite(top)) {
    return Box{};
  }
  // The far edge grows by the distance of the near edge from 0, whichever its sign: left -2 and
  // right 10 give width 12, and so do left 2 and right 10. Each first branch sets the edge to 0,
  // so the second cannot run after it.
  if (left < 0) {
    right -= left;
    left = 0;
  }
  if (top < 0) {
    bottom -= top;
    top = 0;
  }
  if (left > 0) {
    right += left;
    left = 0;
  }
  if (top > 0) {
    bottom += top;
    top = 0;
  }
  Box box{0, 0, platform::CeilToPixel(right), platform::CeilToPixel(bottom)};
  // The box is measured unrotated, since Text applies the matrix only while drawing; the turn is
  // added here.
  if (rotateRadians) return box.BoundedRotate(*rotateRadians);
  return box;
}

std::expected<void, Error> rasterRenderer::Save(std::ostream& w) {
  // The whole image is encoded before the first write, so a failed encoding leaves the stream
  // untouched.
  auto bytes = platform::EncodePng(*i);
  if (!bytes) return std::unexpected(bytes.error());
  return platform::WriteBytes(w, *bytes);
}

}  // namespace chart
