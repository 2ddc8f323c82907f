// The error value of every fallible operation: `chart::Error`, holding the exact message text,
// and the messages the renderers and the chart kinds return, so callers can compare against them.
#pragma once

#include <cstdint>

#include "chart/platform/error.hpp"

namespace chart {

using Error = platform::Error;

// The largest width or height a raster (PNG) image may have.
inline constexpr std::int64_t kMaxImageSize = 16384;
// A raster image size outside 1 to kMaxImageSize.
inline constexpr const char* kInvalidImageSizeError =
    "Invalid image size: width and height must be between 1 and 16384 pixels";
// The largest width or height a chart asks of any other renderer: 2^53, the magnitude up to which
// pixel values stay exact as doubles and the saturating pixel arithmetic never saturates.
inline constexpr std::int64_t kMaxVectorImageSize = std::int64_t{1} << 53;
// A chart size outside 1 to kMaxVectorImageSize, whatever the renderer.
inline constexpr const char* kInvalidVectorImageSizeError =
    "Invalid image size: width and height must be between 1 and 9007199254740992 pixels";
// An empty renderer provider, or one that gives a null renderer.
inline constexpr const char* kNoRendererError = "The renderer provider gave no renderer";
// Render of a Chart without series, a BarChart without bars, a PieChart without values.
inline constexpr const char* kNoSeriesError = "Please provide at least one series";
inline constexpr const char* kNoBarsError = "Please provide at least one bar.";
inline constexpr const char* kNoValuesError = "Please provide at least one value.";
// Render of a Chart whose x, primary y or secondary y range spans an infinite, NaN or zero extent.
inline constexpr const char* kInvalidXRangeError = "Invalid (infinite or NaN) x-range delta";
inline constexpr const char* kInvalidYRangeError = "Invalid (infinite or NaN) y-range delta";
inline constexpr const char* kInvalidYSecondaryRangeError =
    "Invalid (infinite or NaN) y-secondary-range delta";
// Save of the SVG renderer when the stream fails.
inline constexpr const char* kSvgWriteError = "svg: writing the document failed";

}  // namespace chart
