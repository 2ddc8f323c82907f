// PNG encoding of an RgbaImage: opaque images as 8-bit RGB, others as 8-bit RGBA with the
// premultiplication undone; the result goes to memory, then to a stream in one write. The data is
// compressed by libdeflate when the library was built with it, else by libpng.
#pragma once

#include <cstdint>
#include <expected>
#include <ostream>
#include <span>
#include <vector>

#include "chart/platform/error.hpp"
#include "chart/platform/image.hpp"

namespace chart::platform {

// The row filter applied before compression; Adaptive chooses per row, as libpng does.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

// The defaults were measured fastest for flat-colour charts at a small cost in size: for a
// 1024x400 chart, level 1 without filtering takes 4.2 ms for 41.7 kB where level 6 takes 5.3 ms for
// 39.4 kB, and with a 100,000-point line across it 5.3 ms for 180 kB against 19 ms for 157 kB.
// Filters other than None were slower at both levels and, except Up, larger.
struct PngOptions {
  int CompressionLevel{1};  // 0 (store), 1 (fastest) .. 9 (smallest), on zlib's scale
  PngFilter Filter{PngFilter::None};
};

// The PNG file of image. A 0-pixel image, a level outside 0..9, running out of memory or a failure
// of the compressor give an Error. With libdeflate, the working buffers (up to 16 MiB each) and
// the compressor of each level used stay with the calling thread for its next encoding.
std::expected<std::vector<std::uint8_t>, Error> EncodePng(const RgbaImage& image,
                                                          const PngOptions& options = {});

// Writes bytes to out in one write; "write to stream failed" when the stream is or goes bad.
std::expected<void, Error> WriteBytes(std::ostream& out, std::span<const std::uint8_t> bytes);

}  // namespace chart::platform
