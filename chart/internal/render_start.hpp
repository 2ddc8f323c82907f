// The first steps every chart kind's Render shares: the image size check, the provider call and
// the default font.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "chart/error.hpp"
#include "chart/renderer.hpp"

namespace chart::internal {

// An error unless width and height both lie in 1 to 16384 ("Invalid image size: ...").
std::expected<void, Error> CheckImageSize(std::int64_t width, std::int64_t height);

// The provider's renderer of that size; its error unchanged, or "The renderer provider gave no
// renderer" for an empty provider or one that gives a null renderer.
std::expected<std::unique_ptr<Renderer>, Error> MakeRenderer(const RendererProvider& rp,
                                                             std::int64_t width,
                                                             std::int64_t height);

// The default font when font is absent, else nothing to record; the font parser's error
// unchanged.
std::expected<FontPtr, Error> DefaultFontFor(const FontPtr& font);

}  // namespace chart::internal
