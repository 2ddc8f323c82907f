// The chart PNG compressor fed with images built from the input: sizes from 1x1 to a few thousand
// pixels a side, rows around the 32 KiB deflate window, flat areas, lines, noise, gradients, a few
// colours in random order, translucent pixels, and pixels and rows that repeat at any distance.
// Every file must be read by a strict reader (every deflate symbol one the format allows), inflate
// through zlib to the same rows, decode through libpng to the image's pixels, and stay within a
// bound of libdeflate's size for the same rows.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if CHART_FUZZ_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"
#include "fuzz/document_checks.hpp"
#include "fuzz/fuzz_input.hpp"
#include "tests/strict_inflate.hpp"

namespace {

using namespace chart;
using platform::Rgba8;
using platform::RgbaImage;

// The most pixels an image gets, so that one run stays well under a second.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 20;

// The bound on the stream's size: kSizeFactor times libdeflate's, and kSizeSlack bytes.
// The compressor matches only at a few places, and some images (gradients of colour or alpha, a
// few colours in random order, translucent noise) come out up to 3.4 times libdeflate's, so the
// bound here only catches a gross fault; the tests hold flat, chart-like and noisy images to 1.5.
constexpr std::size_t kSizeFactor = 5;
constexpr std::size_t kSizeSlack = 64;

// Widths at the edges of the deflate window and of the strips the compressor converts at a time:
// rows of RGB (3 bytes a pixel and a filter byte) of 8, 16 and 32 KiB, rows of RGBA of 16, 32 and
// 64 KiB, each just below, at and above, and a row of 36,001 bytes as RGB.
constexpr int kEdgeWidths[] = {5461,  5462,  5463,  8191, 8192,  8193, 10921,
                               10922, 10923, 10924, 4095, 4096,  4097, 16383,
                               16384, 2730,  2731,  2732, 16385, 2729, 12000};

// A small generator for noise, seeded from the input.
struct Noise {
  std::uint64_t state;
  std::uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
};

// A premultiplied pixel of the colour's channels at alpha a.
Rgba8 Premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  auto c = [a](std::uint8_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
  return {c(r), c(g), c(b), a};
}

struct Rect {
  int x0, y0, x1, y1;  // x1 and y1 excluded
};

class Builder {
 public:
  explicit Builder(fuzz::FuzzInput& in) : in_(in) {}

  RgbaImage Build() {
    int w = 1, h = 1;
    switch (in_.Byte() % 6) {
      case 0:
        w = static_cast<int>(in_.Int(1, 64));
        h = static_cast<int>(in_.Int(1, 64));
        break;
      case 1:
        w = static_cast<int>(in_.Int(1, 1100));
        h = static_cast<int>(in_.Int(1, 600));
        break;
      case 2:  // rows of RGB or RGBA that straddle the window
        w = static_cast<int>(in_.Int(5400, 11000));
        h = static_cast<int>(in_.Int(1, 60));
        break;
      case 3:
        w = kEdgeWidths[in_.Byte() % std::size(kEdgeWidths)];
        h = static_cast<int>(in_.Int(1, 40));
        break;
      case 4:
        w = static_cast<int>(in_.Int(1, 16));
        h = static_cast<int>(in_.Int(1, 4000));
        break;
      default:
        w = static_cast<int>(in_.Int(1, 3000));
        h = static_cast<int>(in_.Int(1, 3000));
        break;
    }
    h = static_cast<int>(std::min<std::int64_t>(h, std::max<std::int64_t>(1, kMaxPixels / w)));
    RgbaImage image(w, h);
    image_ = &image;
    // A palette of a few colours, opaque unless the input says otherwise.
    const int colours = static_cast<int>(in_.Int(1, 8));
    for (int i = 0; i < colours; ++i) {
      const std::uint8_t rgb[] = {in_.Byte(), in_.Byte(), in_.Byte()};
      const std::uint8_t a = in_.Byte() % 4 == 0 ? in_.Byte() : 255;
      palette_.push_back(Premultiplied(rgb[0], rgb[1], rgb[2], a));
    }
    Fill({0, 0, w, h}, palette_[0]);
    for (int ops = 0; ops < 48 && !in_.Empty(); ++ops) Paint();
    return image;
  }

 private:
  Rect AnyRect() {
    const int w = image_->Width(), h = image_->Height();
    Rect r{};
    r.x0 = static_cast<int>(in_.Int(0, w - 1));
    r.y0 = static_cast<int>(in_.Int(0, h - 1));
    r.x1 = in_.Bool() ? w : static_cast<int>(in_.Int(r.x0 + 1, w));
    r.y1 = in_.Bool() ? h : static_cast<int>(in_.Int(r.y0 + 1, h));
    return r;
  }
  Rgba8 Colour() { return palette_[in_.Byte() % palette_.size()]; }

  void Fill(Rect r, Rgba8 c) {
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) image_->Set(x, y, c);
    }
  }

  // The pixel at raster index i.
  Rgba8 At(std::int64_t i) const {
    return image_->At(static_cast<int>(i % image_->Width()), static_cast<int>(i / image_->Width()));
  }
  void Set(std::int64_t i, Rgba8 c) {
    image_->Set(static_cast<int>(i % image_->Width()), static_cast<int>(i / image_->Width()), c);
  }

  void Paint() {
    const int w = image_->Width(), h = image_->Height();
    const std::int64_t pixels = std::int64_t{w} * h;
    switch (in_.Byte() % 9) {
      case 0:  // a flat area
        Fill(AnyRect(), Colour());
        break;
      case 1: {  // lines a few pixels apart, as grids and axes are
        const bool vertical = in_.Bool();
        const int step = static_cast<int>(in_.Int(1, 64));
        const Rgba8 c = Colour();
        const Rect r = AnyRect();
        for (int y = r.y0; y < r.y1; ++y) {
          for (int x = r.x0; x < r.x1; ++x) {
            if ((vertical ? x : y) % step == 0) image_->Set(x, y, c);
          }
        }
        break;
      }
      case 2: {  // noise, opaque or translucent
        Noise noise{in_.Word(2) + 1};
        const int alpha = in_.Byte() % 3;  // opaque, any alpha, or one alpha
        const std::uint8_t fixed = in_.Byte();
        const Rect r = AnyRect();
        for (int y = r.y0; y < r.y1; ++y) {
          for (int x = r.x0; x < r.x1; ++x) {
            const std::uint32_t v = noise.Next();
            const auto a = static_cast<std::uint8_t>(alpha == 0   ? 255
                                                     : alpha == 1 ? v >> 24
                                                                  : fixed);
            image_->Set(
                x, y,
                Premultiplied(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                              static_cast<std::uint8_t>(v >> 16), a));
          }
        }
        break;
      }
      case 3: {  // a gradient across or down, of colour or of alpha
        const bool down = in_.Bool();
        const bool ofAlpha = in_.Bool();
        const int step = static_cast<int>(in_.Int(1, 8));
        const Rgba8 c = Colour();
        const Rect r = AnyRect();
        for (int y = r.y0; y < r.y1; ++y) {
          for (int x = r.x0; x < r.x1; ++x) {
            const auto t = static_cast<std::uint8_t>(((down ? y - r.y0 : x - r.x0) / step) * 3);
            image_->Set(x, y,
                        ofAlpha ? Premultiplied(c.R, c.G, c.B, t)
                                : Premultiplied(t, static_cast<std::uint8_t>(c.G ^ t), c.B, c.A));
          }
        }
        break;
      }
      case 4: {  // a few colours in random order
        Noise noise{in_.Word(2) + 1};
        const Rect r = AnyRect();
        for (int y = r.y0; y < r.y1; ++y) {
          for (int x = r.x0; x < r.x1; ++x) {
            image_->Set(x, y, palette_[noise.Next() % palette_.size()]);
          }
        }
        break;
      }
      case 5: {  // a run of pixels that repeats one from earlier, at any distance
        std::int64_t back = 1;
        switch (in_.Byte() % 5) {
          case 0:
            back = in_.Int(1, 16);
            break;
          case 1:
            back = std::int64_t{w} * in_.Int(1, 3);  // rows above
            break;
          case 2: {  // about 32 KiB back, as RGB or RGBA bytes
            const std::int64_t near = in_.Int(8180, 8200 + 32);
            back = near + (in_.Bool() ? 2730 : 0);
            break;
          }
          case 3:
            back = in_.Int(10910, 10935);
            break;
          default:
            back = in_.Int(1, pixels);
            break;
        }
        const std::int64_t to = in_.Int(0, pixels - 1);
        const std::int64_t count = in_.Int(1, 65536);
        for (std::int64_t i = std::max(to, back); i < std::min(pixels, to + count); ++i) {
          Set(i, At(i - back));
        }
        break;
      }
      case 6: {  // whole rows copied to rows further down
        const int from = static_cast<int>(in_.Int(0, h - 1));
        const int gap = static_cast<int>(in_.Int(1, 64));
        const int times = static_cast<int>(in_.Int(1, 64));
        for (int k = 1; k <= times && from + k * gap < h; ++k) {
          for (int x = 0; x < w; ++x) image_->Set(x, from + k * gap, image_->At(x, from));
        }
        break;
      }
      case 7: {  // one pixel, often the last
        const Rgba8 c = Colour();
        if (in_.Bool()) {
          image_->Set(w - 1, h - 1, c);
        } else {
          Set(in_.Int(0, pixels - 1), c);
        }
        break;
      }
      default: {  // one translucent pixel
        const std::uint8_t p[] = {in_.Byte(), in_.Byte(), in_.Byte(), in_.Byte()};
        const std::int64_t i = in_.Int(0, pixels - 1);
        Set(i, Premultiplied(p[0], p[1], p[2], p[3]));
        break;
      }
    }
  }

  fuzz::FuzzInput& in_;
  RgbaImage* image_ = nullptr;

  std::vector<Rgba8> palette_;
};

// The pixels as libpng decodes them must be the image's: exact where opaque; where translucent,
// premultiplying the decoded pixel again gives the image's.
void CheckPixels(const std::vector<std::uint8_t>& file, const RgbaImage& image) {
  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&decoded, file.data(), file.size())) {
    fuzz::Fail(std::string("libpng cannot read the file: ") + decoded.message);
  }
  decoded.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(decoded));
  if (!png_image_finish_read(&decoded, nullptr, rgba.data(), 0, nullptr)) {
    fuzz::Fail(std::string("libpng cannot decode the file: ") + decoded.message);
  }
  if (decoded.width != static_cast<unsigned>(image.Width()) ||
      decoded.height != static_cast<unsigned>(image.Height())) {
    fuzz::Fail("libpng reads another size");
  }
  const std::span<const std::uint8_t> want = image.Pixels();
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    bool same = a == want[i + 3];
    for (int c = 0; c < 3 && same; ++c) {
      same = (rgba[i + c] * a + 127) / 255 == want[i + c];
    }
    if (!same) {
      const std::size_t p = i / 4, w = static_cast<std::size_t>(image.Width());
      fuzz::Fail("pixel " + std::to_string(p % w) + "," + std::to_string(p / w) +
                 " decodes to another colour");
    }
  }
}

// Encodes image with options and checks the file: the strict reader accepts it, zlib and libpng
// read it back exactly, and it is never far larger than libdeflate's at reference_level.
void CheckEncoding(const RgbaImage& image, const platform::PngOptions& options,
                   int reference_level) {
  const auto file = platform::EncodePng(image, options);
  if (!file) fuzz::Fail("the encoding failed: " + file.error().message());

  const strict::PngFile png = strict::ReadPng(file->data(), file->size());
  if (!png.Ok()) fuzz::Fail("the strict reader rejects the file: " + png.error);
  bool opaque = true;
  for (std::size_t i = 3; i < image.Pixels().size() && opaque; i += 4) {
    opaque = image.Pixels()[i] == 255;
  }
  if (png.width != static_cast<unsigned>(image.Width()) ||
      png.height != static_cast<unsigned>(image.Height()) || png.bit_depth != 8 ||
      png.color_type != (opaque ? 2 : 6)) {
    fuzz::Fail("the header gives another size or colour type");
  }

  // zlib inflates the same stream to the same rows.
  std::vector<std::uint8_t> rows(png.rows.data.size() + 1);
  uLongf made = rows.size();
  if (uncompress(rows.data(), &made, png.stream.data(), png.stream.size()) != Z_OK ||
      made != png.rows.data.size() ||
      !std::equal(png.rows.data.begin(), png.rows.data.end(), rows.begin())) {
    fuzz::Fail("zlib inflates the stream to other bytes");
  }
  CheckPixels(*file, image);

#if CHART_FUZZ_LIBDEFLATE
  // Never far larger than libdeflate on the same rows.
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(reference_level);
  if (compressor == nullptr) fuzz::Fail("no libdeflate compressor");
  std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor, png.rows.data.size()));
  const std::size_t reference = libdeflate_zlib_compress(
      compressor, png.rows.data.data(), png.rows.data.size(), out.data(), out.size());
  libdeflate_free_compressor(compressor);
  if (png.stream.size() > kSizeFactor * reference + kSizeSlack) {
    fuzz::Fail(std::string(options.Compressor == platform::PngCompressor::ChartOnly
                               ? "ChartOnly"
                               : "the default") +
               ": the stream takes " + std::to_string(png.stream.size()) + " bytes, libdeflate's " +
               std::to_string(reference));
  }
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  const RgbaImage image = Builder(in).Build();
  // Our deflate on every image, against libdeflate's level 6; and the default, which hands images
  // on which our matching does not pay to libdeflate's level 1, against that level (which is far
  // larger than level 6 on some of them).
  CheckEncoding(image, {.Compressor = platform::PngCompressor::ChartOnly}, 6);
  CheckEncoding(image, {}, 1);
  return 0;
}
