// PNG encoding of an RgbaImage through libpng: opaque images as 8-bit RGB, others as 8-bit RGBA
// with the premultiplication undone; the result goes to memory, then to a stream in one write.
#pragma once

#include <cstdint>
#include <expected>
#include <ostream>
#include <span>
#include <vector>

#include "chart/platform/error.hpp"
#include "chart/platform/image.hpp"

namespace chart::platform {

// The row filter libpng applies before compression; Adaptive lets libpng choose per row.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

struct PngOptions {
  int CompressionLevel{6};  // zlib level 0 (store) .. 9 (smallest)
  PngFilter Filter{PngFilter::None};
};

// The PNG file of image. A 0-pixel image, a level outside 0..9 or a libpng failure give an Error.
std::expected<std::vector<std::uint8_t>, Error> EncodePng(const RgbaImage& image,
                                                          const PngOptions& options = {});

// Writes bytes to out in one write; "write to stream failed" when the stream is or goes bad.
std::expected<void, Error> WriteBytes(std::ostream& out, std::span<const std::uint8_t> bytes);

}  // namespace chart::platform
