#include "chart/platform/png.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if CHART_PNG_LIBDEFLATE
#include <libdeflate.h>
#else
#include <png.h>

#include <csetjmp>
#endif

namespace chart::platform {

namespace {

// One image row in PNG form: RGB, or RGBA with each colour channel c of alpha a turned back into
// round(c * 255 / a), the exact inverse of premultiplying with rounding.
void convertRow(const std::uint8_t* src, int width, bool opaque, std::uint8_t* dst) {
  if (opaque) {
    // Four bytes copied for three kept: the fourth is overwritten by the next pixel.
    for (int x = 1; x < width; ++x, src += 4, dst += 3) std::memcpy(dst, src, 4);
    std::memcpy(dst, src, 3);
    return;
  }
  for (int x = 0; x < width; ++x, src += 4, dst += 4) {
    const unsigned a = src[3];
    if (a == 255) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    } else if (a == 0) {
      dst[0] = dst[1] = dst[2] = 0;
    } else {
      for (int i = 0; i < 3; ++i) {
        const unsigned c = (src[i] * 255u + a / 2) / a;
        dst[i] = static_cast<std::uint8_t>(c > 255 ? 255 : c);
      }
    }
    dst[3] = static_cast<std::uint8_t>(a);
  }
}

bool isOpaque(const RgbaImage& image) {
  const std::span<const std::uint8_t> pix = image.Pixels();
  for (std::size_t i = 3; i < pix.size(); i += 4) {
    if (pix[i] != 255) return false;
  }
  return true;
}

#if CHART_PNG_LIBDEFLATE

// The PNG file written by our own chunk writer around one zlib stream from libdeflate, which
// compresses a whole buffer about twice as fast as zlib at the same level and size.

// The filter type bytes of the PNG format, which PngFilter's first five values equal.
enum : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
static_assert(static_cast<int>(PngFilter::Sub) == kSub &&
              static_cast<int>(PngFilter::Paeth) == kPaeth);

inline std::uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Filters row cur (n bytes, bpp to a pixel) against prev, the row above (all zero above the first
// row), into out.
void filterRow(std::uint8_t type, const std::uint8_t* cur, const std::uint8_t* prev, std::size_t n,
               std::size_t bpp, std::uint8_t* out) {
  const std::size_t head = std::min(bpp, n);
  switch (type) {
    case kNone:
      std::memcpy(out, cur, n);
      break;
    case kSub:
      std::memcpy(out, cur, head);
      for (std::size_t i = bpp; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(cur[i] - cur[i - bpp]);
      break;
    case kUp:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
      break;
    case kAverage:
      for (std::size_t i = 0; i < head; ++i)
        out[i] = static_cast<std::uint8_t>(cur[i] - prev[i] / 2);
      for (std::size_t i = bpp; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(cur[i] - (cur[i - bpp] + prev[i]) / 2);
      }
      break;
    default:  // kPaeth; left of the first pixel, a and c are 0 and the predictor is b
      for (std::size_t i = 0; i < head; ++i) out[i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
      for (std::size_t i = bpp; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(cur[i] - paeth(cur[i - bpp], prev[i], prev[i - bpp]));
      }
      break;
  }
}

// How well a filtered row is likely to compress, as libpng judges it: the sum of its bytes taken
// as signed values, without sign. Smaller is better.
std::uint64_t filterCost(const std::uint8_t* row, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += row[i] < 128 ? row[i] : 256 - row[i];
  return sum;
}

std::uint8_t* putU32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
  return out + 4;
}

// Writes one chunk at out: length, type, data and the CRC of type and data; returns its end.
std::uint8_t* putChunk(std::uint8_t* out, const char (&type)[5], const std::uint8_t* data,
                       std::size_t size) {
  out = putU32(out, static_cast<std::uint32_t>(size));
  std::uint8_t* const start = out;
  std::memcpy(out, type, 4);
  if (size != 0) std::memcpy(out + 4, data, size);
  out += 4 + size;
  return putU32(out, libdeflate_crc32(0, start, 4 + size));
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// A buffer that only grows, holding no values between uses.
struct Buffer {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
  std::uint8_t* reserve(std::size_t n) {
    if (size < n) {
      data.reset();  // first, so that the old and the new block are never held together
      size = 0;
      data = std::make_unique_for_overwrite<std::uint8_t[]>(n);
      size = n;
    }
    return data.get();
  }
};

// What an encoding needs besides its result, kept for the next one on the same thread: a large
// new block comes from the system page by page, zeroed, which costs a chart image about as much
// as compressing it. Buffers above kLimit bytes are let go after use.
struct Scratch {
  static constexpr std::size_t kLimit = std::size_t{16} << 20;
  Buffer raw;   // the filtered rows
  Buffer zlib;  // the compressed stream
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressors[10];  // by level
  void trim() {
    if (raw.size > kLimit) raw = {};
    if (zlib.size > kLimit) zlib = {};
  }
};

Scratch& scratch() {
  thread_local Scratch kept;
  return kept;
}

// The largest chunk the format allows is 2^31 - 1 bytes; longer data goes into several IDATs.
constexpr std::size_t kMaxChunk = 0x7fffffff;

std::expected<std::vector<std::uint8_t>, Error> encode(const RgbaImage& image, bool opaque,
                                                       int level, PngFilter filter) {
  const auto width = static_cast<std::size_t>(image.Width());
  const auto height = static_cast<std::size_t>(image.Height());
  const std::size_t bpp = opaque ? 3 : 4;
  const std::size_t n = width * bpp;  // bytes of a row, less its filter type byte
  const std::size_t line = n + 1;
  Scratch& kept = scratch();
  struct Trim {  // on every way out
    Scratch& kept;
    ~Trim() { kept.trim(); }
  } trim{kept};
  // The filtered rows, each after its filter type byte: the input of the compressor.
  std::uint8_t* const raw = kept.raw.reserve(line * height);
  if (filter == PngFilter::None) {
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* out = raw + y * line;
      out[0] = kNone;
      convertRow(image.Row(static_cast<int>(y)).data(), image.Width(), opaque, out + 1);
    }
  } else {
    // The unfiltered row and the one above it; then, for Adaptive, a row for each other filter.
    const bool adaptive = filter == PngFilter::Adaptive;
    std::vector<std::uint8_t> rows((adaptive ? 6 : 2) * n, 0);
    std::uint8_t* cur = rows.data();
    std::uint8_t* prev = cur + n;
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* out = raw + y * line;
      convertRow(image.Row(static_cast<int>(y)).data(), image.Width(), opaque, cur);
      if (!adaptive) {
        out[0] = static_cast<std::uint8_t>(filter);
        filterRow(out[0], cur, prev, n, bpp, out + 1);
      } else {
        // As libpng does: the cheapest filter, None on a tie, then in the order of the types.
        std::uint8_t best = kNone;
        const std::uint8_t* best_row = cur;
        std::uint64_t best_cost = filterCost(cur, n);
        for (std::uint8_t type = kSub; type <= kPaeth; ++type) {
          std::uint8_t* candidate = rows.data() + (1 + type) * n;
          filterRow(type, cur, prev, n, bpp, candidate);
          const std::uint64_t cost = filterCost(candidate, n);
          if (cost < best_cost) {
            best = type;
            best_row = candidate;
            best_cost = cost;
          }
        }
        out[0] = best;
        std::memcpy(out + 1, best_row, n);
      }
      std::swap(cur, prev);
    }
  }

  auto& compressor = kept.compressors[level];
  if (compressor == nullptr) compressor.reset(libdeflate_alloc_compressor(level));
  if (compressor == nullptr) {
    return std::unexpected(Error("PNG encoding failed: cannot create the encoder"));
  }
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), line * height);
  std::uint8_t* const zlib = kept.zlib.reserve(bound);
  const std::size_t size =
      libdeflate_zlib_compress(compressor.get(), raw, line * height, zlib, bound);
  if (size == 0) return std::unexpected(Error("PNG encoding failed: compression failed"));

  const std::size_t idats = (size + kMaxChunk - 1) / kMaxChunk;
  std::vector<std::uint8_t> file(8 + (12 + 13) + 12 * idats + size + 12);
  std::uint8_t* out = file.data();
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::memcpy(out, signature, 8);
  out += 8;
  std::uint8_t ihdr[13] = {};
  putU32(ihdr, static_cast<std::uint32_t>(width));
  putU32(ihdr + 4, static_cast<std::uint32_t>(height));
  ihdr[8] = 8;               // bits per channel
  ihdr[9] = opaque ? 2 : 6;  // RGB or RGBA; compression, filter method and interlace stay 0
  out = putChunk(out, "IHDR", ihdr, sizeof ihdr);
  for (std::size_t at = 0; at < size; at += kMaxChunk) {
    out = putChunk(out, "IDAT", zlib + at, std::min(kMaxChunk, size - at));
  }
  putChunk(out, "IEND", nullptr, 0);
  return file;
}

#else  // libpng

// Plain data shared with the libpng callbacks, which may longjmp.
struct Sink {
  std::vector<std::uint8_t>* out;
};

struct ErrorText {
  char text[200];
};

void onError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message != nullptr ? message : "");
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    sink->out->insert(sink->out->end(), data, data + size);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void onFlush(png_structp) {}

int libpngFilters(PngFilter filter) {
  switch (filter) {
    case PngFilter::None:
      return PNG_FILTER_NONE;
    case PngFilter::Sub:
      return PNG_FILTER_SUB;
    case PngFilter::Up:
      return PNG_FILTER_UP;
    case PngFilter::Average:
      return PNG_FILTER_AVG;
    case PngFilter::Paeth:
      return PNG_FILTER_PAETH;
    case PngFilter::Adaptive:
      break;
  }
  return PNG_ALL_FILTERS;
}

// Every libpng call, with libpng's setjmp recovery. Nothing in this frame needs a destructor, so
// the longjmp out of libpng on an error skips none. Returns false with error->text set on failure.
bool writePng(const std::uint8_t* pixels, std::size_t stride, int width, int height, bool opaque,
              int level, int filters, std::uint8_t* row, Sink* sink, ErrorText* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, onError, onWarning);
  if (png == nullptr) {
    std::snprintf(error->text, sizeof error->text, "cannot create the encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error->text, sizeof error->text, "cannot create the encoder");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, onWrite, onFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    convertRow(pixels + static_cast<std::size_t>(y) * stride, width, opaque, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::expected<std::vector<std::uint8_t>, Error> encode(const RgbaImage& image, bool opaque,
                                                       int level, PngFilter filter) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * (opaque ? 3 : 4));
  std::vector<std::uint8_t> out;
  Sink sink{&out};
  ErrorText error{};
  if (!writePng(image.Pixels().data(), image.Stride(), image.Width(), image.Height(), opaque, level,
                libpngFilters(filter), row.data(), &sink, &error)) {
    return std::unexpected(Error(std::string("PNG encoding failed: ") + error.text));
  }
  return out;
}

#endif

}  // namespace

std::expected<std::vector<std::uint8_t>, Error> EncodePng(const RgbaImage& image,
                                                          const PngOptions& options) {
  if (image.Empty()) {
    return std::unexpected(Error("PNG encoding failed: the image has no pixels (" +
                                 std::to_string(image.Width()) + "x" +
                                 std::to_string(image.Height()) + ")"));
  }
  if (options.CompressionLevel < 0 || options.CompressionLevel > 9) {
    return std::unexpected(Error("PNG encoding failed: compression level " +
                                 std::to_string(options.CompressionLevel) + " is outside 0..9"));
  }
  try {
    return encode(image, isOpaque(image), options.CompressionLevel, options.Filter);
  } catch (const std::bad_alloc&) {
    return std::unexpected(Error("PNG encoding failed: out of memory"));
  }
}

std::expected<void, Error> WriteBytes(std::ostream& out, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max())) {
    return std::unexpected(Error("write to stream failed"));
  }
  if (out) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
  }
  if (!out) return std::unexpected(Error("write to stream failed"));
  return {};
}

}  // namespace chart::platform
