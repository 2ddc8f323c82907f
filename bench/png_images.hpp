// The images the PNG encoder benchmarks compress: charts rendered to PNG and decoded back by
// libpng, and made-up images of the kinds that are hard for a chart compressor (gradients, few
// colours in random order, noise, photo-like).
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/all.hpp"
#include "chart/platform/image.hpp"

namespace chart_bench {

using chart::platform::RgbaImage;

// The premultiplied image of a PNG file, decoded by libpng; empty when it cannot be read.
inline RgbaImage Decode(const std::string& file) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) return {};
  img.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) return {};
  RgbaImage out(static_cast<int>(img.width), static_cast<int>(img.height));
  const std::uint8_t* p = rgba.data();
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x, p += 4) {
      auto pre = [a = p[3]](std::uint8_t c) {
        return static_cast<std::uint8_t>((c * a + 127) / 255);
      };
      out.Set(x, y, {pre(p[0]), pre(p[1]), pre(p[2]), p[3]});
    }
  }
  return out;
}

template <class C>
RgbaImage Rendered(const C& c) {
  std::ostringstream out;
  if (!c.Render(chart::PNG, out)) return {};
  return Decode(out.str());
}

// A width x height image of pixel(x, y), which gives straight (not premultiplied) colours; they
// are premultiplied as the renderer leaves them.
template <class Pixel>
RgbaImage Made(int width, int height, Pixel&& pixel) {
  RgbaImage out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const chart::platform::Rgba8 p = pixel(x, y);
      auto pre = [a = p.A](std::uint8_t c) {
        return static_cast<std::uint8_t>((c * a + 127) / 255);
      };
      out.Set(x, y, {pre(p.R), pre(p.G), pre(p.B), p.A});
    }
  }
  return out;
}

inline std::uint8_t Ramp(int at, int size) {
  return static_cast<std::uint8_t>(size > 1 ? at * 255 / (size - 1) : 0);
}

// Colours changing along x (every row alike).
inline RgbaImage HorizontalGradient(int w, int h) {
  return Made(w, h, [&](int x, int) {
    const std::uint8_t t = Ramp(x, w);
    return chart::platform::Rgba8{t, static_cast<std::uint8_t>(64 + t / 2),
                                  static_cast<std::uint8_t>(255 - t), 255};
  });
}

// Colours changing along y (every row flat).
inline RgbaImage VerticalGradient(int w, int h) {
  return Made(w, h, [&](int, int y) {
    const std::uint8_t t = Ramp(y, h);
    return chart::platform::Rgba8{t, static_cast<std::uint8_t>(64 + t / 2),
                                  static_cast<std::uint8_t>(255 - t), 255};
  });
}

// Colours changing along both axes: each row is the one above moved by a pixel or so.
inline RgbaImage DiagonalGradient(int w, int h) {
  return Made(w, h, [&](int x, int y) {
    const std::uint8_t t = Ramp(x + y, w + h - 1);
    const std::uint8_t u = Ramp(y, h);
    return chart::platform::Rgba8{t, u, static_cast<std::uint8_t>(255 - t), 255};
  });
}

// One colour fading from opaque to transparent along x; with diagonal, along x + y.
inline RgbaImage AlphaGradient(int w, int h, bool diagonal) {
  return Made(w, h, [&](int x, int y) {
    const std::uint8_t a = diagonal ? Ramp(x + y, w + h - 1) : Ramp(x, w);
    return chart::platform::Rgba8{0, 116, 217, static_cast<std::uint8_t>(255 - a)};
  });
}

// Each pixel one of colours (1..8) at random.
inline RgbaImage FewColours(int w, int h, int colours) {
  static constexpr chart::platform::Rgba8 kPalette[8] = {
      {255, 255, 255, 255}, {0, 116, 217, 255}, {255, 65, 54, 255},  {46, 204, 64, 255},
      {17, 17, 17, 255},    {255, 220, 0, 255}, {177, 13, 201, 255}, {127, 219, 255, 255}};
  std::mt19937 rng(11);
  return Made(w, h, [&](int, int) { return kPalette[rng() % static_cast<unsigned>(colours)]; });
}

// Random bytes; with translucent, random alpha too.
inline RgbaImage Noise(int w, int h, bool translucent) {
  std::mt19937 rng(12);
  return Made(w, h, [&](int, int) {
    const std::uint32_t v = rng();
    return chart::platform::Rgba8{
        static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
        static_cast<std::uint8_t>(v >> 16),
        translucent ? static_cast<std::uint8_t>(v >> 24) : std::uint8_t{255}};
  });
}

// Smooth shapes with a little grain, as a photograph has.
inline RgbaImage PhotoLike(int w, int h) {
  std::mt19937 rng(13);
  return Made(w, h, [&](int x, int y) {
    auto channel = [&](double v) {
      v += static_cast<int>(rng() % 7) - 3;
      return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    const double fx = x / 47.0, fy = y / 31.0;
    return chart::platform::Rgba8{channel(128 + 70 * std::sin(fx) + 40 * std::cos(fy)),
                                  channel(110 + 60 * std::sin(fx * 0.7 + fy)),
                                  channel(90 + 50 * std::cos(fx * 1.3 - fy * 0.5)), 255};
  });
}

}  // namespace chart_bench
