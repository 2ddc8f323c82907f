// The image size every chart kind accepts before it asks a provider for a renderer.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/error.hpp"

namespace chart::internal {

// The largest width or height, in pixels, that a chart renders.
inline constexpr std::int64_t kMaxChartImageSize = 16384;

// An error when width or height lies outside 1..kMaxChartImageSize, else nothing.
inline std::optional<Error> CheckImageSize(std::int64_t width, std::int64_t height) {
  auto valid = [](std::int64_t v) { return v >= 1 && v <= kMaxChartImageSize; };
  if (valid(width) && valid(height)) return std::nullopt;
  return Error("Invalid image size: width and height must be between 1 and 16384 pixels");
}

}  // namespace chart::internal
