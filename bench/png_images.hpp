// The images of charts rendered to PNG, decoded back by libpng: what the PNG encoder benchmarks
// compress.
#pragma once

#include <png.h>

#include <cstdint>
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

}  // namespace chart_bench
