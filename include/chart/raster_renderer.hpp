// The PNG provider: a raster renderer that draws anti-aliased shapes and text into an RGBA image
// and saves it as PNG.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/renderer.hpp"

namespace chart {

// A raster renderer over a transparent width x height image, at 96 DPI until SetDPI. A width or
// height below 1 or above kMaxImageSize (16384) gives kInvalidImageSizeError.
CHART_EXPORT std::expected<std::unique_ptr<Renderer>, Error> PNG(std::int64_t width,
                                                                 std::int64_t height);

// Frees the buffers that renders keep on the calling thread for its next render (for PNG the
// rasteriser's, the stroker's and the PNG encoder's, tens of MiB after a large chart; for SVG the
// document's, up to 16 MiB). Later renders on the thread allocate and keep them again. Other
// threads' buffers are untouched; each thread's are freed when it ends.
CHART_EXPORT void ReleaseThreadBuffers();

}  // namespace chart
