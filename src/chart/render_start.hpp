// What the three chart kinds share: the first steps of Render (the image size check, the
// provider call, the default font, the DPI) and the default background and canvas styles.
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

// The first steps of every chart kind's Render, on the kind's own copy c of the record: the
// provider's renderer of c's size (MakeRenderer's errors), the default font recorded in c when c
// has none (the font parser's error unchanged), and c's GetDPI handed to the renderer.
template <class Record>
std::expected<std::unique_ptr<Renderer>, Error> StartRender(Record& c, const RendererProvider& rp) {
  auto made = MakeRenderer(rp, c.GetWidth(), c.GetHeight());
  if (!made) return made;
  auto font = DefaultFontFor(c.Font);
  if (!font) return std::unexpected(font.error());
  c.defaultFont = *font;
  (*made)->SetDPI(c.GetDPI());
  return made;
}

// Background and canvas defaults: white fill, white stroke of width 1.
chart::Style BackgroundStyleDefaults();
chart::Style CanvasStyleDefaults();

}  // namespace chart::internal
