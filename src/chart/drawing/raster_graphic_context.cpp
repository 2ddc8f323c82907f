/*
 * Turns the current path, and any paths passed in, into pixels of an image. A fill runs from
 * Flatten through the transform into the fill rasteriser; a stroke runs through the optional
 * dasher, the stroker and then the transform into its own rasteriser. The chains are set up again
 * for each operation from the current state, so changes to transform, width or dash take effect at
 * the next one. Painting empties the rasteriser and the current path. Text is added to that same
 * path as glyph outlines and shows only once it is filled or stroked.
 */
#include "chart/drawing/raster_graphic_context.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/drawing/units.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart::drawing {

namespace {

platform::Rgba16 toRgba16(Color c) {
  const auto v = c.RGBA();  // each at most 0xffff
  return {static_cast<std::uint16_t>(v[0]), static_cast<std::uint16_t>(v[1]),
          static_cast<std::uint16_t>(v[2]), static_cast<std::uint16_t>(v[3])};
}

// The image's size for its rasterisers.
int side(int v) { return std::max(v, 0); }

}  // namespace

// Bit 0 of Flags marks a point on the curve; the others are quadratic control points. Two control
// points in a row imply a curve point halfway between them. From on (0, 0), off (10, 0), off (10,
// 10), on (0, 10) come a curve to (10, 5), a curve to (0, 10) and a closing line to (0, 0). The
// first point is used as the start without a look at its flag.
void DrawContour(PathBuilder& path, std::span<const platform::GlyphPoint> ps, double dx,
                 double dy) {
  if (ps.empty()) return;
  auto at = [&](std::size_t i) {
    auto [x, y] = pointToF64Point(ps[i]);
    return std::pair<double, double>{x + dx, y + dy};
  };
  const auto first = at(0);
  path.MoveTo(first.first, first.second);
  auto q0 = first;
  bool on0 = true;
  for (std::size_t i = 1; i < ps.size(); ++i) {
    const auto q = at(i);
    const bool on = (ps[i].Flags & 1) != 0;
    if (on) {
      if (on0) {
        path.LineTo(q.first, q.second);
      } else {
        path.QuadCurveTo(q0.first, q0.second, q.first, q.second);
      }
    } else if (!on0) {
      path.QuadCurveTo(q0.first, q0.second, (q0.first + q.first) / 2, (q0.second + q.second) / 2);
    }
    q0 = q;
    on0 = on;
  }
  if (on0) {
    path.LineTo(first.first, first.second);
  } else {
    path.QuadCurveTo(q0.first, q0.second, first.first, first.second);
  }
}

RasterGraphicContext::RasterGraphicContext(platform::RgbaImage& image)
    : RasterGraphicContext(image, nullptr, std::make_unique<platform::RgbaPainter>(image)) {}

RasterGraphicContext::RasterGraphicContext(platform::RgbaImage& image, Painter& p)
    : RasterGraphicContext(image, &p, nullptr) {}

// The image is kept by pointer, and so is a painter passed in by the caller, so both must outlive
// the context. The fallback painter is read from ownPainter because own has been moved from by
// then, which requires ownPainter to be initialised before painter.
RasterGraphicContext::RasterGraphicContext(platform::RgbaImage& image, Painter* p,
                                           std::unique_ptr<platform::RgbaPainter> own)
    : img(&image),
      ownPainter(std::move(own)),
      painter(p != nullptr ? p : ownPainter.get()),
      fillRasterizer(side(image.Width()), side(image.Height())),
      strokeRasterizer(side(image.Width()), side(image.Height())),
      fillBuilder(&fillRasterizer),
      strokeBuilder(&strokeRasterizer),
      stroker(NewLineStroker(LineCapButt, LineJoinBevel, &strokeTransformer)) {
  recalc();
}

std::expected<std::unique_ptr<RasterGraphicContext>, platform::Error> NewRasterGraphicContext(
    platform::RgbaImage* img) {
  // The constructor takes a reference, so null has to be turned into an error before it is called.
  if (img == nullptr) return std::unexpected(platform::Error(std::string(kInvalidImageTypeError)));
  return std::make_unique<RasterGraphicContext>(*img);
}

std::unique_ptr<RasterGraphicContext> NewRasterGraphicContextWithPainter(platform::RgbaImage& img,
                                                                         Painter& painter) {
  return std::make_unique<RasterGraphicContext>(img, painter);
}

// Scale is derived from size and DPI, so each setter of either ends here, and the text methods
// refresh it before they read it.
void RasterGraphicContext::recalc() { current.Scale = current.FontSizePoints * DPI; }

std::int32_t RasterGraphicContext::fontScale() const {
  return platform::TruncToInt32(current.Scale);
}

void RasterGraphicContext::SetDPI(double dpi) {
  DPI = dpi;
  recalc();
}

void RasterGraphicContext::SetFontSize(double points) {
  current.FontSizePoints = points;
  recalc();
}

// A transform that is not finite maps points nowhere; a singular one maps the plane onto a line
// or a point, where nothing has area.
bool RasterGraphicContext::transformCanShow() const {
  const Matrix& tr = current.Tr;
  // The determinant leaves out the translation, hence the separate check of every entry below. A
  // matrix starting 1, 2, 2, 4 gives 1 * 4 - 2 * 2 = 0: it squeezes everything onto a line.
  const double det = tr[0] * tr[3] - tr[1] * tr[2];
  return det != 0 && std::isfinite(det) &&
         std::all_of(tr.begin(), tr.end(), [](double v) { return std::isfinite(v); });
}

void RasterGraphicContext::setUpFill() {
  fillRasterizer.SetFillRule(current.FillRule == FillRuleNonZero ? platform::FillRule::NonZero
                                                                 : platform::FillRule::EvenOdd);
  fillTransformer = Transformer(current.Tr, &fillBuilder);
}

// The head of the stroke chain, or null when no stroke can show.
Flattener* RasterGraphicContext::setUpStroke() {
  // A stroke's outline may overlap itself, at sharp turns for instance; even-odd would leave holes
  // there, whatever rule the fill uses.
  strokeRasterizer.SetFillRule(platform::FillRule::NonZero);
  // A line of no width, a negative one or one that is not finite has nothing to paint (the
  // outline of a negative half width would otherwise come out as a line of the positive width).
  if (!transformCanShow() || !(current.LineWidth > 0) || !std::isfinite(current.LineWidth)) {
    return nullptr;
  }
  const Matrix& tr = current.Tr;
  const double det = tr[0] * tr[3] - tr[1] * tr[2];
  strokeTransformer = Transformer(tr, &strokeBuilder);
  stroker.Flattener = &strokeTransformer;
  stroker.HalfLineWidth = current.LineWidth / 2;
  stroker.Cap = current.Cap;
  stroker.Join = current.Join;
  // Without a usable dash list the line is solid and the stroker itself is the head.
  if (current.Dash.empty() || !IsValidDash(current.Dash)) return &stroker;

  std::span<const double> dash = current.Dash;
  double offset = current.DashOffset;
  double period = 0;
  for (double v : dash) period += v;
  const double devicePeriod = period * tr.GetScale();
  // A pattern too fine on the device is stretched, entries and offset by one factor, so its
  // proportions and phase stay. At half the minimum period the factor is 2: {1, 3} with offset 1
  // becomes {2, 6} with offset 2. A device period of zero gives an infinite factor, and the line
  // is drawn solid.
  if (devicePeriod < kMinDashPeriod) {
    const double factor = kMinDashPeriod / devicePeriod;
    if (!std::isfinite(factor)) return &stroker;
    // The copy lives in a member, so its storage is still there when the returned dasher runs.
    scaledDash.assign(dash.begin(), dash.end());
    for (double& v : scaledDash) v *= factor;
    dash = scaledDash;
    offset *= factor;
  }
  dasher.emplace(dash, offset, &stroker);

  // Dash only what can show: the user-space bounds of the image (grown by two pixels), grown by
  // half the line width.
  const double w = img->Width(), h = img->Height();
  const double corners[4][2] = {{-2, -2}, {w + 2, -2}, {-2, h + 2}, {w + 2, h + 2}};
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  // Each corner goes through the inverse of the transform; det is not zero here, as
  // transformCanShow has passed. With scale 2 and a shift of 10 in x, the corner (-2, -2) gives u
  // = -12, v = -2, det = 4 and so the user point (-6, -1).
  for (const auto& c : corners) {
    const double u = c[0] - tr[4], v = c[1] - tr[5];
    const double x = (tr[3] * u - tr[2] * v) / det;
    const double y = (tr[0] * v - tr[1] * u) / det;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  const double grow = std::abs(stroker.HalfLineWidth);
  left -= grow, top -= grow, right += grow, bottom += grow;
  // If the bounds overflowed, no clip box is set and the dasher measures whole segments.
  if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)) {
    dasher->SetClipBox(left, top, right, bottom);
  }
  return &*dasher;
}

// A cheap test before flattening. False means the bounding box misses the image; true only means
// that it may touch it. reach is how far paint extends from the path in user space: half the line
// width for strokes, zero for fills.
bool RasterGraphicContext::pathsCanShow(std::initializer_list<const Path*> paths,
                                        double reach) const {
  // The user-space bounds of every number that places the paths: the points of moves, lines and
  // curves (a curve stays inside the hull of its points) and the boxes of arcs. A closed contour
  // wholly outside the image changes the winding of no pixel in it, and the rasteriser closes
  // each contour.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double left = kInf, top = kInf, right = -kInf, bottom = -kInf;
  auto add = [&](double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  };
  auto addPath = [&](const Path& p) {
    std::size_t at = 0;
    for (PathComponent c : p.Components) {
      const std::size_t n = PathComponentSize(c);
      if (at + n > p.Points.size()) break;
      const double* v = p.Points.data() + at;
      if (c == PathComponentArcTo) {
        // The box is that of the whole ellipse, whatever the angles, so it may be too large but
        // not too small. The absolute values keep it the right way round for negative radii.
        add(v[0] - std::abs(v[2]), v[1] - std::abs(v[3]));
        add(v[0] + std::abs(v[2]), v[1] + std::abs(v[3]));
      } else {
        for (std::size_t i = 0; i + 1 < n; i += 2) add(v[i], v[i + 1]);
      }
      at += n;
    }
  };
  for (const Path* p : paths) addPath(*p);
  addPath(current.Path);
  if (left > right) return false;  // nothing placed
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
      !std::isfinite(bottom)) {
    return true;  // the later stages deal with numbers that are not finite
  }
  left -= reach, top -= reach, right += reach, bottom += reach;
  const Matrix& tr = current.Tr;
  double dl = kInf, dt = kInf, dr = -kInf, db = -kInf;
  // All four corners are needed, since under rotation or shear any of them can become the extreme
  // one.
  for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    const double dx = tr[0] * x + tr[2] * y + tr[4];
    const double dy = tr[1] * x + tr[3] * y + tr[5];
    dl = std::min(dl, dx), dr = std::max(dr, dx);
    dt = std::min(dt, dy), db = std::max(db, dy);
  }
  // One pixel of margin for the anti-aliasing of edges on the border.
  const double w = img->Width(), h = img->Height();
  return !(dr < -1 || db < -1 || dl > w + 1 || dt > h + 1);
}

void RasterGraphicContext::flattenAll(std::initializer_list<const Path*> paths, Flattener& head) {
  const double scale = current.Tr.GetScale();
  for (const Path* p : paths) Flatten(*p, head, scale);
  Flatten(current.Path, head, scale);
}

// Also called when nothing was flattened, so that an operation that shows nothing still uses up
// the current path.
void RasterGraphicContext::paint(platform::Rasterizer& rasterizer, Color color) {
  painter->SetColor(toRgba16(color));
  rasterizer.Rasterize(*painter);
  rasterizer.Clear();
  current.Path.Clear();
}

// Room in the stroker for the outline of the longest line the paths may hold: a path of n
// points has at most n segments.
void RasterGraphicContext::reserveStroke(std::initializer_list<const Path*> paths) {
  std::size_t points = current.Path.Points.size() / 2;
  // The maximum is enough, not the sum: paths are flattened one after another, and the stroker
  // empties its list at each End.
  for (const Path* p : paths) points = std::max(points, p->Points.size() / 2);
  stroker.Reserve(points);
}

void RasterGraphicContext::stroke(std::initializer_list<const Path*> paths) {
  Flattener* head = setUpStroke();
  if (head != nullptr && pathsCanShow(paths, current.LineWidth / 2)) {
    reserveStroke(paths);
    flattenAll(paths, *head);
  }
  paint(strokeRasterizer, current.StrokeColor);
}

void RasterGraphicContext::fill(std::initializer_list<const Path*> paths) {
  setUpFill();
  if (transformCanShow() && pathsCanShow(paths, 0)) flattenAll(paths, fillTransformer);
  paint(fillRasterizer, current.FillColor);
}

void RasterGraphicContext::fillStroke(std::initializer_list<const Path*> paths) {
  setUpFill();
  reserveStroke(paths);
  Flattener* strokeHead = setUpStroke();
  if (transformCanShow() &&
      pathsCanShow(paths, strokeHead != nullptr ? current.LineWidth / 2 : 0)) {
    // The list is a member and still holds the heads of the previous call. Through it one
    // flattening feeds both chains, or the fill alone when no stroke can show.
    demux.Flatteners.clear();
    demux.Flatteners.push_back(&fillTransformer);
    if (strokeHead != nullptr) demux.Flatteners.push_back(strokeHead);
    flattenAll(paths, demux);
  }
  // The fill is painted first, so the stroke lies over the half of its width that falls inside the
  // shape.
  painter->SetColor(toRgba16(current.FillColor));
  fillRasterizer.Rasterize(*painter);
  fillRasterizer.Clear();
  paint(strokeRasterizer, current.StrokeColor);
}

std::expected<void, platform::Error> RasterGraphicContext::drawGlyph(std::uint32_t glyph, double dx,
                                                                     double dy) {
  if (auto loaded = current.Font->LoadGlyph(fontScale(), glyph, glyphBuf); !loaded) return loaded;
  const std::span<const platform::GlyphPoint> points = glyphBuf.Points;
  std::size_t start = 0;
  for (std::int32_t end : glyphBuf.Ends) {
    // Contour ends out of order or past the points are held to what there is.
    const std::size_t e =
        std::clamp<std::size_t>(end < 0 ? 0 : static_cast<std::size_t>(end), start, points.size());
    DrawContour(*this, points.subspan(start, e - start), dx, dy);
    start = e;
  }
  return {};
}

// Returns the distance the cursor moved, not the width of the ink. If a glyph fails to load, the
// outlines added before it stay in the current path.
std::expected<double, platform::Error> RasterGraphicContext::CreateStringPath(std::string_view s,
                                                                              double x, double y) {
  if (!current.Font) return std::unexpected(platform::Error(std::string(kNoFontError)));
  recalc();
  const platform::Font& font = *current.Font;
  const std::int32_t scale = fontScale();
  const double startx = x;
  bool hasPrev = false;
  std::uint32_t prev = 0;
  // The loop has no step of its own and relies on DecodeRune to move i on.
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t index = font.Index(platform::DecodeRune(s, i));
    // Kerning is applied before the glyph is placed, so it shifts the glyph itself. With advances
    // 10 and 8 and a kern of -1, the second glyph starts at x + 9 and the result is 17.
    if (hasPrev) x += fUnitsToFloat64(font.Kern(scale, prev, index));
    if (auto drawn = drawGlyph(index, x, y); !drawn) return std::unexpected(drawn.error());
    x += fUnitsToFloat64(font.Advance(scale, index));
    prev = index;
    hasPrev = true;
  }
  return x - startx;
}

std::expected<StringBounds, platform::Error> RasterGraphicContext::GetStringBounds(
    std::string_view s) {
  if (!current.Font) return std::unexpected(platform::Error(std::string(kNoFontError)));
  recalc();
  const platform::Font& font = *current.Font;
  const std::int32_t scale = fontScale();
  // Left and Top begin at the largest double and stay there if no glyph has points, as for an
  // empty string. Right and Bottom begin at 0 and so are never negative.
  StringBounds b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0, 0};
  double cursor = 0;
  bool hasPrev = false;
  std::uint32_t prev = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t index = font.Index(platform::DecodeRune(s, i));
    if (hasPrev) cursor += fUnitsToFloat64(font.Kern(scale, prev, index));
    // Loads into the same buffer as drawGlyph but only measures the points, leaving the current
    // path untouched.
    if (auto loaded = font.LoadGlyph(scale, index, glyphBuf); !loaded) {
      return std::unexpected(loaded.error());
    }
    for (const platform::GlyphPoint& p : glyphBuf.Points) {
      auto [px, py] = pointToF64Point(p);
      b.Top = std::min(b.Top, py);
      b.Bottom = std::max(b.Bottom, py);
      b.Left = std::min(b.Left, px + cursor);
      b.Right = std::max(b.Right, px + cursor);
    }
    cursor += fUnitsToFloat64(font.Advance(scale, index));
    prev = index;
    hasPrev = true;
  }
  return b;
}

}  // namespace chart::drawing
