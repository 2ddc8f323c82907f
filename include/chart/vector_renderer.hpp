// The SVG provider: a vector renderer whose drawing calls become the text of an SVG document,
// written to the stream by Save.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/renderer.hpp"

namespace chart {

// The SVG provider: a vector renderer for width x height pixels. It never fails. Usable as a
// RendererProvider.
CHART_EXPORT std::expected<std::unique_ptr<Renderer>, Error> SVG(std::int64_t width,
                                                                 std::int64_t height);

}  // namespace chart
