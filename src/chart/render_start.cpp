/*
 * Guards the start of a render and supplies its default styles and font. The size is tested before
 * the provider, and the provider before its result, so each step can rely on the one before.
 */
#include "chart/render_start.hpp"

#include "chart/defaults.hpp"

namespace chart::internal {

std::expected<std::unique_ptr<Renderer>, Error> MakeRenderer(const RendererProvider& rp,
                                                             std::int64_t width,
                                                             std::int64_t height) {
  auto valid = [](std::int64_t v) { return v >= 1 && v <= kMaxVectorImageSize; };
  if (!valid(width) || !valid(height)) return std::unexpected(Error(kInvalidVectorImageSizeError));
  const Error none(kNoRendererError);
  if (!rp) return std::unexpected(none);
  auto made = rp(width, height);
  if (!made) return std::unexpected(made.error());
  // StartRender calls SetDPI through this pointer without a test of its own.
  if (*made == nullptr) return std::unexpected(none);
  return made;
}

std::expected<FontPtr, Error> DefaultFontFor(const FontPtr& font) {
  // An empty pointer here is a success, not an error; StartRender stores it over whatever
  // defaultFont held.
  if (font) return FontPtr();
  return GetDefaultFont();
}

chart::Style BackgroundStyleDefaults() {
  return chart::Style{.StrokeWidth = 1.0,
                      .StrokeColor = DefaultBackgroundStrokeColor,
                      .FillColor = DefaultBackgroundColor};
}

chart::Style CanvasStyleDefaults() {
  return chart::Style{
      .StrokeWidth = 1.0, .StrokeColor = DefaultCanvasStrokeColor, .FillColor = DefaultCanvasColor};
}

}  // namespace chart::internal
