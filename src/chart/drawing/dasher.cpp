#include "chart/drawing/dasher.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "chart/drawing/units.hpp"

namespace chart::drawing {

bool IsValidDash(std::span<const double> dash) {
  bool positive = false;
  for (double v : dash) {
    if (!(v >= 0) || !std::isfinite(v)) return false;
    positive = positive || v > 0;
  }
  return positive && dash.size() <= static_cast<std::size_t>(INT_MAX);
}

DashVertexConverter::DashVertexConverter(std::span<const double> d, double offset,
                                         Flattener* flattener)
    : next(flattener), dash(d), dashOffset(offset) {
  solid_ = !IsValidDash(dash);
  if (solid_) return;
  n_ = static_cast<int>(dash.size());
  for (double v : dash) period_ += v;
  if (!std::isfinite(dashOffset)) dashOffset = 0;
  // Whole passes through the list change nothing, so a long offset is cut short: walking it entry
  // by entry could take forever (or never end, once subtracting an entry no longer changes it).
  if (dashOffset > period_ && std::isfinite(period_)) dashOffset = std::fmod(dashOffset, period_);
}

void DashVertexConverter::SetClipBox(double left, double top, double right, double bottom) {
  clip_ = left <= right && top <= bottom;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void DashVertexConverter::MoveTo(double px, double py) {
  next->MoveTo(px, py);
  x = px;
  y = py;
  distance = dashOffset;
  currentDash = 0;
}

void DashVertexConverter::LineTo(double ex, double ey) {
  if (solid_) {
    next->LineTo(ex, ey);
    x = ex;
    y = ey;
    return;
  }
  // Only the offset makes the used-up length exceed the entry; it is shorter than the list.
  for (int i = 0; i <= 2 * n_ && dash[currentDash] - distance < 0; ++i) {
    distance -= dash[currentDash];
    advance();
  }
  if (dash[currentDash] - distance < 0) distance = 0;

  const double dx = ex - x;
  const double dy = ey - y;
  const double d = segmentLength(dx, dy);
  if (!std::isfinite(d)) {
    // A point that is not finite: nothing to measure; the pen moves on.
    finish(ex, ey);
    return;
  }
  if (clip_ && d > 0) {
    auto inside = [this](double px, double py) {
      return px >= left_ && px <= right_ && py >= top_ && py <= bottom_;
    };
    if (!inside(x, y) || !inside(ex, ey)) {
      clipped(ex, ey, d);
      return;
    }
  }
  walk(ex, ey, d);
}

// A segment with an end outside the clip box: the parts outside are skipped, the part inside is
// walked. The part inside is found along the segment's major axis, in coordinates rather than as
// fractions of the segment, so that it stays exact however long the segment is.
void DashVertexConverter::clipped(double ex, double ey, double d) {
  const bool xMajor = std::abs(ex - x) >= std::abs(ey - y);
  const double u0 = xMajor ? x : y, u1 = xMajor ? ex : ey;
  const double m0 = xMajor ? y : x, m1 = xMajor ? ey : ex;
  const double uMin = xMajor ? left_ : top_, uMax = xMajor ? right_ : bottom_;
  const double mMin = xMajor ? top_ : left_, mMax = xMajor ? bottom_ : right_;
  // The slope of the minor coordinate, at most 1 in size; d > 0, so u1 != u0.
  const double k = (m1 - m0) / (u1 - u0);
  double lo = std::max(uMin, std::min(u0, u1));
  double hi = std::min(uMax, std::max(u0, u1));
  if (k == 0) {
    if (m0 < mMin || m0 > mMax) lo = hi + 1;
  } else {
    double a = u0 + (mMin - m0) / k;
    double b = u0 + (mMax - m0) / k;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  }
  if (!(lo <= hi)) {
    skip(ex, ey, d);
    return;
  }
  const bool forward = u1 > u0;
  const double uIn = forward ? lo : hi, uOut = forward ? hi : lo;
  auto point = [&](double u, double& px, double& py) {
    const double m = m0 + (u - u0) * k;
    px = xMajor ? u : m;
    py = xMajor ? m : u;
  };
  const double sx = x, sy = y;
  double inX = sx, inY = sy, outX = ex, outY = ey;
  if (uIn != u0) point(uIn, inX, inY);
  if (uOut != u1) point(uOut, outX, outY);
  if (inX != sx || inY != sy) skip(inX, inY, segmentLength(inX - sx, inY - sy));
  walk(outX, outY, segmentLength(outX - inX, outY - inY));
  if (outX != ex || outY != ey) skip(ex, ey, segmentLength(ex - outX, ey - outY));
}

// The segment from the pen to (ex, ey), of length d, cut at every dash boundary.
void DashVertexConverter::walk(double ex, double ey, double d) {
  double rest = dash[currentDash] - distance;
  for (int crossings = 0; d >= rest; ++crossings, ++crossings_) {
    if (crossings == kMaxDashesPerSegment || crossings_ == kMaxDashesPerDasher) {
      skip(ex, ey, d);
      return;
    }
    // A zero-length segment meeting a zero-length entry: the boundary is the pen itself.
    const double k = d > 0 ? rest / d : 0;
    const double lx = x + k * (ex - x);
    const double ly = y + k * (ey - y);
    if (currentDash % 2 == 0) {
      next->LineTo(lx, ly);
    } else {
      next->End();
      next->MoveTo(lx, ly);
    }
    d -= rest;
    x = lx;
    y = ly;
    advance();
    distance = 0;
    rest = dash[currentDash];
  }
  distance += d;
  finish(ex, ey);
}

// The same walk by arithmetic: the dash in progress ends where it should; the dashes after it
// are not sent; a dash in progress at (ex, ey) starts there.
void DashVertexConverter::skip(double ex, double ey, double d) {
  const double rest = dash[currentDash] - distance;
  if (d < rest) {
    distance += d;
    finish(ex, ey);
    return;
  }
  if (currentDash % 2 == 0) {
    const double k = d > 0 ? rest / d : 0;
    next->LineTo(x + k * (ex - x), y + k * (ey - y));
  }
  d -= rest;
  advance();
  if (std::isfinite(period_)) d = std::fmod(d, period_);
  for (int i = 0; i <= 2 * n_ && d >= dash[currentDash]; ++i) {
    d -= dash[currentDash];
    advance();
  }
  distance = std::max(d, 0.0);
  next->End();
  next->MoveTo(ex, ey);
  x = ex;
  y = ey;
  if (distance >= dash[currentDash]) {
    distance -= dash[currentDash];
    advance();
  }
}

// The end of a walk at (ex, ey): the dash in progress goes on to it, or a gap moves the pen.
void DashVertexConverter::finish(double ex, double ey) {
  if (currentDash % 2 == 0) {
    next->LineTo(ex, ey);
  } else {
    next->End();
    next->MoveTo(ex, ey);
  }
  if (distance >= dash[currentDash]) {
    distance -= dash[currentDash];
    advance();
  }
  x = ex;
  y = ey;
}

}  // namespace chart::drawing
