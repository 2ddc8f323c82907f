// The chart compressor's files checked by readers from outside it: a strict reader of the deflate
// format (tests/strict_inflate.hpp), libpng and zlib; and its size against libdeflate's.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if CHART_TEST_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "chart/bar_chart.hpp"
#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/legend.hpp"
#include "chart/pie_chart.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/value.hpp"
#include "tests/painted_image.hpp"
#include "tests/png_decode.hpp"
#include "tests/strict_inflate.hpp"

namespace chart::platform {
namespace {

// The file of img from the chart compressor, which the strict reader must accept.
strict::PngFile EncodeChecked(const RgbaImage& img, std::vector<std::uint8_t>* file = nullptr) {
  auto png = EncodePng(img, {.Compressor = PngCompressor::ChartOnly});
  if (!png) {
    ADD_FAILURE() << png.error().message();
    return {};
  }
  strict::PngFile read = strict::ReadPng(png->data(), png->size());
  EXPECT_TRUE(read.Ok()) << read.error;
  if (file != nullptr) *file = std::move(*png);
  return read;
}

// libpng decodes file to img's pixels: exact where opaque; where translucent, the decoded colour
// premultiplied again is img's.
void ExpectPixels(const std::vector<std::uint8_t>& file, const RgbaImage& img) {
  const fixtures::Decoded d = fixtures::Decode(file);
  ASSERT_EQ(d.width, img.Width());
  ASSERT_EQ(d.height, img.Height());
  int bad = 0;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      const Rgba8 s = d.At(x, y);
      auto premultiply = [&](std::uint8_t c) {
        return static_cast<std::uint8_t>((c * s.A + 127) / 255);
      };
      const Rgba8 back{premultiply(s.R), premultiply(s.G), premultiply(s.B), s.A};
      if (back != img.At(x, y) && ++bad <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(bad, 0);
}

Rgba8 Noise(std::mt19937& rng, bool opaque) {
  const std::uint32_t v = rng();
  const auto a = static_cast<std::uint8_t>(opaque ? 255 : 1 + (v >> 24) % 255);
  auto c = [&](int shift) { return static_cast<std::uint8_t>(((v >> shift) & 0xff) * a / 255); };
  return {c(0), c(8), c(16), a};
}

// Rows of 3 or 4 bytes a pixel whose row above, or the row above that, lies just inside or just
// outside the 32 KiB window (a row is 3 * width + 1 or 4 * width + 1 bytes): noise rows that repeat
// one and two rows down, a row that is half a copy, and flat rows. Each decodes to its pixels.
TEST(PngChartCompressor, RoundTripsAtTheWindowEdges) {
  std::mt19937 rng(5);
  for (const int width : {5461, 5462, 5463, 8191, 8192, 8193, 10921, 10922, 10923, 10924, 16384}) {
    for (const bool opaque : {true, false}) {
      SCOPED_TRACE(std::to_string(width) + (opaque ? " RGB" : " RGBA"));
      RgbaImage img(width, 9);
      for (int x = 0; x < width; ++x) img.Set(x, 0, Noise(rng, opaque));
      for (int x = 0; x < width; ++x) img.Set(x, 1, {9, 9, 9, 255});
      for (int x = 0; x < width; ++x) img.Set(x, 2, img.At(x, 0));  // two rows down
      for (int x = 0; x < width; ++x) img.Set(x, 3, img.At(x, 2));  // one row down
      for (int x = 0; x < width; ++x) {
        img.Set(x, 4, x < width / 2 ? Noise(rng, opaque) : img.At(x, 3));
      }
      for (int x = 0; x < width; ++x) img.Set(x, 5, img.At(x, 4));
      for (int x = 0; x < width; ++x) img.Set(x, 6, img.At(x, 3));
      for (int x = 0; x < width; ++x) img.Set(x, 7, {9, 9, 9, 255});
      for (int x = 0; x < width; ++x) img.Set(x, 8, Noise(rng, opaque));
      std::vector<std::uint8_t> file;
      const strict::PngFile png = EncodeChecked(img, &file);
      EXPECT_EQ(png.color_type, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA);
      ExpectPixels(file, img);
    }
  }
}

// Repeats at the window's limits, in one long row: 30 noisy pixels seen again 32,766 or 32,769
// bytes later (RGB), or 32,768 bytes later (RGBA, the farthest a match may reach); and images of
// noisy rows repeated one or two rows down, whose blocks of matches cover far more than the window
// and whose matches reach back across the window's moves.
TEST(PngChartCompressor, RoundTripsRepeatsAtTheWindowsLimits) {
  std::mt19937 rng(11);
  struct Case {
    std::string name;
    RgbaImage img;
  };
  std::vector<Case> cases;
  for (const int back : {10922, 10923}) {
    RgbaImage img(12000, 1);
    for (int x = 0; x < 12000; ++x) img.Set(x, 0, {250, 250, 250, 255});
    for (int x = 0; x < 30; ++x) img.Set(x, 0, Noise(rng, true));
    for (int x = 0; x < 30; ++x) img.Set(x + back, 0, img.At(x, 0));
    cases.push_back({"12000x1, 30 pixels again " + std::to_string(back * 3) + " bytes on", img});
  }
  {
    RgbaImage img(12000, 1);
    for (int x = 0; x < 30; ++x) img.Set(x, 0, Noise(rng, false));
    for (int x = 0; x < 30; ++x) img.Set(x + 8192, 0, img.At(x, 0));
    cases.push_back({"12000x1 RGBA, 30 pixels again 32768 bytes on", img});
  }
  {
    RgbaImage img(6000, 80);
    for (int x = 0; x < 6000; ++x) img.Set(x, 0, Noise(rng, true));
    for (int y = 1; y < 80; ++y) {
      for (int x = 0; x < 6000; ++x) img.Set(x, y, img.At(x, 0));
    }
    cases.push_back({"6000x80 repeated rows", img});
  }
  {
    RgbaImage img(7000, 30);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 7000; ++x) img.Set(x, y, y < 2 ? Noise(rng, false) : img.At(x, y - 2));
    }
    cases.push_back({"7000x30 RGBA, rows repeated two rows down", img});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> file;
    EncodeChecked(c.img, &file);
    ExpectPixels(file, c.img);
  }
}

// Rows of runs of one colour, a new colour each run, whose lengths are 19 sizes that take one
// length code each, with counts that follow the Fibonacci numbers (1, 1, 2, 3, ... 4181 runs), in
// random order: the optimal Huffman code of such a block is deeper than the 15 bits the format
// allows, so that its lengths must be limited. The strict reader checks each code.
TEST(PngChartCompressor, SkewedBlocksKeepCodesWithin15Bits) {
  constexpr int kPixelsPerRun[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 12,
                                   13, 16, 18, 21, 24, 29, 34, 40, 46};
  for (const int chain : {18, 19}) {
    for (const unsigned seed : {0u, 1u, 2u, 3u}) {
      SCOPED_TRACE("chain " + std::to_string(chain) + " seed " + std::to_string(seed));
      std::vector<int> runs;
      for (int k = 0, a = 1, b = 1; k < chain; ++k, b = a + b, a = b - a) {
        runs.insert(runs.end(), static_cast<std::size_t>(a), kPixelsPerRun[chain - 1 - k]);
      }
      std::mt19937 rng(seed);
      for (std::size_t i = runs.size() - 1; i > 0; --i) std::swap(runs[i], runs[rng() % (i + 1)]);
      int width = 0;
      for (const int n : runs) width += n;
      RgbaImage img(width, 1);
      int x = 0;
      for (const int n : runs) {
        const Rgba8 c{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                      static_cast<std::uint8_t>(rng()), 255};
        for (int i = 0; i < n; ++i) img.Set(x++, 0, c);
      }
      std::vector<std::uint8_t> file;
      EncodeChecked(img, &file);
      ExpectPixels(file, img);
    }
  }
}

#if CHART_TEST_LIBDEFLATE

// libdeflate's zlib stream of data at level.
std::size_t LibdeflateSize(const std::vector<std::uint8_t>& data, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(c, data.size()));
  const std::size_t size =
      libdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size());
  libdeflate_free_compressor(c);
  return size;
}

// On flat, chart-like and noisy images the chart compressor's stream stays within 1.5 times
// libdeflate's at level 6 on the same rows (and 64 bytes), so that a doubling shows.
TEST(PngChartCompressor, SizeStaysNearLibdeflateLevel6) {
  std::mt19937 rng(13);
  struct Case {
    std::string name;
    RgbaImage img;
  };
  std::vector<Case> cases;
  auto add = [&](std::string name, int w, int h, auto pixel) {
    cases.push_back({std::move(name), fixtures::PaintedImage(w, h, pixel)});
  };
  add("flat", 1024, 400, [](int, int) { return Rgba8{255, 255, 255, 255}; });
  add("flat transparent", 1024, 400, [](int, int) { return Rgba8{}; });
  auto chartLike = [](int x, int y) {
    if (x == 60 || y == 360) return Rgba8{40, 40, 40, 255};  // axes
    if (x > 60 && y < 360 && (x % 100 == 0 || y % 60 == 0)) return Rgba8{220, 220, 220, 255};
    if (std::abs(y - 200 - static_cast<int>(120 * std::sin(x * 0.02))) < 2) {
      return Rgba8{30, 100, 200, 255};  // a line
    }
    if (x > 700 && x < 760 && y > 150 && y < 360) return Rgba8{200, 60, 60, 255};       // a bar
    if (y > 370 && y < 382 && (x * 7 + y * 3) % 11 < 4) return Rgba8{60, 60, 60, 255};  // text
    return Rgba8{255, 255, 255, 255};
  };
  add("chart-like", 1024, 400, chartLike);
  add("noise", 400, 300, [&](int, int) { return Noise(rng, true); });
  add("translucent noise", 300, 200, [&](int, int) { return Noise(rng, false); });
  for (const Case& c : cases) {
    const strict::PngFile png = EncodeChecked(c.img);
    // The rows as zlib inflates them, also where the strict reader stopped early.
    const std::size_t bpp = png.color_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
    std::vector<std::uint8_t> rows((c.img.Width() * bpp + 1) * c.img.Height());
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, png.stream.data(), png.stream.size()), Z_OK);
    const std::size_t reference = LibdeflateSize(rows, 6);
    EXPECT_LE(png.stream.size(), reference * 3 / 2 + 64)
        << c.name << ": " << png.stream.size() << " bytes, libdeflate level 6 " << reference;
  }
}

#endif

// Charts as the library renders them pass the strict reader: lines with a legend, bars, a pie.
TEST(PngChartCompressor, RenderedChartsPassTheStrictReader) {
  std::vector<double> xs, ys;
  for (int i = 0; i < 500; ++i) {
    xs.push_back(i);
    ys.push_back(std::sin(i * 0.05) * 10 + i * 0.01);
  }
  Chart line{.Series = {ContinuousSeries{.Name = "values", .XValues = xs, .YValues = ys}}};
  line.Elements = {Legend(line)};
  BarChart bars{.Width = 600,
                .Height = 300,
                .Bars = {{.Label = "a", .Value = 3}, {.Label = "b", .Value = 5}}};
  PieChart pie{.Width = 300,
               .Height = 300,
               .Values = {{.Label = "x", .Value = 1}, {.Label = "y", .Value = 2}}};
  std::vector<std::string> files;
  auto render = [&](const auto& chart) {
    std::ostringstream out;
    const auto done = chart.Render(PNG, out);
    EXPECT_TRUE(done) << done.error().message();
    files.push_back(out.str());
  };
  render(line);
  render(bars);
  render(pie);
  for (const std::string& file : files) {
    const strict::PngFile png =
        strict::ReadPng(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    EXPECT_TRUE(png.Ok()) << png.error;
  }
}

// Streams that break the format in ways zlib may let pass: the strict reader names each fault.
TEST(PngStrictReader, RejectsWhatTheFormatForbids) {
  // Deflate bits, least significant first; Huffman codes go most significant bit first.
  struct Bits {
    std::vector<std::uint8_t> bytes;
    int used = 0;
    void Put(std::uint32_t value, int n) {
      for (int i = 0; i < n; ++i) {
        if (used % 8 == 0) bytes.push_back(0);
        bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << (used % 8));
        ++used;
      }
    }
    void Code(std::uint32_t code, int n) {
      for (int i = n - 1; i >= 0; --i) Put((code >> i) & 1, 1);
    }
    // A symbol of the fixed literal/length code.
    void Fixed(int s) {
      if (s < 144) return Code(0x30 + s, 8);
      if (s < 256) return Code(0x190 + s - 144, 9);
      if (s < 280) return Code(s - 256, 7);
      Code(0xc0 + s - 280, 8);
    }
  };
  // The zlib stream of blocks whose data is the bytes of out.
  auto zlib = [](const Bits& bits, const std::string& out) {
    std::vector<std::uint8_t> z(2 + bits.bytes.size());
    z[0] = 0x78;
    z[1] = 0x01;
    std::copy(bits.bytes.begin(), bits.bytes.end(), z.begin() + 2);
    const auto adler = static_cast<std::uint32_t>(
        adler32(1, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
      z.push_back(static_cast<std::uint8_t>(adler >> shift));
    return z;
  };
  struct Case {
    std::string name;
    std::string out;    // what the stream holds
    std::string error;  // the strict reader's, empty when sound
    std::vector<std::uint8_t> stream;
  };
  std::vector<Case> cases;
  auto fixedMatch = [&](std::string name, int code, int extra, int extraBits, int dcode,
                        std::string out, std::string error) {
    Bits b;
    b.Put(1, 1);  // final
    b.Put(1, 2);  // fixed codes
    b.Fixed('a');
    b.Fixed(code);
    b.Put(static_cast<std::uint32_t>(extra), extraBits);
    b.Code(static_cast<std::uint32_t>(dcode), 5);
    b.Fixed(256);
    cases.push_back({std::move(name), out, std::move(error), zlib(b, out)});
  };
  fixedMatch("258 as code 285", 285, 0, 0, 0, std::string(259, 'a'), "");
  fixedMatch("258 as code 284", 284, 31, 5, 0, std::string(259, 'a'), "length 258 as code 284");
  fixedMatch("length code 286", 286, 0, 0, 0, "", "length code 286");
  fixedMatch("distance code 30", 257, 0, 0, 30, "", "distance code 30");
  fixedMatch("distance 2 after 1 byte", 257, 0, 0, 1, "", "distance 2 back from byte 1");
  {
    Bits b;
    b.Put(1, 1);
    b.Put(0, 2);                                               // stored
    b.Put(0, 5);                                               // to the byte
    for (const std::uint32_t v : {3u, 0xfffdu}) b.Put(v, 16);  // NLEN is ~2, not ~3
    for (const char c : std::string("abc")) b.Put(static_cast<std::uint8_t>(c), 8);
    cases.push_back({"NLEN", "abc", "a stored block whose NLEN is not ~LEN", zlib(b, "abc")});
  }
  {
    Bits b;
    b.Put(1, 1);
    b.Put(2, 2);   // dynamic codes
    b.Put(30, 5);  // 287 literal/length codes
    b.Put(0, 5);
    b.Put(0, 4);
    for (int k = 0; k < 4; ++k) b.Put(0, 3);
    cases.push_back({"HLIT", "", "a header for 287 literal/length codes", zlib(b, "")});
  }
  {
    std::vector<std::uint8_t> z = {0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    cases.push_back({"a byte after the checksum", "", "1 bytes after the checksum", z});
  }
  for (const Case& c : cases) {
    const strict::Inflated got = strict::InflateZlib(c.stream.data(), c.stream.size());
    EXPECT_EQ(got.error, c.error) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(std::string(got.data.begin(), got.data.end()), c.out) << c.name;
    }
  }
  // zlib takes the length 258 sent as code 284 for a sound stream.
  std::vector<std::uint8_t> out(300);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, cases[1].stream.data(), cases[1].stream.size()), Z_OK);
  EXPECT_EQ(size, 259u);
}

}  // namespace
}  // namespace chart::platform
