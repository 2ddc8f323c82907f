#include "chart/platform/raster.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "chart/platform/numeric.hpp"
#include "chart/platform/thread_buffers.hpp"

namespace chart::platform {

namespace {

__extension__ typedef __int128 Int128;  // for products of two 32-bit-range coordinate differences

constexpr int kOne = 64;                         // 26.6 units per pixel
constexpr std::int64_t kFull = 2 * kOne * kOne;  // coverage of a full pixel in cell units
constexpr double kMargin = 16777216;             // 2^24 pixels kept beyond each image edge
constexpr double kLimit = 1125899906842624.0;    // 2^50 pixels
constexpr std::size_t kSpanBatch = 256;

// Entries from one row of the per-pixel buffer to the next: width + 1, rounded up to an odd
// number of 64-byte lines, so that a run down a column does not map every row onto the same few
// cache sets.
inline std::size_t gridStride(int width) {
  const std::size_t lines = (static_cast<std::size_t>(width) + 8) / 8;
  return (lines | 1) * 8;
}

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
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) / 8, 1024);
  spans_.reserve(kSpanBatch);
}

// The large buffers of rasterisers that are gone, kept for the next ones on the same thread: a
// chart render makes its rasterisers afresh, and a large new block comes from the system page by
// page, zeroed, which costs more than the work done in it. A rasteriser takes each buffer when it
// first needs it; a kept grid is all zero.
struct Rasterizer::Pool {
  struct GridUse;
  struct CellsUse;
  struct SortedUse;
  using Grid = ThreadBuffers<std::vector<std::int64_t>, GridUse>;
  using Cells = ThreadBuffers<std::vector<Cell>, CellsUse>;
  using Sorted = ThreadBuffers<std::vector<Cell>, SortedUse>;
};

void Rasterizer::ReleaseThreadBuffers() {
  Pool::Grid::Release();
  Pool::Cells::Release();
  Pool::Sorted::Release();
}

Rasterizer::~Rasterizer() {
  if (dense_ && !grid_.empty()) Clear();  // the kept grid is all zero; a moved-from one is empty
  Pool::Grid::Give(grid_);
  Pool::Cells::Give(cells_);
  Pool::Sorted::Give(sorted_);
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

// Where the pieces of a walk go: appended to the cell list, whose room the caller ensures, or
// summed into the per-pixel buffer. A walk adds to one row at a time through a Row, which moves
// down with next().
struct Rasterizer::SparseSink {
  static constexpr bool kDropsEmpty = true;  // an empty cell would only cost sorting
  Cell* out;
  struct Row {
    Cell*& out;
    int y;
    void add(int ex, int cover, int area) { *out++ = Cell{ex, y, cover, area}; }
    void next() { ++y; }
  };
  Row row(int ey) { return Row{out, ey}; }
};

struct Rasterizer::DenseSink {
  static constexpr bool kDropsEmpty = false;  // adding nothing is cheaper than a branch
  std::int64_t* grid;
  std::size_t stride;
  struct Row {
    std::int64_t* p;
    std::size_t stride;
    void add(int ex, int cover, int area) {
      p[ex] += cover * (2 * kOne) - area;
      // Two 8-byte additions rather than one 16-byte one: the next cell is often the neighbour,
      // and a 16-byte load overlapping half of the last 16-byte store would wait for it.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      p[ex + 1] += area;
    }
    void next() { p += stride; }
  };
  Row row(int ey) { return Row{grid + static_cast<std::size_t>(ey) * stride, stride}; }
  void add(int ex, int ey, int cover, int area) { row(ey).add(ex, cover, area); }
};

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
  // The cells this edge can touch: its rows, and its columns plus the next one (the part left of
  // the image lands in column 0).
  const int row0 = static_cast<int>(std::max<std::int64_t>(y0, 0) >> 6);
  const int row1 = static_cast<int>((std::min<std::int64_t>(y1, h) - 1) >> 6);
  const int col0 = static_cast<int>(std::clamp<std::int64_t>(std::min(x0, x1), 0, w) >> 6);
  const int col1 =
      std::min(static_cast<int>(std::clamp<std::int64_t>(std::max(x0, x1), 0, w) >> 6) + 1, width_);
  box_x0_ = std::min(box_x0_, col0);
  box_x1_ = std::max(box_x1_, col1);
  box_y0_ = std::min(box_y0_, row0);
  box_y1_ = std::max(box_y1_, row1);
  if (!dense_) {
    // At most one piece per row crossed, one per column crossed, one to finish and one per row
    // left of the image.
    const std::size_t bound = 2 * static_cast<std::size_t>(row1 - row0 + 1) +
                              static_cast<std::size_t>(col1 - col0 + 1) + 2;
    if (cell_count_ + bound <= dense_threshold_) {
      if (cells_.size() - cell_count_ < bound) {
        if (cells_.empty()) cells_ = Pool::Cells::Take(bound);
        if (cells_.size() - cell_count_ < bound) {
          cells_.resize(std::max(cells_.size() * 2, cell_count_ + bound));
        }
      }
      SparseSink sink{cells_.data() + cell_count_};
      edge(sink, x0, y0, x1, y1, sign);
      cell_count_ = static_cast<std::size_t>(sink.out - cells_.data());
      return;
    }
    goDense();
  }
  DenseSink sink{grid_.data(), gridStride(width_)};
  edge(sink, x0, y0, x1, y1, sign);
}

// A downward edge that reaches into the image's rows and is not wholly right of it.
template <class Sink>
void Rasterizer::edge(Sink& sink, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, int sign) {
  const std::int64_t w = std::int64_t{width_} * kOne;
  const std::int64_t h = std::int64_t{height_} * kOne;
  if (x0 == x1) {
    vertical(sink, std::clamp<std::int64_t>(x0, 0, w), std::max<std::int64_t>(y0, 0),
             std::min<std::int64_t>(y1, h), sign);
    return;
  }
  // The products in the walk are of the edge's extents; below 2^31 each, they fit in 64 bits.
  constexpr std::int64_t kNarrow = std::int64_t{1} << 31;
  const bool narrow = std::abs(x1 - x0) < kNarrow && y1 - y0 < kNarrow;
  if (x1 > x0) {
    if (narrow) {
      walk<false, std::int64_t>(sink, x0, y0, x1, y1, sign);
    } else {
      walk<false, Int128>(sink, x0, y0, x1, y1, sign);
    }
  } else {
    if (narrow) {
      walk<true, std::int64_t>(sink, x0, y0, x1, y1, sign);
    } else {
      walk<true, Int128>(sink, x0, y0, x1, y1, sign);
    }
  }
}

// A vertical edge at x (0 <= x <= width * 64) from y0 down to y1, inside the image. At x = 0 it
// is also what an edge left of the image adds: cover without area.
template <class Sink>
void Rasterizer::vertical(Sink& sink, std::int64_t x, std::int64_t y0, std::int64_t y1, int sign) {
  const int ex = static_cast<int>(x >> 6);
  if (ex >= width_ || y0 >= y1) return;
  const int two_fx = static_cast<int>(x & 63) * 2;
  int ey = static_cast<int>(y0 >> 6);
  const int last = static_cast<int>((y1 - 1) >> 6);
  auto row = sink.row(ey);
  if (ey == last) {
    const int d = sign * static_cast<int>(y1 - y0);
    row.add(ex, d, two_fx * d);
    return;
  }
  const int first = sign * static_cast<int>((std::int64_t{ey} + 1) * kOne - y0);
  row.add(ex, first, two_fx * first);
  const int full = sign * kOne;
  for (++ey; ey < last; ++ey) {
    row.next();
    row.add(ex, full, two_fx * full);
  }
  row.next();
  const int rest = sign * static_cast<int>(y1 - std::int64_t{last} * kOne);
  row.add(ex, rest, two_fx * rest);
}

// Walks the edge from (x0, y0) down to (x1, y1), cell by cell. The walk runs over u, which is x
// (Mirror false, x1 > x0) or -x (Mirror true, x1 < x0), so that u always grows.
//
// The walk visits the points where the edge crosses row boundaries, at u = U(y), and column
// boundaries, at y = Y(u), both computed from the edge's own end points and rounded down, in the
// order of y (a column crossing first when both fall on one y). Clipping only chooses where in this
// sequence the walk starts and stops, so the part of an edge inside the image makes the same cells
// however much of it lies outside. Wide holds the product of an edge's two extents.
template <bool Mirror, class Wide, class Sink>
void Rasterizer::walk(Sink& sink, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, int sign) {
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
    if (Mirror) vertical(sink, 0, y, ye, sign);  // cover without area: the part left of the image
    return;
  }
  if (cu < cu_lo) {
    const std::int64_t yl = lo < u1 ? y_at(lo) : ye;
    if (!Mirror) vertical(sink, 0, y, std::min(yl, ye), sign);
    if (yl > ye) return;
    y = yl;
    u = lo;
    cu = cu_lo;
    yb = std::max(yb, ((y + kOne - 1) >> 6) * kOne);  // a row crossing at y itself comes next
  }

  // Both sequences of crossings advance by a fixed step with a remainder; each step is worked out
  // at the first crossing of its kind, as many edges of a detailed path cross no boundary at all.
  // Once the edge has no column boundary left to cross, yc is kNever.
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::int64_t uc = (cu + 1) * kOne;  // the next column boundary to cross
  std::int64_t yc = kNever;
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
  auto row = sink.row(static_cast<int>((yb >> 6) - 1));  // the row above yb

  // The piece from (u, y) to (un, yn) inside cell column cu of the current row.
  auto piece = [&](std::int64_t un, std::int64_t yn) {
    const int d = static_cast<int>(yn - y);
    if (d == 0) return;
    const std::int64_t left = cu * kOne;
    const int fa = static_cast<int>(std::clamp<std::int64_t>(u - left, 0, kOne));
    const int fb = static_cast<int>(std::clamp<std::int64_t>(un - left, 0, kOne));
    const int ex = Mirror ? static_cast<int>(-cu - 1) : static_cast<int>(cu);
    const int fsum = Mirror ? 2 * kOne - fa - fb : fa + fb;
    row.add(ex, sign * d, sign * fsum * d);
  };
  // Moves past the row crossing.
  auto next_row = [&] {
    u = ub;
    y = yb;
    yb += kOne;
    row.next();
    // Without a branch: whether the remainder carries depends on the slope and is hard to predict.
    ub_rem += ub_step_rem;
    const std::int64_t carry = ub_rem >= dy ? 1 : 0;
    ub += ub_step + carry;
    ub_rem -= dy & -carry;
  };
  // Moves past the column crossing; false when that leaves the image's columns.
  auto next_column = [&] {
    u = uc;
    y = yc;
    if (++cu >= cu_hi) return false;
    uc += kOne;
    if (uc >= u1) {
      yc = kNever;
      return true;
    }
    yc_rem += yc_step_rem;
    const std::int64_t carry = yc_rem >= du ? 1 : 0;
    yc += yc_step + carry;
    yc_rem -= du & -carry;
    return true;
  };

  // Runs of row crossings (down one column) alternate with runs of column crossings (along one
  // row). Inside a run every piece but the first spans a whole row, or starts on the column's
  // left edge, which the loops below use.
  for (;;) {
    const std::int64_t row_limit = std::min(ye, yc);
    if (yb < row_limit) {
      if (ub_step < 0) {
        ub_step = du * kOne / dy;
        ub_step_rem = du * kOne % dy;
      }
      piece(ub, yb);
      next_row();
      if (yb < row_limit) {
        const std::int64_t left = cu * kOne;
        const int ex = Mirror ? static_cast<int>(-cu - 1) : static_cast<int>(cu);
        int fa = static_cast<int>(std::clamp<std::int64_t>(u - left, 0, kOne));
        do {
          const int fb = static_cast<int>(std::clamp<std::int64_t>(ub - left, 0, kOne));
          const int fsum = Mirror ? 2 * kOne - fa - fb : fa + fb;
          row.add(ex, sign * kOne, sign * fsum * kOne);
          fa = fb;
          next_row();
        } while (yb < row_limit);
      }
    }
    if (yc > ye) break;
    // Column crossings at or above the next row crossing: after the first, each piece runs from
    // one column's left edge to its right edge, so fa + fb is 64 either way round.
    if (yc_step < 0) {
      yc_step = dy * kOne / du;
      yc_step_rem = dy * kOne % du;
    }
    piece(uc, yc);
    if (!next_column()) {
      if (Mirror) vertical(sink, 0, y, ye, sign);
      return;
    }
    const std::int64_t column_limit = std::min(yb, ye);
    while (yc <= column_limit) {
      const int d = static_cast<int>(yc - y);
      if (!Sink::kDropsEmpty || d != 0) {
        row.add(Mirror ? static_cast<int>(-cu - 1) : static_cast<int>(cu), sign * d,
                sign * kOne * d);
      }
      if (!next_column()) {
        if (Mirror) vertical(sink, 0, y, ye, sign);
        return;
      }
    }
  }
  piece(ue, ye);
}

// Once a path has more cells than an eighth of the image has pixels, summing them per pixel is
// cheaper than keeping and sorting them; the cost of the switch is covered by the cells already
// made.
void Rasterizer::goDense() {
  const std::size_t stride = gridStride(width_);
  if (grid_.empty()) {
    const std::size_t size = stride * static_cast<std::size_t>(height_);
    grid_ = Pool::Grid::Take(size);
    if (grid_.size() < size) grid_.resize(size);
  }
  dense_ = true;
  DenseSink sink{grid_.data(), stride};
  for (std::size_t i = 0; i < cell_count_; ++i) {
    const Cell& c = cells_[i];
    sink.add(c.x, c.y, c.cover, c.area);
  }
  cell_count_ = 0;
}

void Rasterizer::Clear() {
  if (dense_) {
    const std::size_t stride = gridStride(width_);
    for (int y = box_y0_; y <= box_y1_; ++y) {
      std::int64_t* const row = grid_.data() + static_cast<std::size_t>(y) * stride;
      std::fill(row + box_x0_, row + box_x1_ + 1, 0);
    }
    dense_ = false;
  }
  open_ = false;
  cell_count_ = 0;
  box_x0_ = box_y0_ = kMaxSize + 1;
  box_x1_ = box_y1_ = -1;
}

void Rasterizer::Rasterize(Painter& painter) {
  closeContour();
  spans_.clear();
  if (dense_) {
    const std::size_t stride = gridStride(width_);
    for (int y = box_y0_; y <= box_y1_; ++y) {
      std::int64_t* const row = grid_.data() + static_cast<std::size_t>(y) * stride;
      if (rule_ == FillRule::NonZero) {
        sweepRow<FillRule::NonZero>(painter, y, row, box_x0_, box_x1_, false);
      } else {
        sweepRow<FillRule::EvenOdd>(painter, y, row, box_x0_, box_x1_, false);
      }
    }
  } else if (cell_count_ != 0) {
    // Counting sort of the cells by row, over the rows the path touches only.
    const int ymin = box_y0_;
    const int ymax = box_y1_;
    const Cell* const cells = cells_.data();
    for (std::size_t i = 0; i < cell_count_; ++i) ++row_end_[static_cast<std::size_t>(cells[i].y)];
    std::size_t sum = 0;
    for (int y = ymin; y <= ymax; ++y) {
      const std::size_t count = row_end_[static_cast<std::size_t>(y)];
      row_end_[static_cast<std::size_t>(y)] = sum;
      sum += count;
    }
    if (sorted_.size() < cell_count_) {
      if (sorted_.empty()) sorted_ = Pool::Sorted::Take(cell_count_);
      if (sorted_.size() < cell_count_) sorted_.resize(std::max(cell_count_, 2 * sorted_.size()));
    }
    for (std::size_t i = 0; i < cell_count_; ++i) {
      sorted_[row_end_[static_cast<std::size_t>(cells[i].y)]++] = cells[i];
    }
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
        if (row_acc_.empty()) row_acc_.assign(static_cast<std::size_t>(width_) + 1, 0);
        DenseSink::Row acc{row_acc_.data(), 0};
        for (const Cell* c = first; c < last; ++c) acc.add(c->x, c->cover, c->area);
        sweepRow<Rule>(painter, y, row_acc_.data(), xmin, xmax + 1, true);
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

// Row y from per-pixel sums in columns x0 to x1 (x1 <= width_); every pixel right of x1 has the
// coverage of the running sum there. consume zeroes the sums on the way.
template <FillRule Rule>
void Rasterizer::sweepRow(Painter& painter, int y, std::int64_t* row, int x0, int x1,
                          bool consume) {
  const int last = std::min(x1, width_ - 1);
  std::int64_t sum = 0;
  int run = x0;  // the run of equal alpha being built
  std::uint16_t run_alpha = 0;
  for (int x = x0; x <= last; ++x) {
    if (row[x] == 0) continue;  // the same coverage as the pixel before
    sum += row[x];
    const std::uint16_t a = coverageAlpha<Rule>(sum);
    if (a != run_alpha) {
      if (run_alpha != 0) emit(painter, y, run, x, run_alpha);
      run = x;
      run_alpha = a;
    }
  }
  int end = last + 1;
  if (end < width_) {
    const std::uint16_t a = coverageAlpha<Rule>(sum);
    if (a != run_alpha) {
      if (run_alpha != 0) emit(painter, y, run, end, run_alpha);
      run = end;
      run_alpha = a;
    }
    end = width_;
  }
  if (run_alpha != 0) emit(painter, y, run, end, run_alpha);
  if (consume) std::fill(row + x0, row + x1 + 1, 0);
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
  if ((c.R | c.G | c.B | c.A) == 0) return;  // a transparent colour changes nothing
  std::uint8_t* const pixels = image_->Pixels().data();
  const std::size_t stride = image_->Stride();
  // An opaque colour at full coverage: the colour's bytes, each channel rounded from 16 bits.
  const bool opaque = c.A == 0xffff;
  const std::uint8_t solid[4] = {static_cast<std::uint8_t>((c.R + 128u) / 257),
                                 static_cast<std::uint8_t>((c.G + 128u) / 257),
                                 static_cast<std::uint8_t>((c.B + 128u) / 257), 0xff};
  std::uint8_t solid16[64];  // 16 pixels of it, to fill long spans 64 bytes at a time
  for (int i = 0; i < 64; i += 4) std::memcpy(solid16 + i, solid, 4);
  // The colour scaled by a coverage and the last blend with it, for the last two coverages seen:
  // the two edges of a rectangle or a stem repeat their coverages over one background row after
  // row, and a flat background repeats the destination pixel.
  struct Scaled {
    std::uint32_t m = 0;  // the coverage, 0 for an unused entry
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
    bool have_last = false;
    std::uint32_t last_in = 0;
    std::uint32_t last_out = 0;
  };
  Scaled scaled[2];
  int older = 0;  // the entry to replace next
  for (const Span& s : spans) {
    if (s.Y < 0 || s.Y >= h || s.Alpha == 0) continue;
    const int x0 = std::max(s.X0, 0);
    const int x1 = std::min(s.X1, w);
    if (x0 >= x1) continue;
    std::uint8_t* p =
        pixels + static_cast<std::size_t>(s.Y) * stride + static_cast<std::size_t>(x0) * 4;
    std::uint8_t* const stop = p + static_cast<std::size_t>(x1 - x0) * 4;
    const std::uint32_t m = s.Alpha;
    if (opaque && m == 0xffff) {
      for (; stop - p >= 64; p += 64) std::memcpy(p, solid16, 64);
      for (; p < stop; p += 4) std::memcpy(p, solid, 4);
      continue;
    }
    Scaled* k = &scaled[0];
    if (k->m != m) {
      k = &scaled[1];
      if (k->m != m) {
        k = &scaled[older];
        older ^= 1;
        // The colour scaled by the coverage, in 16 bits, rounded.
        *k = {m, (c.R * m + 0x7fff) / 0xffff, (c.G * m + 0x7fff) / 0xffff,
              (c.B * m + 0x7fff) / 0xffff, (c.A * m + 0x7fff) / 0xffff};
      }
    }
    if ((k->r | k->g | k->b | k->a) == 0) continue;
    // result = source + destination * (1 - source alpha); the destination byte d is d * 257 in 16
    // bits, so its share is round(d * inv / 255). A colour that is not properly premultiplied
    // could exceed 16 bits and is held at the maximum. (With the scaled alpha below 0xffff here,
    // an opaque result needs no special case.)
    const std::uint32_t inv = 0xffff - k->a;
    auto blend = [inv](std::uint32_t src, std::uint8_t d) {
      const std::uint32_t v = std::min<std::uint32_t>(src + (d * inv + 127) / 255, 0xffff);
      return static_cast<std::uint8_t>((v + 128) / 257);
    };
    for (; p < stop; p += 4) {
      std::uint32_t in;
      std::memcpy(&in, p, 4);
      if (!k->have_last || in != k->last_in) {
        const std::uint8_t out[4] = {blend(k->r, p[0]), blend(k->g, p[1]), blend(k->b, p[2]),
                                     blend(k->a, p[3])};
        std::memcpy(&k->last_out, out, 4);
        k->last_in = in;
        k->have_last = true;
      }
      std::memcpy(p, &k->last_out, 4);
    }
  }
}

}  // namespace chart::platform
