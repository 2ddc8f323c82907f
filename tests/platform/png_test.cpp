#include "chart/platform/png.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <vector>

#include "chart/platform/image.hpp"
#include "tests/png_decode.hpp"

namespace chart::platform {
namespace {

using fixtures::Decode;
using fixtures::Decoded;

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
    for (int c = 0; c <= a; ++c) {
      img.Set(c, a,
              {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a - c),
               static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a)});
    }
  }
  const Decoded d = Decode(Encode(img));
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGBA);
  ASSERT_EQ(d.width, 256);
  auto premultiply = [](int c, int a) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
  int failures = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c <= a; ++c) {
      const Rgba8 s = d.At(c, a);
      const Rgba8 back{premultiply(s.R, s.A), premultiply(s.G, s.A), premultiply(s.B, s.A), s.A};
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
      const Decoded d = Decode(Encode(img, {.CompressionLevel = level, .Filter = filter}));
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
          const Decoded d = Decode(Encode(img, {.CompressionLevel = level, .Filter = filter}));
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

TEST(PngTest, EncoderErrors) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 4}, {4, 0}}) {
    const auto png = EncodePng(RgbaImage(w, h));
    ASSERT_FALSE(png.has_value());
    EXPECT_EQ(png.error().message(), "PNG encoding failed: the image has no pixels (" +
                                         std::to_string(w) + "x" + std::to_string(h) + ")");
  }
  for (int level : {-1, 10}) {
    const auto png = EncodePng(RgbaImage(1, 1), {.CompressionLevel = level});
    ASSERT_FALSE(png.has_value());
    EXPECT_EQ(png.error().message(), "PNG encoding failed: compression level " +
                                         std::to_string(level) + " is outside 0..9");
  }
}

// A stream buffer that accepts nothing.
class RefusingBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(PngTest, WriteBytes) {
  const std::vector<std::uint8_t> png = Encode(RgbaImage(3, 3));
  std::ostringstream ok;
  ASSERT_TRUE(WriteBytes(ok, png).has_value());
  EXPECT_EQ(ok.str(), std::string(png.begin(), png.end()));

  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  const auto e1 = WriteBytes(bad, png);
  ASSERT_FALSE(e1.has_value());
  EXPECT_EQ(e1.error(), Error("write to stream failed"));
  EXPECT_TRUE(bad.str().empty());

  RefusingBuf refusing;
  std::ostream failing(&refusing);
  const auto e2 = WriteBytes(failing, png);
  ASSERT_FALSE(e2.has_value());
  EXPECT_EQ(e2.error(), Error("write to stream failed"));
}

}  // namespace
}  // namespace chart::platform
