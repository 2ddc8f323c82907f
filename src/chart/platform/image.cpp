#include "chart/platform/image.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace chart::platform {

RgbaImage::RgbaImage(int width, int height) {
  if (width <= 0 || height <= 0) {
    // Keep the non-zero side so callers see the size they asked for; no pixels exist either way.
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    stride_ = static_cast<std::size_t>(width_) * 4;
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  // w * 4 cannot overflow (w < 2^31); check the product with h against what a vector can hold.
  const std::size_t stride = w * 4;
  const std::size_t limit =
      std::min<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max(), pix_.max_size());
  if (h > limit / stride) {
    throw std::length_error("RgbaImage: image too large");
  }
  pix_.assign(stride * h, 0);
  width_ = width;
  height_ = height;
  stride_ = stride;
}

std::span<std::uint8_t> RgbaImage::Row(int y) {
  if (y < 0 || y >= height_ || width_ == 0) return {};
  return std::span<std::uint8_t>(pix_).subspan(static_cast<std::size_t>(y) * stride_, stride_);
}

std::span<const std::uint8_t> RgbaImage::Row(int y) const {
  if (y < 0 || y >= height_ || width_ == 0) return {};
  return std::span<const std::uint8_t>(pix_).subspan(static_cast<std::size_t>(y) * stride_,
                                                     stride_);
}

Rgba8 RgbaImage::At(int x, int y) const {
  if (!contains(x, y)) return {};
  const std::uint8_t* p = pix_.data() + offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba8 p) {
  if (!contains(x, y)) return;
  std::uint8_t* d = pix_.data() + offset(x, y);
  d[0] = p.R;
  d[1] = p.G;
  d[2] = p.B;
  d[3] = p.A;
}

}  // namespace chart::platform
