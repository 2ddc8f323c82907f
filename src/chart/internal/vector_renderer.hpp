// The vector renderer behind the SVG provider: drawing calls become SVG text in an in-memory
// buffer (path commands collect as path data, each painting call writes one path element, text
// and circles are written at once) and Save closes the document and writes it to the stream.
// Text is measured with the TrueType font of the pending style at the renderer's resolution.
//
// Bad numbers have a defined result: radii and angles that are not finite count as 0, and every
// pixel value is truncated through the checked pixel conversion (saturating at about 2^53).
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "chart/internal/svg_writer.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/vector_renderer.hpp"

namespace chart {

// Named as the vector road names it; made by SVG.
class vectorRenderer final : public Renderer {
 public:
  // A renderer whose buffer already holds the document header for width x height.
  // The buffer is the one an earlier renderer on this thread handed back, when there is one.
  vectorRenderer(std::int64_t width, std::int64_t height);
  // Hands the buffer back to the thread for the next renderer (up to 16 MiB of it).
  ~vectorRenderer() override;
  vectorRenderer(const vectorRenderer&) = delete;
  vectorRenderer& operator=(const vectorRenderer&) = delete;

  void ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry, double startAngle,
             double delta) override;
  // Writes the circle at once with the pending fill and stroke; the pending path stays pending.
  void Circle(double radius, std::int64_t x, std::int64_t y) override;
  void ClearTextRotation() override;
  void Close() override;
  void Fill() override;
  void FillStroke() override;
  double GetDPI() override;
  void LineTo(std::int64_t x, std::int64_t y) override;
  // The advance of body at the pending font size and resolution, rounded up to whole pixels, by
  // the font size in pixels (truncated); 12 points and 72 DPI stand in for the face when the
  // size or resolution is 0 or less.
  Box MeasureText(std::string_view body) override;
  void MoveTo(std::int64_t x, std::int64_t y) override;
  void QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) override;
  // Appends the closing tag and writes the whole document in one write. The buffer is kept, so a
  // second Save writes the document again with a second closing tag. A stream that fails (or
  // throws) gives an error.
  std::expected<void, Error> Save(std::ostream& w) override;
  void SetDPI(double dpi) override;
  void SetFillColor(Color c) override;
  void SetFont(FontPtr f) override;
  void SetFontColor(Color c) override;
  void SetFontSize(double size) override;
  void SetStrokeColor(Color c) override;
  // The dashes are copied.
  void SetStrokeDashArray(std::span<const double> dashArray) override;
  void SetStrokeWidth(double width) override;
  // A rotation that is not finite counts as 0.
  void SetTextRotation(double radians) override;
  void Stroke() override;
  void Text(std::string_view body, std::int64_t x, std::int64_t y) override;

  // The document written so far (no closing tag until Save), without the pending path.
  std::string_view Document() const {
    return std::string_view(b_).substr(0, pathAt_ == kNoPath ? b_.size() : pathAt_);
  }

 private:
  static constexpr std::size_t kNoPath = std::string::npos;

  bool pathEmpty() const { return pathAt_ == kNoPath; }
  // The buffer to append path data to: the document, which then ends in the pending path.
  std::string& pathData();
  void appendCommand(char letter, std::int64_t x, std::int64_t y);
  void drawPath(const chart::Style& style);
  // Runs write, which appends a whole element to the document, with the pending path set aside
  // and put back after the element.
  template <class Write>
  void besidePath(Write&& write);

  double dpi_ = 0;
  std::string b_;
  canvas c_;
  chart::Style s_;
  // The pending path is written in place at the end of the document, so that long paths are not
  // copied: canvas::kPathOpening at pathAt_, then the commands joined by line feeds. kNoPath when
  // no command is pending.
  std::size_t pathAt_ = kNoPath;
};

// Frees the document buffer that SVG renders keep on the calling thread.
void ReleaseVectorThreadBuffers();

}  // namespace chart
