// Decodes PNG files with libpng itself (never with the library's own code), for tests that check
// pixels of what the library wrote.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/platform/image.hpp"

namespace chart::fixtures {

struct Decoded {
  int color_type = -1;  // from the IHDR chunk: 2 RGB, 6 RGBA
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight (not premultiplied) RGBA
  platform::Rgba8 At(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

inline Decoded Decode(const std::uint8_t* file, std::size_t size) {
  Decoded d;
  if (size < 33) {
    ADD_FAILURE() << "too short for a PNG";
    return d;
  }
  d.color_type = file[25];
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file, size)) {
    ADD_FAILURE() << "libpng cannot read it: " << img.message;
    return d;
  }
  img.format = PNG_FORMAT_RGBA;
  d.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, d.rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode it: " << img.message;
  }
  d.width = static_cast<int>(img.width);
  d.height = static_cast<int>(img.height);
  return d;
}

inline Decoded Decode(const std::vector<std::uint8_t>& file) {
  return Decode(file.data(), file.size());
}

inline Decoded Decode(const std::string& file) {
  return Decode(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

}  // namespace chart::fixtures
