// RgbaImage: the in-memory picture that raster rendering paints into and PNG encoding reads.
// Pixels are premultiplied 8-bit RGBA, row after row, starting transparent black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "chart/export.hpp"

namespace chart::platform {

// One premultiplied 8-bit pixel (each colour channel is at most A).
struct Rgba8 {
  std::uint8_t R{};
  std::uint8_t G{};
  std::uint8_t B{};
  std::uint8_t A{};
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class CHART_EXPORT RgbaImage {
 public:
  // An empty 0x0 image.
  RgbaImage() = default;
  // A width x height image, all transparent black. A negative size counts as 0 (an empty image is
  // valid). Sizes are computed in std::size_t without overflow; a size that cannot be addressed
  // throws std::length_error and one that cannot be allocated std::bad_alloc.
  RgbaImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Bytes from one row to the next (4 * Width()).
  std::size_t Stride() const { return stride_; }

  // All pixels, Height() rows of Stride() bytes, each pixel R, G, B, A.
  std::span<std::uint8_t> Pixels() { return pix_; }
  std::span<const std::uint8_t> Pixels() const { return pix_; }
  // Row y (0 <= y < Height()), Stride() bytes; an empty span for y outside the image.
  std::span<std::uint8_t> Row(int y);
  std::span<const std::uint8_t> Row(int y) const;

  // The pixel at (x, y); transparent black outside the image.
  Rgba8 At(int x, int y) const;
  // Sets the pixel at (x, y); does nothing outside the image.
  void Set(int x, int y, Rgba8 p);

 private:
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t offset(int x, int y) const {
    return static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 4;
  }

  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pix_;
};

}  // namespace chart::platform
