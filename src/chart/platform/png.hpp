// PNG encoding of an RgbaImage: opaque images as 8-bit RGB, others as 8-bit RGBA with the
// premultiplication undone; the result goes to memory, then to a stream in one write. The data is
// compressed by our own compressor for charts, or on request by libdeflate when the library was
// built with it, else by libpng.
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

// Which compressor writes the image data.
// - Chart, the default: our own, made for chart images (large flat areas, thin lines, text). It
//   leaves the rows unfiltered and finds matches at the previous pixel, the pixel above and the
//   last places the same pixel was seen, with Huffman codes made for each block, or stored blocks
//   where that is smaller. For a 1024x400 chart it was measured 2 to 3.5 times faster than
//   libdeflate at level 1, for files within a few per cent of (mostly below) level 6's. In a
//   build with libdeflate, an image on which those matches do not pay (few colours in random
//   order, gradients across rows, photographs, noise), judged from a sample of its rows, goes to
//   libdeflate at level 1 with no filter instead, so that the default is never much slower or
//   larger than level 1. CompressionLevel (checked, as for General) and Filter are not used.
// - ChartOnly: our own on every image, never handed on: for the tests and fuzzing of our deflate,
//   which would otherwise meet the images it is weakest on only in builds without libdeflate.
// - General: libdeflate (or, in a build without it, libpng and zlib) at CompressionLevel, after
//   Filter.
enum class PngCompressor { Chart, ChartOnly, General };

struct PngOptions {
  int CompressionLevel{1};  // 0 (store), 1 (fastest) .. 9 (smallest), on zlib's scale
  PngFilter Filter{PngFilter::None};
  PngCompressor Compressor{PngCompressor::Chart};
};

// The PNG file of image. A 0-pixel image, a level outside 0..9 (with either compressor), running
// out of memory or a failure of the compressor give an Error. The working buffers (up to 16 MiB
// each) and the libdeflate compressor of each level used stay with the calling thread for its next
// encoding; an encoding after the thread has destroyed them (from the destructor of a static or of
// another thread_local) uses buffers of its own and frees them on return.
std::expected<std::vector<std::uint8_t>, Error> EncodePng(const RgbaImage& image,
                                                          const PngOptions& options = {});

// Frees the working buffers and compressors that EncodePng keeps for the calling thread; the next
// encoding on the thread makes them afresh. Safe to call at any time, also when the thread has
// none.
void ReleasePngThreadBuffers();

// Writes bytes to out in one write; "write to stream failed" when the stream is or goes bad.
std::expected<void, Error> WriteBytes(std::ostream& out, std::span<const std::uint8_t> bytes);

}  // namespace chart::platform
