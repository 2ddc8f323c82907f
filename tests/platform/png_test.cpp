#include "chart/platform/png.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chart/platform/image.hpp"
#include "tests/painted_image.hpp"
#include "tests/png_decode.hpp"

namespace chart::platform {
namespace {

using fixtures::Decode;
using fixtures::Decoded;

// Unwraps the result for the round-trip tests. An encoding error is recorded as a non-fatal
// failure and yields no bytes, so the calling test carries on with an empty vector.
std::vector<std::uint8_t> Encode(const RgbaImage& img, const PngOptions& options = {}) {
  auto png = EncodePng(img, options);
  if (!png) {
    ADD_FAILURE() << png.error().message();
    return {};
  }
  return *png;
}

TEST(PngTest, OpaqueImageIsRgb) {
  RgbaImage img(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Alpha 255 makes premultiplied and straight colour equal, which permits the direct
      // comparison below. The largest channel values, 4 * 50 and 2 * 100, both fit a byte.
      img.Set(x, y,
              {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 255});
    }
  }
  const Decoded d = Decode(Encode(img));
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(d.width, 5);
  ASSERT_EQ(d.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d.At(x, y), img.At(x, y)) << x << "," << y;
  }
}

TEST(PngTest, TransparentImageIsRgba) {
  // A new image is all zero, hence transparent, so the encoder has to keep the alpha channel: 10 *
  // 10 * 4 = 400 bytes.
  const Decoded d = Decode(Encode(RgbaImage(10, 10)));
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGBA);
  ASSERT_EQ(d.rgba.size(), 400u);
  for (auto b : d.rgba) EXPECT_EQ(b, 0);
}

// Every premultiplied pixel (c <= a) comes back after un-premultiplying on encode and
// premultiplying the decoded value again: the encoder inverts the premultiplication exactly.
TEST(PngTest, UnpremultipliesExactly) {
  RgbaImage img(256, 256);
  for (int a = 0; a < 256; ++a) {
    // Column is colour and row is alpha, so each valid pair occurs once. The other channels, a - c
    // and c / 2, also stay within a. Pixels right of the diagonal remain transparent.
    for (int c = 0; c <= a; ++c) {
      img.Set(c, a,
              {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a - c),
               static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a)});
    }
  }
  const Decoded d = Decode(Encode(img));
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGBA);
  ASSERT_EQ(d.width, 256);
  // Adding 127 before the division rounds to nearest. For a decoded 128 at alpha 200, (25600 +
  // 127) / 255 gives 100, the value that was stored.
  auto premultiply = [](int c, int a) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
  int failures = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c <= a; ++c) {
      const Rgba8 s = d.At(c, a);
      const Rgba8 back{premultiply(s.R, s.A), premultiply(s.G, s.A), premultiply(s.B, s.A), s.A};
      // The counter moves only on a mismatch, so at most four pixels are reported instead of
      // thousands.
      if (back != img.At(c, a) && ++failures < 5) {
        ADD_FAILURE() << "c " << c << " a " << a << " decodes to " << int{s.R} << " " << int{s.G}
                      << " " << int{s.B} << " " << int{s.A};
      }
    }
  }
  EXPECT_EQ(d.At(0, 0), Rgba8{});
  EXPECT_EQ(d.At(100, 200), (Rgba8{128, 128, 64, 200}));  // 100 * 255 / 200 = 127.5, up
}

TEST(PngTest, EveryFilterAndLevelDecodesToTheSamePixels) {
  RgbaImage img(64, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 64; ++x) {
      const auto v = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
      img.Set(x, y, {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(x), 255});
    }
  }
  const Decoded want = Decode(Encode(img));
  for (PngFilter filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average,
                           PngFilter::Paeth, PngFilter::Adaptive}) {
    for (int level : {0, 1, 6, 9}) {
      const Decoded d = Decode(Encode(
          img,
          {.CompressionLevel = level, .Filter = filter, .Compressor = PngCompressor::General}));
      EXPECT_EQ(d.rgba, want.rgba) << "filter " << static_cast<int>(filter) << " level " << level;
    }
  }
}

// Rows of every width class through every filter: translucent images (4 bytes a pixel) as well as
// opaque ones, one pixel wide (no left neighbour at all) and one row high (no row above).
TEST(PngTest, FiltersRoundTripForBothLayoutsAndNarrowImages) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 9}, Size{9, 1}, Size{37, 6}}) {
    for (const bool opaque : {true, false}) {
      RgbaImage img(size.w, size.h);
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
          const auto a = static_cast<std::uint8_t>(opaque ? 255 : (x * 29 + y * 71) % 256);
          const auto c = static_cast<std::uint8_t>((x * 53 + y * 97 + 11) % (a + 1));
          img.Set(x, y, {c, static_cast<std::uint8_t>(a - c), static_cast<std::uint8_t>(c / 3), a});
        }
      }
      const Decoded want = Decode(Encode(img));
      EXPECT_EQ(want.color_type, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA);
      for (PngFilter filter : {PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth,
                               PngFilter::Adaptive}) {
        for (int level : {0, 1, 9}) {
          const Decoded d = Decode(Encode(
              img,
              {.CompressionLevel = level, .Filter = filter, .Compressor = PngCompressor::General}));
          EXPECT_EQ(d.rgba, want.rgba)
              << size.w << "x" << size.h << (opaque ? " opaque" : "") << " filter "
              << static_cast<int>(filter) << " level " << level;
        }
      }
      if (opaque) {
        for (int y = 0; y < size.h; ++y) {
          for (int x = 0; x < size.w; ++x) EXPECT_EQ(want.At(x, y), img.At(x, y));
        }
      }
    }
  }
}

// The zlib stream of a PNG file: its IDAT chunks joined, each chunk's CRC checked.
std::string ZlibStream(const std::vector<std::uint8_t>& png) {
  std::string stream;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t n = std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
                            std::uint32_t{png[at + 2]} << 8 | png[at + 3];
    if (at + 12 + n > png.size()) break;
    const std::uint32_t crc = std::uint32_t{png[at + 8 + n]} << 24 |
                              std::uint32_t{png[at + 9 + n]} << 16 |
                              std::uint32_t{png[at + 10 + n]} << 8 | png[at + 11 + n];
    EXPECT_EQ(crc32(0, png.data() + at + 4, 4 + n), crc) << "chunk at " << at;
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      stream.append(reinterpret_cast<const char*>(png.data() + at + 8), n);
    }
    at += 12 + n;
  }
  return stream;
}

// Images that stress the chart compressor: one pixel, rows longer than the deflate window, a
// column, all transparent, noise (nothing to match: stored blocks), flat areas with lines and
// repeated shapes, an opaque image whose last pixel is not, and images on which pixel matching
// does not pay (few colours in random order, a photo-like image; as wide as a sampled row, wider
// and narrower, two rows high), which go to the general compressor in a build with it. Each
// decodes through libpng (which checks the stream) to the pixels the general compressor gives,
// and zlib inflates its stream to exactly the filtered rows' size.
TEST(PngTest, ChartCompressorRoundTripsAnyImage) {
  std::mt19937 rng(7);
  auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xff); };
  struct Case {
    std::string name;
    RgbaImage img;
  };
  std::vector<Case> cases;
  auto add = [&](std::string name, int w, int h, auto pixel) {
    cases.push_back({std::move(name), fixtures::PaintedImage(w, h, pixel)});
  };
  auto noise = [&](int, int) { return Rgba8{byte(), byte(), byte(), 255}; };
  auto translucentNoise = [&](int, int) {
    const std::uint8_t a = byte();
    auto c = [&] { return static_cast<std::uint8_t>(a == 0 ? 0 : byte() % (a + 1)); };
    return Rgba8{c(), c(), c(), a};
  };
  auto chartLike = [&](int x, int y) {
    if (x % 97 == 0 || y % 41 == 0) return Rgba8{200, 200, 200, 255};
    if (std::abs(y - 60 - static_cast<int>(40 * std::sin(x * 0.05))) < 2) {
      return Rgba8{30, 100, static_cast<std::uint8_t>(x), 255};
    }
    if ((x / 7 + y / 9) % 23 == 0) return Rgba8{static_cast<std::uint8_t>(x * y), 0, 0, 255};
    return Rgba8{255, 255, 255, 255};
  };
  add("1x1", 1, 1, [](int, int) { return Rgba8{1, 2, 3, 255}; });
  add("1x1 translucent", 1, 1, [](int, int) { return Rgba8{1, 2, 3, 4}; });
  add("16384x1 noise", 16384, 1, noise);
  add("12000x3 flat", 12000, 3, [](int x, int) {
    return Rgba8{9, 9, static_cast<std::uint8_t>(x > 6000 ? 1 : 9), 255};
  });
  add("1x5000 column", 1, 5000, [](int, int y) {
    return Rgba8{0, 0, static_cast<std::uint8_t>(y % 5 == 0 ? 255 : 0), 255};
  });
  add("transparent", 300, 200, [](int, int) { return Rgba8{}; });
  add("noise", 400, 300, noise);
  add("translucent noise", 200, 150, translucentNoise);
  add("chart", 640, 200, chartLike);
  add("opaque but the last pixel", 200, 100, [](int x, int y) {
    return x == 199 && y == 99 ? Rgba8{0, 0, 0, 0} : Rgba8{5, 6, 7, 255};
  });
  const Rgba8 palette[4] = {{255, 255, 255, 255}, {0, 116, 217, 255}, {255, 65, 54, 255}, {}};
  auto fewColours = [&](int, int) { return palette[rng() % 3]; };
  auto photoLike = [&](int x, int y) {
    auto c = [&](double v) { return static_cast<std::uint8_t>(v + rng() % 5); };
    return Rgba8{c(120 + 60 * std::sin(x / 31.0)), c(100 + 50 * std::cos(y / 17.0)),
                 c(90 + 40 * std::sin((x + y) / 23.0)), 255};
  };
  add("few colours 1024x60", 1024, 60, fewColours);
  add("few colours 3001x40", 3001, 40, fewColours);
  add("few colours 50x2", 50, 2, fewColours);
  add("photo-like, last pixel translucent", 700, 90, [&](int x, int y) {
    return x == 699 && y == 89 ? Rgba8{9, 8, 7, 200} : photoLike(x, y);
  });
  add("photo-like above a chart", 640, 300,
      [&](int x, int y) { return y < 150 ? photoLike(x, y) : chartLike(x, y); });
  add("random sizes of runs", 333, 77, [&](int x, int y) {
    return (x * 31 + y * 7) % 13 < 3 ? noise(x, y)
                                     : Rgba8{250, 250, static_cast<std::uint8_t>(y), 255};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> png = Encode(c.img);
    const Decoded got = Decode(png);
    const Decoded want = Decode(Encode(c.img, {.Compressor = PngCompressor::General}));
    EXPECT_EQ(got.color_type, want.color_type);
    EXPECT_EQ(got.width, c.img.Width());
    EXPECT_EQ(got.height, c.img.Height());
    EXPECT_TRUE(got.rgba == want.rgba);
    if (got.color_type == PNG_COLOR_TYPE_RGB) {
      for (int y = 0, bad = 0; y < c.img.Height() && bad < 3; ++y) {
        for (int x = 0; x < c.img.Width() && bad < 3; ++x) {
          if (got.At(x, y) != c.img.At(x, y)) {
            ++bad;
            ADD_FAILURE() << "pixel " << x << "," << y;
          }
        }
      }
    }
    // The filtered rows inflate back to their exact size, and noise costs no more than storing.
    const std::size_t bpp = got.color_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
    const std::size_t raw = (c.img.Width() * bpp + 1) * static_cast<std::size_t>(c.img.Height());
    const std::string stream = ZlibStream(png);
    std::vector<std::uint8_t> rows(raw + 1);
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         stream.size()),
              Z_OK);
    EXPECT_EQ(size, raw);
    EXPECT_LE(stream.size(), raw + raw / 1000 + 16);
  }
}

// The colour type follows a single pixel that is not opaque, wherever it lies: first, last (after
// a whole number of 8-byte words or not), either side of the 4 KiB steps the check takes, and
// nearly opaque. The file is RGBA, and libpng reads every alpha back.
TEST(PngTest, OneTranslucentPixelMakesRgba) {
  struct Case {
    int w, h, x, y;
    std::uint8_t a;
  };
  for (const Case c :
       {Case{1, 1, 0, 0, 0}, Case{7, 1, 6, 0, 254}, Case{8, 3, 7, 2, 1},
        Case{1025, 3, 1024, 2, 254}, Case{1024, 2, 1023, 0, 128}, Case{1024, 2, 0, 1, 254},
        Case{300, 200, 0, 0, 254}, Case{300, 200, 299, 199, 254}}) {
    for (const PngCompressor compressor : {PngCompressor::Chart, PngCompressor::General}) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y
                                        << (compressor == PngCompressor::Chart ? " chart" : ""));
      RgbaImage img(c.w, c.h);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) img.Set(x, y, {static_cast<std::uint8_t>(x), 0, 0, 255});
      }
      img.Set(c.x, c.y, {0, 0, 0, c.a});
      const Decoded d = Decode(Encode(img, {.Compressor = compressor}));
      EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGBA);
      ASSERT_EQ(d.rgba.size(), 4u * c.w * c.h);
      int wrong = 0;
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const std::uint8_t want = x == c.x && y == c.y ? c.a : 255;
          if (d.At(x, y).A != want && ++wrong < 3) ADD_FAILURE() << "alpha at " << x << "," << y;
        }
      }
    }
  }
}

// The default compressor is never the large choice: on images where matching pixels does not
// pay, its file is at most a quarter larger than the general compressor's at level 1 (in a build
// with libdeflate, which the default then hands the image to), as on a chart.
TEST(PngTest, DefaultIsNoLargerThanLevelOne) {
#if !CHART_TEST_DEFAULT_HANDS_ON
  GTEST_SKIP() << "built without libdeflate";
#endif
  std::mt19937 rng(5);
  auto made = [](int w, int h, auto pixel) { return fixtures::PaintedImage(w, h, pixel); };
  const Rgba8 palette[4] = {
      {255, 255, 255, 255}, {0, 116, 217, 255}, {255, 65, 54, 255}, {17, 17, 17, 255}};
  const std::pair<const char*, RgbaImage> images[] = {
      {"4 colours in random order", made(800, 300, [&](int, int) { return palette[rng() % 4]; })},
      {"translucent noise", made(500, 200,
                                 [&](int, int) {
                                   const auto a = static_cast<std::uint8_t>(rng());
                                   const auto c = static_cast<std::uint8_t>(rng() % (a + 1u));
                                   return Rgba8{c, c, c, a};
                                 })},
      {"diagonal gradient", made(800, 300,
                                 [](int x, int y) {
                                   return Rgba8{static_cast<std::uint8_t>((x + y) / 5),
                                                static_cast<std::uint8_t>(y * 255 / 299),
                                                static_cast<std::uint8_t>(255 - (x + y) / 5), 255};
                                 })},
      {"chart", made(800, 300, [](int x, int y) {
         if (x % 97 == 0 || y % 41 == 0) return Rgba8{200, 200, 200, 255};
         if (std::abs(y - 150 - static_cast<int>(80 * std::sin(x * 0.03))) < 2) {
           return Rgba8{0, 116, 217, 255};
         }
         return Rgba8{255, 255, 255, 255};
       })}};
  for (const auto& [name, img] : images) {
    const std::size_t chart = Encode(img).size();
    const std::size_t general =
        Encode(img, {.CompressionLevel = 1, .Compressor = PngCompressor::General}).size();
    EXPECT_LE(chart * 4, general * 5) << name << ": " << chart << " bytes against " << general;
  }
}

// pngcheck, a strict checker of the format, accepts what the chart compressor writes: a chart-like
// image, noise (stored blocks), a translucent image and a row longer than the deflate window.
TEST(PngTest, PngcheckAcceptsTheFiles) {
  if (std::system("command -v pngcheck > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pngcheck is not installed";
  }
  std::mt19937 rng(3);
  std::vector<RgbaImage> images;
  images.emplace_back(500, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) {
      const auto v = static_cast<std::uint8_t>(y % 50 == 0 || x == y ? 90 : 255);
      images.back().Set(x, y, {v, v, 255, 255});
    }
  }
  images.emplace_back(300, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      images.back().Set(x, y,
                        {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                         static_cast<std::uint8_t>(rng()), 255});
    }
  }
  images.emplace_back(64, 64);
  images.back().Set(5, 5, {10, 10, 10, 20});
  images.emplace_back(12000, 2);
  images.back().Set(11000, 1, {1, 2, 3, 255});
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string path = ::testing::TempDir() + "png_check_" + std::to_string(i) + ".png";
    const std::vector<std::uint8_t> png = Encode(images[i]);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), f), png.size());
    std::fclose(f);
    EXPECT_EQ(std::system(("pngcheck -q '" + path + "'").c_str()), 0) << path;
    std::remove(path.c_str());
  }
}

// An image larger than the largest buffer kept per thread, twice, and buffers released between.
TEST(PngTest, LargeImagesAndReleasedBuffers) {
  RgbaImage img(2600, 1700);  // 17.7 MB of pixels, 13 MB of filtered rows
  for (int y = 0; y < img.Height(); y += 3) img.Set(y % img.Width(), y, {1, 2, 3, 255});
  for (int round = 0; round < 2; ++round) {
    const Decoded d = Decode(Encode(img));
    ASSERT_EQ(d.width, 2600);
    EXPECT_EQ(d.At(3, 3), img.At(3, 3));
    EXPECT_EQ(d.At(4, 3), img.At(4, 3));
    ReleasePngThreadBuffers();
  }
  ReleasePngThreadBuffers();  // nothing kept: does nothing
  std::thread([] { ReleasePngThreadBuffers(); }).join();
}

TEST(PngTest, EncoderErrors) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 4}, {4, 0}}) {
    const auto png = EncodePng(RgbaImage(w, h));
    ASSERT_FALSE(png.has_value());
    EXPECT_EQ(png.error().message(), "PNG encoding failed: the image has no pixels (" +
                                         std::to_string(w) + "x" + std::to_string(h) + ")");
  }
  for (int level : {-1, 10}) {
    for (PngCompressor compressor : {PngCompressor::Chart, PngCompressor::General}) {
      const auto png =
          EncodePng(RgbaImage(1, 1), {.CompressionLevel = level, .Compressor = compressor});
      ASSERT_FALSE(png.has_value());
      EXPECT_EQ(png.error().message(), "PNG encoding failed: compression level " +
                                           std::to_string(level) + " is outside 0..9");
    }
  }
}

// A stream buffer that accepts nothing.
class RefusingBuf : public std::streambuf {
 protected:
  // Both output routes refuse, single characters here and blocks in xsputn, so the failure does
  // not depend on how the bytes are written.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(PngTest, WriteBytes) {
  const std::vector<std::uint8_t> png = Encode(RgbaImage(3, 3));
  std::ostringstream ok;
  ASSERT_TRUE(WriteBytes(ok, png).has_value());
  EXPECT_EQ(ok.str(), std::string(png.begin(), png.end()));

  std::ostringstream bad;
  // The stream has already failed before the call, so nothing may reach its buffer.
  bad.setstate(std::ios::badbit);
  const auto e1 = WriteBytes(bad, png);
  ASSERT_FALSE(e1.has_value());
  EXPECT_EQ(e1.error(), Error("write to stream failed"));
  EXPECT_TRUE(bad.str().empty());

  RefusingBuf refusing;
  // This stream starts in a good state and fails only once bytes are pushed, so checking the state
  // beforehand would not be enough.
  std::ostream failing(&refusing);
  const auto e2 = WriteBytes(failing, png);
  ASSERT_FALSE(e2.has_value());
  EXPECT_EQ(e2.error(), Error("write to stream failed"));
}

}  // namespace
}  // namespace chart::platform
