// The library's look when a caller sets nothing: named colours, default colours, paddings, the
// series and bar palettes, and the embedded default font (Roboto Medium).
#pragma once

#include <array>
#include <cstdint>
#include <expected>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/renderer.hpp"

namespace chart {

// The chart package's named colours; its ColorBlack differs from drawing::ColorBlack.
inline constexpr Color ColorWhite{255, 255, 255, 255};
inline constexpr Color ColorBlue{0, 116, 217, 255};
inline constexpr Color ColorRed{217, 0, 116, 255};
inline constexpr Color ColorBlack{51, 51, 51, 255};
inline constexpr Color ColorLightGray{239, 239, 239, 255};

inline constexpr Color DefaultBackgroundColor{255, 255, 255, 255};
inline constexpr Color DefaultBackgroundStrokeColor{255, 255, 255, 255};
inline constexpr Color DefaultCanvasColor{255, 255, 255, 255};
inline constexpr Color DefaultCanvasStrokeColor{255, 255, 255, 255};
inline constexpr Color DefaultTextColor{51, 51, 51, 255};
inline constexpr Color DefaultAxisColor{51, 51, 51, 255};
inline constexpr Color DefaultAnnotationFillColor{255, 255, 255, 255};

inline constexpr Box DefaultBackgroundPadding{5, 5, 5, 5};
inline constexpr Box DefaultAnnotationPadding{5, 5, 5, 5};

// The series colours.
inline constexpr std::array<Color, 5> DefaultColors{{
    {0, 116, 217, 255},
    {0, 217, 101, 255},
    {217, 0, 116, 255},
    {0, 217, 210, 255},
    {217, 101, 0, 255},
}};

// The bar and slice colours: four of their own, then DefaultColors.
inline constexpr std::array<Color, 9> DefaultAlternateColors{{
    {106, 195, 203, 255},
    {42, 190, 137, 255},
    {110, 128, 139, 255},
    {240, 174, 90, 255},
    {0, 116, 217, 255},
    {0, 217, 101, 255},
    {217, 0, 116, 255},
    {0, 217, 210, 255},
    {217, 101, 0, 255},
}};

// DefaultColors[index mod 5]. Negative indexes count around the palette the same way (-1 is the
// last colour).
CHART_EXPORT Color GetDefaultColor(std::int64_t index);
// DefaultAlternateColors[index mod 9], negative indexes as in GetDefaultColor.
CHART_EXPORT Color GetAlternateColor(std::int64_t index);

// The embedded default font, parsed once per process and shared; thread-safe. A failed parse is
// returned and not cached.
CHART_EXPORT std::expected<FontPtr, Error> GetDefaultFont();

}  // namespace chart
