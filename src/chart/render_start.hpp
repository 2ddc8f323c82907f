// What the three chart kinds share: the first steps of Render (the image size check, the
// provider call, the default font) and the default background and canvas styles.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "chart/error.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"

namespace chart::internal {

// The provider's renderer of that size. A width or height outside 1 to kMaxVectorImageSize gives
// kInvalidVectorImageSizeError before the provider is asked (the raster provider refuses more
// than kMaxImageSize itself); the provider's error passes unchanged; an empty
// provider, or one that gives a null renderer, gives "The renderer provider gave no renderer".
std::expected<std::unique_ptr<Renderer>, Error> MakeRenderer(const RendererProvider& rp,
                                                             std::int64_t width,
                                                             std::int64_t height);

// The default font when font is absent, else nothing to record; the font parser's error
// unchanged.
std::expected<FontPtr, Error> DefaultFontFor(const FontPtr& font);

// Background and canvas defaults: white fill, white stroke of width 1.
chart::Style BackgroundStyleDefaults();
chart::Style CanvasStyleDefaults();

}  // namespace chart::internal
