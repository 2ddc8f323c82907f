// The PNG provider: a raster renderer that draws anti-aliased shapes and text into an RGBA image
// and saves it as PNG.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "chart/error.hpp"
#include "chart/renderer.hpp"

namespace chart {

// A raster renderer over a transparent width x height image, at 96 DPI until SetDPI. A width or
// height below 1 or above kMaxImageSize (16384) gives kInvalidImageSizeError.
std::expected<std::unique_ptr<Renderer>, Error> PNG(std::int64_t width, std::int64_t height);

}  // namespace chart
