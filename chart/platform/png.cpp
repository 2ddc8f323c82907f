#include "chart/platform/png.hpp"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace chart::platform {

namespace {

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

// One image row in PNG form: RGB, or RGBA with each colour channel c of alpha a turned back into
// round(c * 255 / a), the exact inverse of premultiplying with rounding.
void convertRow(const std::uint8_t* src, int width, bool opaque, std::uint8_t* dst) {
  if (opaque) {
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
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

bool isOpaque(const RgbaImage& image) {
  const std::span<const std::uint8_t> pix = image.Pixels();
  for (std::size_t i = 3; i < pix.size(); i += 4) {
    if (pix[i] != 255) return false;
  }
  return true;
}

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
  const bool opaque = isOpaque(image);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * (opaque ? 3 : 4));
  std::vector<std::uint8_t> out;
  Sink sink{&out};
  ErrorText error{};
  if (!writePng(image.Pixels().data(), image.Stride(), image.Width(), image.Height(), opaque,
                options.CompressionLevel, libpngFilters(options.Filter), row.data(), &sink,
                &error)) {
    return std::unexpected(Error(std::string("PNG encoding failed: ") + error.text));
  }
  return out;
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
