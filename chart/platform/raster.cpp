#include "chart/platform/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "chart/platform/numeric.hpp"

namespace chart::platform {

namespace {

__extension__ typedef __int128 Int128;  // for products of two 32-bit-range coordinate differences

constexpr int kOne = 64;                         // 26.6 units per pixel
constexpr std::int64_t kFull = 2 * kOne * kOne;  // coverage of a full pixel in cell units
constexpr double kMargin = 16777216;             // 2^24 pixels kept beyond each image edge
constexpr double kLimit = 1125899906842624.0;    // 2^50 pixels
constexpr std::int32_t kAreaLimit = 1 << 30;     // a cell's area is flushed before overflowing
constexpr std::size_t kSpanBatch = 256;

inline double limit(double v) { return std::clamp(v, -kLimit, kLimit); }

// round(c / kFull * 0xffff), halves up, for 0 <= c <= kFull.
inline std::uint16_t toAlpha(std::int64_t c) {
  return static_cast<std::uint16_t>((c * 0xffff + kFull / 2) / kFull);
}

template <FillRule Rule>
inline std::uint16_t coverageAlpha(std::int64_t c) {
  if constexpr (Rule == FillRule::NonZero) {
    if (c < 0) c = -c;
    if (c >= kFull) return 0xffff;
  } else {
    c &= 2 * kFull - 1;
    if (c > kFull) c = 2 * kFull - c;
  }
  return toAlpha(c);
}

}  // namespace

Rasterizer::Rasterizer(int width, int height)
    : width_(std::clamp(width, 0, kMaxSize)), height_(std::clamp(height, 0, kMaxSize)) {
  left_ = -kMargin;
  top_ = -kMargin;
  right_ = width_ + kMargin;
  bottom_ = height_ + kMargin;
  row_end_.assign(static_cast<std::size_t>(height_), 0);
  dense_threshold_ = std::max<std::size_t>(
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) / 2, 1024);
  spans_.reserve(kSpanBatch);
}

void Rasterizer::MoveTo(Fixed x, Fixed y) { MoveToPixels(x / 64.0, y / 64.0); }

void Rasterizer::LineTo(Fixed x, Fixed y) { LineToPixels(x / 64.0, y / 64.0); }

void Rasterizer::MoveToPixels(double x, double y) {
  closeContour();
  if (std::isnan(x) || std::isnan(y)) return;  // the next valid point starts the contour
  startAt(limit(x), limit(y));
}

void Rasterizer::LineToPixels(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return;
  if (!open_) {
    startAt(limit(x), limit(y));
    return;
  }
  segmentTo(limit(x), limit(y));
}

void Rasterizer::Clear() {
  if (dense_) {
    std::fill(grid_.begin(), grid_.end(), Acc{});
    dense_ = false;
  }
  open_ = false;
  cell_ = {-1, -1, 0, 0};
  cells_.clear();
}

void Rasterizer::startAt(double x, double y) {
  open_ = true;
  start_x_ = cur_x_ = x;
  start_y_ = cur_y_ = y;
  cur_fx_ = toFixedX(x);
  cur_fy_ = toFixedY(y);
}

void Rasterizer::closeContour() {
  if (!open_) return;
  segmentTo(start_x_, start_y_);
  open_ = false;
}

// The box keeps every converted value within (kMaxSize + kMargin) * 64 = 1.5 * 2^30, inside int32.
Fixed Rasterizer::toFixedX(double x) const {
  return TruncToInt32(std::clamp(x, left_, right_) * kOne);
}

Fixed Rasterizer::toFixedY(double y) const {
  return TruncToInt32(std::clamp(y, top_, bottom_) * kOne);
}

// Adds the segment from the current point to (x, y), mapped onto the clip box: each point outside
// the box moves to the nearest point of the box's edge. The segment is cut where it crosses a box
// line so that each piece maps to a straight piece. Inside the box this keeps the winding number
// of every point; the pieces along the top and bottom are horizontal and add nothing, those along
// the left edge carry the cover of what lies left of the image.
void Rasterizer::segmentTo(double x, double y) {
  if (x == cur_x_ && y == cur_y_) return;
  const bool cur_in = cur_x_ >= left_ && cur_x_ <= right_ && cur_y_ >= top_ && cur_y_ <= bottom_;
  const bool end_in = x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
  Fixed px = cur_fx_;
  Fixed py = cur_fy_;
  if (!(cur_in && end_in)) {
    struct Cut {
      double t;
      bool vertical_line;  // crosses x = value, else y = value
      double value;
    };
    Cut cuts[4];
    int n = 0;
    const double dx = x - cur_x_;
    const double dy = y - cur_y_;
    auto cross = [&](double p, double q, double d, double c, bool vertical_line) {
      if ((p < c && q > c) || (p > c && q < c)) cuts[n++] = {(c - p) / d, vertical_line, c};
    };
    cross(cur_x_, x, dx, left_, true);
    cross(cur_x_, x, dx, right_, true);
    cross(cur_y_, y, dy, top_, false);
    cross(cur_y_, y, dy, bottom_, false);
    for (int i = 1; i < n; ++i) {
      for (int j = i; j > 0 && cuts[j].t < cuts[j - 1].t; --j) std::swap(cuts[j], cuts[j - 1]);
    }
    for (int i = 0; i < n; ++i) {
      const Cut& c = cuts[i];
      const double cx = c.vertical_line ? c.value : cur_x_ + c.t * dx;
      const double cy = c.vertical_line ? cur_y_ + c.t * dy : c.value;
      const Fixed qx = toFixedX(cx);
      const Fixed qy = toFixedY(cy);
      addEdge(px, py, qx, qy);
      px = qx;
      py = qy;
    }
  }
  cur_x_ = x;
  cur_y_ = y;
  cur_fx_ = toFixedX(x);
  cur_fy_ = toFixedY(y);
  addEdge(px, py, cur_fx_, cur_fy_);
}

// Stores a finished cell (one outside the image or empty is dropped).
inline void Rasterizer::pushCell(const Cell& c) {
  if ((c.cover | c.area) == 0 || c.x < 0 || c.x >= width_ || c.y < 0 || c.y >= height_) return;
  if (dense_) {
    Acc& a = grid_[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(c.x)];
    a.cover += c.cover;
    a.area += c.area;
    return;
  }
  cells_.push_back(c);
  if (cells_.size() >= dense_threshold_) goDense();
}

// Adds one 26.6 edge, clipped exactly to the image: nothing above, below or right of it counts;
// left of it, the edge still adds its cover, as a vertical edge at x = 0 would.
void Rasterizer::addEdge(Fixed x0, Fixed y0, Fixed x1, Fixed y1) {
  if (y0 == y1 || width_ == 0 || height_ == 0) return;
  // Walk every edge downwards, so that an edge and its reverse cancel exactly.
  const int sign = y0 < y1 ? 1 : -1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const std::int64_t w = std::int64_t{width_} * kOne;
  const std::int64_t h = std::int64_t{height_} * kOne;
  if (y1 <= 0 || y0 >= h || (x0 >= w && x1 >= w)) return;
  if (x0 == x1) {
    vertical(std::clamp<std::int64_t>(x0, 0, w), std::max<std::int64_t>(y0, 0),
             std::min<std::int64_t>(y1, h), sign);
    return;
  }
  // The products in the walk are of the edge's extents; below 2^31 each, they fit in 64 bits.
  constexpr std::int64_t kNarrow = std::int64_t{1} << 31;
  const bool narrow = std::abs(std::int64_t{x1} - x0) < kNarrow && std::int64_t{y1} - y0 < kNarrow;
  if (x1 > x0) {
    if (narrow) {
      walk<false, std::int64_t>(x0, y0, x1, y1, sign);
    } else {
      walk<false, Int128>(x0, y0, x1, y1, sign);
    }
  } else {
    if (narrow) {
      walk<true, std::int64_t>(x0, y0, x1, y1, sign);
    } else {
      walk<true, Int128>(x0, y0, x1, y1, sign);
    }
  }
}

// A vertical edge at x (0 <= x <= width * 64) from y0 down to y1, inside the image. At x = 0 it
// is also what an edge left of the image adds: cover without area.
void Rasterizer::vertical(std::int64_t x, std::int64_t y0, std::int64_t y1, int sign) {
  const int ex = static_cast<int>(x >> 6);
  if (ex >= width_) return;
  const int two_fx = static_cast<int>(x & 63) * 2;
  for (std::int64_t y = y0; y < y1;) {
    const std::int64_t row = y >> 6;
    const std::int64_t yn = std::min(y1, (row + 1) * kOne);
    const int d = sign * static_cast<int>(yn - y);
    addCell(ex, static_cast<int>(row), d, two_fx * d);
    y = yn;
  }
}

// Walks the edge from (x0, y0) down to (x1, y1), cell by cell. The walk runs over u, which is x
// (Mirror false, x1 > x0) or -x (Mirror true, x1 < x0), so that u always grows.
//
// The walk visits the points where the edge crosses row boundaries, at u = U(y), and column
// boundaries, at y = Y(u), both computed from the edge's own end points and rounded down, in the
// order of y (a column crossing first when both fall on one y). Clipping only chooses where in this
// sequence the walk starts and stops, so the part of an edge inside the image makes the same cells
// however much of it lies outside. Wide holds the product of an edge's two extents.
template <bool Mirror, class Wide>
void Rasterizer::walk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                      int sign) {
  const std::int64_t w = std::int64_t{width_} * kOne;
  const std::int64_t h = std::int64_t{height_} * kOne;
  const std::int64_t u0 = Mirror ? -x0 : x0;
  const std::int64_t u1 = Mirror ? -x1 : x1;
  const std::int64_t du = u1 - u0;
  const std::int64_t dy = y1 - y0;
  // Columns inside the image are cu_lo <= cu < cu_hi. Before them (u < lo) lies the part right of
  // the image when mirrored, else the part left of it; after them (u >= hi) the other one.
  const std::int64_t lo = Mirror ? -w : 0;
  const std::int64_t hi = Mirror ? 0 : w;
  const std::int64_t cu_lo = lo >> 6;
  const std::int64_t cu_hi = hi >> 6;
  auto u_at = [&](std::int64_t y) {
    return u0 + static_cast<std::int64_t>(Wide{du} * (y - y0) / dy);
  };
  auto y_at = [&](std::int64_t u) {
    return y0 + static_cast<std::int64_t>(Wide{dy} * (u - u0) / du);
  };
  // Cover without area, row by row: what the part left of the image adds.
  auto left_cover = [&](std::int64_t ya, std::int64_t yz) { vertical(0, ya, yz, sign); };

  const std::int64_t ye = std::min(y1, h);
  const std::int64_t ue = ye == y1 ? u1 : u_at(ye);
  std::int64_t y = std::max<std::int64_t>(y0, 0);
  std::int64_t u = y == y0 ? u0 : u_at(y);
  std::int64_t cu = u >> 6;
  std::int64_t yb;  // the next row boundary to cross
  if (y == y0) {
    yb = ((y0 >> 6) + 1) * kOne;
  } else {
    // Starting on the row boundary y = 0: the columns crossed at or above it are behind.
    yb = y + kOne;
    while ((cu + 1) * kOne < u1 && y_at((cu + 1) * kOne) <= y) ++cu;
    while (cu * kOne > u0 && y_at(cu * kOne) > y) --cu;
  }
  if (cu >= cu_hi) {
    if (Mirror) left_cover(y, ye);
    return;
  }
  if (cu < cu_lo) {
    const std::int64_t yl = lo < u1 ? y_at(lo) : ye;
    if (!Mirror) left_cover(y, std::min(yl, ye));
    if (yl > ye) return;
    y = yl;
    u = lo;
    cu = cu_lo;
    yb = std::max(yb, ((y + kOne - 1) >> 6) * kOne);  // a row crossing at y itself comes next
  }

  // Both sequences of crossings advance by a fixed step with a remainder; the steps are worked
  // out when first needed, as most edges of a detailed path cross few boundaries.
  std::int64_t uc = (cu + 1) * kOne;  // the next column boundary to cross
  std::int64_t yc = 0;
  std::int64_t yc_rem = 0;
  if (uc < u1) {
    const Wide num = Wide{dy} * (uc - u0);
    yc = y0 + static_cast<std::int64_t>(num / du);
    yc_rem = static_cast<std::int64_t>(num % du);
  }
  std::int64_t yc_step = -1;
  std::int64_t yc_step_rem = 0;
  std::int64_t ub = 0;
  std::int64_t ub_rem = 0;
  if (yb < ye) {
    const Wide num = Wide{du} * (yb - y0);
    ub = u0 + static_cast<std::int64_t>(num / dy);
    ub_rem = static_cast<std::int64_t>(num % dy);
  }
  std::int64_t ub_step = -1;
  std::int64_t ub_step_rem = 0;

  // The current cell is kept here while walking; consecutive pieces lie in different cells
  // except where the walk starts.
  Cell cur = cell_;
  auto add = [&](int ex, int ey, int cover, int area) {
    if (ex == cur.x && ey == cur.y) {
      cur.cover += cover;
      cur.area += area;
      if (cur.area > kAreaLimit || cur.area < -kAreaLimit) {
        pushCell(cur);
        cur.cover = 0;
        cur.area = 0;
      }
      return;
    }
    pushCell(cur);
    cur = {ex, ey, cover, area};
  };

  // The piece from (u, y) to (un, yn) inside cell column cu of the row above yb.
  auto piece = [&](std::int64_t un, std::int64_t yn) {
    const int d = static_cast<int>(yn - y);
    if (d == 0) return;
    const std::int64_t left = cu * kOne;
    int fa = static_cast<int>(std::clamp<std::int64_t>(u - left, 0, kOne));
    int fb = static_cast<int>(std::clamp<std::int64_t>(un - left, 0, kOne));
    int ex = static_cast<int>(cu);
    if (Mirror) {
      ex = -ex - 1;
      fa = kOne - fa;
      fb = kOne - fb;
    }
    add(ex, static_cast<int>((yb >> 6) - 1), sign * d, sign * (fa + fb) * d);
  };

  for (;;) {
    if (uc < u1 && yc <= yb && yc <= ye) {
      piece(uc, yc);
      u = uc;
      y = yc;
      if (++cu >= cu_hi) {
        cell_ = cur;
        if (Mirror) left_cover(y, ye);
        return;
      }
      if (yc_step < 0) {
        yc_step = dy * kOne / du;
        yc_step_rem = dy * kOne % du;
      }
      uc += kOne;
      yc += yc_step;
      yc_rem += yc_step_rem;
      if (yc_rem >= du) {
        yc_rem -= du;
        ++yc;
      }
    } else if (yb < ye) {
      piece(ub, yb);
      u = ub;
      y = yb;
      if (ub_step < 0) {
        ub_step = du * kOne / dy;
        ub_step_rem = du * kOne % dy;
      }
      yb += kOne;
      ub += ub_step;
      ub_rem += ub_step_rem;
      if (ub_rem >= dy) {
        ub_rem -= dy;
        ++ub;
      }
    } else {
      piece(ue, ye);
      cell_ = cur;
      return;
    }
  }
}

void Rasterizer::addCell(int ex, int ey, int cover, int area) {
  if ((cover | area) == 0) return;
  if (ex != cell_.x || ey != cell_.y) {
    flushCell();
    cell_ = {ex, ey, 0, 0};
  }
  cell_.cover += cover;
  cell_.area += area;
  if (cell_.area > kAreaLimit || cell_.area < -kAreaLimit) {
    flushCell();
    cell_.cover = 0;
    cell_.area = 0;
  }
}

void Rasterizer::flushCell() { pushCell(cell_); }

// Once a path has more cells than half the image has pixels, summing them per pixel is cheaper
// than keeping and sorting them; the cost of the switch is covered by the cells already made.
void Rasterizer::goDense() {
  if (grid_.empty()) {
    grid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Acc{});
  }
  dense_ = true;
  for (const Cell& c : cells_) {
    Acc& a = grid_[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(c.x)];
    a.cover += c.cover;
    a.area += c.area;
  }
  cells_.clear();
}

void Rasterizer::Rasterize(Painter& painter) {
  closeContour();
  flushCell();
  cell_ = {-1, -1, 0, 0};
  spans_.clear();
  if (dense_) {
    for (int y = 0; y < height_; ++y) {
      Acc* const row =
          grid_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      if (rule_ == FillRule::NonZero) {
        sweepRow<FillRule::NonZero>(painter, y, row, 0, width_ - 1, false);
      } else {
        sweepRow<FillRule::EvenOdd>(painter, y, row, 0, width_ - 1, false);
      }
    }
  } else if (!cells_.empty()) {
    // Counting sort of the cells by row, over the rows the path touches only.
    int ymin = height_;
    int ymax = -1;
    for (const Cell& c : cells_) {
      ++row_end_[static_cast<std::size_t>(c.y)];
      ymin = std::min(ymin, c.y);
      ymax = std::max(ymax, c.y);
    }
    std::size_t sum = 0;
    for (int y = ymin; y <= ymax; ++y) {
      const std::size_t count = row_end_[static_cast<std::size_t>(y)];
      row_end_[static_cast<std::size_t>(y)] = sum;
      sum += count;
    }
    sorted_.resize(cells_.size());
    for (const Cell& c : cells_) sorted_[row_end_[static_cast<std::size_t>(c.y)]++] = c;
    if (rule_ == FillRule::NonZero) {
      sweep<FillRule::NonZero>(painter, ymin, ymax);
    } else {
      sweep<FillRule::EvenOdd>(painter, ymin, ymax);
    }
    std::fill(row_end_.begin() + ymin, row_end_.begin() + ymax + 1, 0);
  }
  painter.Paint(spans_, true);
  spans_.clear();
}

template <FillRule Rule>
void Rasterizer::sweep(Painter& painter, int ymin, int ymax) {
  std::size_t begin = 0;
  for (int y = ymin; y <= ymax; ++y) {
    const std::size_t end = row_end_[static_cast<std::size_t>(y)];
    Cell* const first = sorted_.data() + begin;
    Cell* const last = sorted_.data() + end;
    begin = end;
    if (first == last) continue;
    const auto n = static_cast<std::size_t>(last - first);
    if (n > 16) {
      int xmin = first->x;
      int xmax = first->x;
      for (const Cell* c = first + 1; c < last; ++c) {
        xmin = std::min(xmin, c->x);
        xmax = std::max(xmax, c->x);
      }
      // A crowded row is summed per pixel, which costs its cells plus its width; sorting would
      // cost more.
      if (static_cast<std::size_t>(xmax - xmin) < 8 * n) {
        if (row_acc_.empty()) row_acc_.assign(static_cast<std::size_t>(width_), Acc{});
        Acc* const row = row_acc_.data();
        for (const Cell* c = first; c < last; ++c) {
          row[c->x].cover += c->cover;
          row[c->x].area += c->area;
        }
        sweepRow<Rule>(painter, y, row, xmin, xmax, true);
        continue;
      }
      std::sort(first, last, [](const Cell& a, const Cell& b) { return a.x < b.x; });
    } else {
      for (Cell* i = first + 1; i < last; ++i) {
        const Cell c = *i;
        Cell* j = i;
        for (; j > first && (j - 1)->x > c.x; --j) *j = *(j - 1);
        *j = c;
      }
    }
    std::int64_t cover = 0;  // sum of the covers left of the current cell
    for (const Cell* c = first; c < last;) {
      const int x = c->x;
      std::int64_t cell_cover = 0;
      std::int64_t cell_area = 0;
      for (; c < last && c->x == x; ++c) {
        cell_cover += c->cover;
        cell_area += c->area;
      }
      cover += cell_cover;
      emit(painter, y, x, x + 1, coverageAlpha<Rule>(cover * (2 * kOne) - cell_area));
      const int next = c < last ? c->x : width_;
      if (next > x + 1 && cover != 0) {
        emit(painter, y, x + 1, next, coverageAlpha<Rule>(cover * (2 * kOne)));
      }
    }
  }
}

// Row y from per-pixel sums, pixels xmin to xmax; consume zeroes the sums on the way.
template <FillRule Rule>
void Rasterizer::sweepRow(Painter& painter, int y, Acc* row, int xmin, int xmax, bool consume) {
  std::int64_t cover = 0;
  for (int x = xmin; x <= xmax; ++x) {
    cover += row[x].cover;
    emit(painter, y, x, x + 1, coverageAlpha<Rule>(cover * (2 * kOne) - row[x].area));
    if (consume) row[x] = Acc{};
  }
  if (cover != 0 && xmax + 1 < width_) {
    emit(painter, y, xmax + 1, width_, coverageAlpha<Rule>(cover * (2 * kOne)));
  }
}

void Rasterizer::emit(Painter& painter, int y, int x0, int x1, std::uint16_t alpha) {
  if (alpha == 0) return;
  if (!spans_.empty()) {
    Span& prev = spans_.back();
    if (prev.Y == y && prev.X1 == x0 && prev.Alpha == alpha) {
      prev.X1 = x1;
      return;
    }
    if (spans_.size() == kSpanBatch) {
      painter.Paint(spans_, false);
      spans_.clear();
    }
  }
  spans_.push_back({y, x0, x1, alpha});
}

void RgbaPainter::Paint(std::span<const Span> spans, bool /*done*/) {
  const int w = image_->Width();
  const int h = image_->Height();
  const Rgba16 c = color_;
  for (const Span& s : spans) {
    if (s.Y < 0 || s.Y >= h || s.Alpha == 0) continue;
    const int x0 = std::max(s.X0, 0);
    const int x1 = std::min(s.X1, w);
    if (x0 >= x1) continue;
    // The colour scaled by the coverage, in 16 bits, rounded.
    const std::uint32_t m = s.Alpha;
    const std::uint32_t sr = (c.R * m + 0x7fff) / 0xffff;
    const std::uint32_t sg = (c.G * m + 0x7fff) / 0xffff;
    const std::uint32_t sb = (c.B * m + 0x7fff) / 0xffff;
    const std::uint32_t sa = (c.A * m + 0x7fff) / 0xffff;
    std::uint8_t* p = image_->Row(s.Y).data() + static_cast<std::size_t>(x0) * 4;
    std::uint8_t* const stop = p + static_cast<std::size_t>(x1 - x0) * 4;
    if (sa == 0xffff) {
      const std::uint8_t r8 = static_cast<std::uint8_t>((sr + 128) / 257);
      const std::uint8_t g8 = static_cast<std::uint8_t>((sg + 128) / 257);
      const std::uint8_t b8 = static_cast<std::uint8_t>((sb + 128) / 257);
      for (; p < stop; p += 4) {
        p[0] = r8;
        p[1] = g8;
        p[2] = b8;
        p[3] = 0xff;
      }
      continue;
    }
    if ((sr | sg | sb | sa) == 0) continue;
    // result = source + destination * (1 - source alpha); the destination byte d is d * 257 in 16
    // bits, so its share is round(d * inv / 255). A colour that is not properly premultiplied
    // could exceed 16 bits and is held at the maximum.
    const std::uint32_t inv = 0xffff - sa;
    auto blend = [inv](std::uint32_t src, std::uint8_t d) {
      const std::uint32_t v = std::min<std::uint32_t>(src + (d * inv + 127) / 255, 0xffff);
      return static_cast<std::uint8_t>((v + 128) / 257);
    };
    for (; p < stop; p += 4) {
      p[0] = blend(sr, p[0]);
      p[1] = blend(sg, p[1]);
      p[2] = blend(sb, p[2]);
      p[3] = blend(sa, p[3]);
    }
  }
}

}  // namespace chart::platform
