// Images painted pixel by pixel, for the tests of the PNG encoder.
#pragma once

#include "chart/platform/image.hpp"

namespace chart::fixtures {

// A w x h image whose pixel (x, y) is pixel(x, y), an Rgba8.
template <class Pixel>
platform::RgbaImage PaintedImage(int w, int h, Pixel pixel) {
  platform::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.Set(x, y, pixel(x, y));
  }
  return img;
}

}  // namespace chart::fixtures
