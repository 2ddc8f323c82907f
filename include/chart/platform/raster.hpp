// Anti-aliased scanline rasteriser and RGBA span painter: polygons of straight edges become
// per-row coverage spans, which a painter composites in one colour into an RgbaImage.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "chart/export.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/numeric.hpp"

namespace chart::platform {

// A coordinate in 26.6 fixed point (1/64 pixel).
using Fixed = std::int32_t;

enum class FillRule { NonZero, EvenOdd };

// Coverage of pixels X0 <= x < X1 of row Y; Alpha runs from 0 (none) to 0xffff (full).
struct Span {
  int Y{};
  int X0{};
  int X1{};
  std::uint16_t Alpha{};
  friend bool operator==(const Span&, const Span&) = default;
};

// A colour with 16-bit premultiplied channels: each 0..0xffff, R, G and B at most A.
struct Rgba16 {
  std::uint16_t R{};
  std::uint16_t G{};
  std::uint16_t B{};
  std::uint16_t A{};
  friend bool operator==(const Rgba16&, const Rgba16&) = default;
};

// Receives the spans of a rasterisation and composites them in its current colour.
class CHART_EXPORT Painter {
 public:
  virtual ~Painter() = default;
  // One batch of spans: rows top to bottom, each row's spans left to right, not overlapping.
  // done is true on the last call of a rasterisation, which may carry no spans.
  virtual void Paint(std::span<const Span> spans, bool done) = 0;
  virtual void SetColor(Rgba16 color) = 0;
};

// Collects the edges of a path and delivers its coverage, clipped to a width x height image.
// Pixel (i, j) is the square [i, i+1) x [j, j+1), y growing downwards.
//
// Coverage is the signed area of the polygon inside each pixel, with the points where edges cross
// pixel boundaries placed on the 1/64 pixel grid (rounded down), turned into alpha as
// round(coverage * 0xffff), halves rounded up: a fully covered pixel gets 0xffff and one covered
// by exactly half gets 0x8000. An edge and its reverse cancel exactly, and the part of a shape
// inside the image gets the same alpha however much of the shape lies outside.
//
// Every contour is closed for filling: a contour left open gets a straight edge from its last
// point back to its first when the next contour starts or the path is rasterised. A LineTo with
// no open contour starts one at its point. Edges may lie anywhere and be of any length; what lies
// outside the image costs next to nothing, and edges left of the image still count for the pixels
// right of them. The work of a rasterisation grows with the path and the rows it spans, never
// with the image; memory grows with the path, and a path with more cells than an eighth of the
// image's pixels is summed in a per-pixel buffer (8 bytes a pixel) instead, kept for reuse, of
// which a rasterisation and Clear visit only the box the path touches. When a rasteriser goes, its
// largest buffers (up to 16 MiB each) are kept for the next one made on the same thread.
class CHART_EXPORT Rasterizer {
 public:
  // Larger sizes are cut to this one.
  static constexpr int kMaxSize = 1 << 23;

  // Sizes below 0 count as 0; an empty rasteriser produces no spans.
  Rasterizer(int width, int height);
  // Hands its large buffers to the next rasteriser made on this thread; once the thread's kept
  // buffers are gone (a rasteriser held in a static or a thread_local, destroyed at exit), frees
  // them.
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = default;
  Rasterizer& operator=(const Rasterizer&) = default;
  Rasterizer(Rasterizer&&) noexcept = default;
  Rasterizer& operator=(Rasterizer&&) noexcept = default;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The rule of the next rasterisation (non-zero when never set).
  void SetFillRule(FillRule rule) { rule_ = rule; }
  FillRule GetFillRule() const { return rule_; }

  // Path in 26.6 fixed point.
  void MoveTo(Fixed x, Fixed y);
  void LineTo(Fixed x, Fixed y);

  // Path in pixels, for any double: a point converts to 26.6 by truncating x * 64 toward zero,
  // so (1.5, -0.5) is (96, -32) and (0.999, 0) is (63, 0). For both kinds of points, segments are
  // first clipped to the image grown by 2^24 pixels on each side (cut at the top and bottom, run
  // along the left and right edges so the winding is kept): any coordinate is safe, and every
  // point nearer than that is used as given. A point with a NaN coordinate is skipped: a skipped
  // LineTo joins its neighbours directly, and after a skipped MoveTo the next valid point starts
  // the contour. Infinities and coordinates beyond +-2^50 pixels count as +-2^50.
  void MoveToPixels(double x, double y);
  void LineToPixels(double x, double y);

  // Closes the open contour and delivers the coverage to painter in batches, the last call with
  // done set. The path stays until Clear, so it can be rasterised again or added to.
  void Rasterize(Painter& painter);

  // Empties the path for reuse, keeping the memory.
  void Clear();

  // Frees the buffers kept for the calling thread's next rasterisers; later ones keep again.
  static void ReleaseThreadBuffers();

 private:
  // A piece of an edge inside one pixel: its y extent (cover, 1/64 pixel) and that extent times
  // the sum of its entry and exit x within the pixel (area). |cover| <= 64, |area| <= 8192.
  struct Cell {
    std::int32_t x;
    std::int32_t y;
    std::int32_t cover;
    std::int32_t area;
  };
  struct SparseSink;
  struct DenseSink;
  struct Pool;

  void closeContour();
  void segmentTo(double x, double y);
  void startAt(double x, double y);
  // The box keeps every converted value within (kMaxSize + kMargin) * 64 = 1.5 * 2^30, inside
  // int32. Inline: every point of a path goes through both.
  Fixed toFixedX(double x) const { return TruncToInt32(std::clamp(x, left_, right_) * 64); }
  Fixed toFixedY(double y) const { return TruncToInt32(std::clamp(y, top_, bottom_) * 64); }
  void addEdge(Fixed x0, Fixed y0, Fixed x1, Fixed y1);
  template <class Sink>
  void edge(Sink& sink, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
            int sign);
  template <class Sink>
  void vertical(Sink& sink, std::int64_t x, std::int64_t y0, std::int64_t y1, int sign);
  template <bool Mirror, class Wide, class Sink>
  void walk(Sink& sink, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
            int sign);
  void goDense();
  template <FillRule Rule>
  void sweep(Painter& painter, int ymin, int ymax);
  template <FillRule Rule>
  void sweepRow(Painter& painter, int y, std::int64_t* row, int x0, int x1, bool consume);
  void emit(Painter& painter, int y, int x0, int x1, std::uint16_t alpha);

  int width_ = 0;
  int height_ = 0;
  FillRule rule_ = FillRule::NonZero;
  // Clip box in pixels: the image grown by a margin.
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;

  // The open contour, in pixels; cur_fx_/cur_fy_ are the current point clipped and in 26.6.
  bool open_ = false;
  double start_x_ = 0, start_y_ = 0, cur_x_ = 0, cur_y_ = 0;
  Fixed cur_fx_ = 0, cur_fy_ = 0;

  // Pixel columns and rows the path's cells may touch, inclusive; empty when box_x0_ > box_x1_.
  // Columns run to width_, one past the image, where a dense row keeps the area of its last pixel.
  int box_x0_ = kMaxSize + 1, box_x1_ = -1, box_y0_ = kMaxSize + 1, box_y1_ = -1;

  // The cells of a sparse path: the first cell_count_ of cells_, whose size is its capacity.
  std::vector<Cell> cells_;
  std::size_t cell_count_ = 0;
  std::vector<Cell> sorted_;
  std::vector<std::size_t> row_end_;  // per row; all zero between rasterisations
  // Per-pixel sums, width_ + 1 to a row: of a whole crowded path (dense_), and of one crowded row.
  // A cell adds cover * 128 - area at its pixel and area at the next, so that the running sum
  // along a row is each pixel's coverage. All zero when unused.
  bool dense_ = false;
  std::size_t dense_threshold_ = 0;
  std::vector<std::int64_t> grid_;
  std::vector<std::int64_t> row_acc_;
  std::vector<Span> spans_;
};

// Composites spans source-over into an RgbaImage in one colour, each span weighted by its alpha,
// in 16-bit precision. An opaque colour at full coverage writes exactly the colour's bytes
// (each channel rounded from 16 to 8 bits); a transparent colour changes nothing. Spans are
// clipped to the image.
class CHART_EXPORT RgbaPainter final : public Painter {
 public:
  explicit RgbaPainter(RgbaImage& image) : image_(&image) {}
  void SetColor(Rgba16 color) override { color_ = color; }
  Rgba16 GetColor() const { return color_; }
  void Paint(std::span<const Span> spans, bool done) override;

 private:
  RgbaImage* image_;
  Rgba16 color_{};
};

}  // namespace chart::platform
