// The raster graphic context: paints paths into an RGBA image. The current path is flattened
// through chains of stages (dasher and stroker for strokes, the transform, the rasteriser feed)
// into two anti-aliasing rasterisers, one for fills and one for strokes, whose coverage is
// composited in one colour through a span painter. Text becomes glyph outlines of a TrueType
// font in the current path; text bounds are measured over the glyph outline points.
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "chart/drawing/dasher.hpp"
#include "chart/drawing/flattener.hpp"
#include "chart/drawing/path.hpp"
#include "chart/drawing/stack_graphic_context.hpp"
#include "chart/drawing/stroker.hpp"
#include "chart/export.hpp"
#include "chart/platform/error.hpp"
#include "chart/platform/font.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/raster.hpp"

namespace chart::drawing {

// Composites the coverage spans of a rasterisation in one colour.
using Painter = platform::Painter;

// The error of text operations without a font.
inline constexpr std::string_view kNoFontError = "No font loaded, cannot continue";
inline constexpr std::string_view kInvalidImageTypeError =
    "NewRasterGraphicContext() :: invalid image type";

// Dashes shorter than this (the whole list, in device pixels) are drawn as this long, keeping
// their proportions: finer dashes only shade the line, as these do, but cost a boundary each.
inline constexpr double kMinDashPeriod = 0.25;

// Text bounds relative to the first glyph's origin on the baseline (y negative above it).
struct StringBounds {
  double Left{};
  double Top{};
  double Right{};
  double Bottom{};
};

// Adds one glyph contour to path: the points (26.6, y upward) become pixels, y flipped, offset by
// (dx, dy); on-curve points are joined by lines, off-curve points are quadratic control points
// (with the implied on-curve point between two of them), and the contour returns to its first
// point. The first point counts as on the curve. An empty contour adds nothing.
CHART_EXPORT void DrawContour(PathBuilder& path, std::span<const platform::GlyphPoint> ps,
                              double dx, double dy);

class CHART_EXPORT RasterGraphicContext final : public StackGraphicContext {
 public:
  // Paints into img with the RGBA span painter; the image must outlive the context.
  explicit RasterGraphicContext(platform::RgbaImage& img);
  // Paints into img through painter; both must outlive the context.
  RasterGraphicContext(platform::RgbaImage& img, Painter& painter);
  RasterGraphicContext(const RasterGraphicContext&) = delete;
  RasterGraphicContext& operator=(const RasterGraphicContext&) = delete;

  // Resolution for text; 96 when made. Setting it recomputes the font scale.
  void SetDPI(double dpi);
  double GetDPI() const { return DPI; }
  // Sets the font size in points and recomputes the font scale (points x DPI, in 1/64 pixel per
  // em: an em is points x DPI / 64 pixels).
  void SetFontSize(double points) override;

  // Paint the given paths, then the current path, and empty the current path. Stroke uses the
  // non-zero rule, the line width, the dashes and the stroke colour; Fill the state's fill rule
  // and the fill colour; FillStroke paints the fill and then the stroke over it, flattening
  // each path once. Nothing is painted while the transform is singular or not finite (nothing
  // it maps has area), and no stroke while the line width is 0, negative or not finite. Paths
  // that lie wholly outside the image (text far off it, say) are not flattened at all.
  template <std::same_as<Path>... P>
  void Stroke(const P&... paths) {
    stroke({&paths...});
  }
  template <std::same_as<Path>... P>
  void Fill(const P&... paths) {
    fill({&paths...});
  }
  template <std::same_as<Path>... P>
  void FillStroke(const P&... paths) {
    fillStroke({&paths...});
  }

  // Adds the glyph outlines of s (UTF-8; a byte that is not valid UTF-8 is U+FFFD) to the
  // current path, the first glyph's origin at (x, y) on the baseline; gives the advance width.
  // Kerning applies between glyphs; a character the font lacks draws its glyph 0. A glyph the
  // font cannot load stops the text there with the font's error.
  std::expected<double, platform::Error> CreateStringPath(std::string_view s, double x, double y);

  // The bounds of the glyph outline points (on and off the curve) of s drawn from (0, 0).
  // Text with no outline point (empty, or only blanks) leaves Left and Top at the largest finite
  // double and Right and Bottom at 0: callers check before turning them into integers. A glyph
  // the font cannot load gives the font's error.
  std::expected<StringBounds, platform::Error> GetStringBounds(std::string_view s);

 private:
  RasterGraphicContext(platform::RgbaImage& img, Painter* painter,
                       std::unique_ptr<platform::RgbaPainter> own);
  void recalc();
  std::int32_t fontScale() const;
  std::expected<void, platform::Error> drawGlyph(std::uint32_t glyph, double dx, double dy);
  bool transformCanShow() const;
  void setUpFill();
  Flattener* setUpStroke();
  void flattenAll(std::initializer_list<const Path*> paths, Flattener& head);
  // False when every point of the paths (and of the current path), grown by reach user units,
  // maps outside the image: nothing they paint can show.
  bool pathsCanShow(std::initializer_list<const Path*> paths, double reach) const;
  void paint(platform::Rasterizer& rasterizer, Color color);
  void reserveStroke(std::initializer_list<const Path*> paths);
  void stroke(std::initializer_list<const Path*> paths);
  void fill(std::initializer_list<const Path*> paths);
  void fillStroke(std::initializer_list<const Path*> paths);

  platform::RgbaImage* img;
  std::unique_ptr<platform::RgbaPainter> ownPainter;
  Painter* painter;
  platform::Rasterizer fillRasterizer;
  platform::Rasterizer strokeRasterizer;
  platform::GlyphBuffer glyphBuf;
  double DPI = 96;

  // The stages of the two chains, kept so their storage is reused from painting to painting.
  FtLineBuilder fillBuilder;
  Transformer fillTransformer;
  FtLineBuilder strokeBuilder;
  Transformer strokeTransformer;
  LineStroker stroker;
  std::optional<DashVertexConverter> dasher;
  std::vector<double> scaledDash;
  DemuxFlattener demux;
};

// A context over img with the RGBA span painter; a null image gives the error
// "NewRasterGraphicContext() :: invalid image type". The image must outlive the context.
CHART_EXPORT std::expected<std::unique_ptr<RasterGraphicContext>, platform::Error>
NewRasterGraphicContext(platform::RgbaImage* img);

// A context over img painting through painter; both must outlive the context.
CHART_EXPORT std::unique_ptr<RasterGraphicContext> NewRasterGraphicContextWithPainter(
    platform::RgbaImage& img, Painter& painter);

}  // namespace chart::drawing
