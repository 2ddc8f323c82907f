#include "chart/drawing/dasher.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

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
  double t0 = 0, t1 = 1;
  if (clip_) {
    auto inside = [this](double px, double py) {
      return px >= left_ && px <= right_ && py >= top_ && py <= bottom_;
    };
    if (!inside(x, y) || !inside(ex, ey)) {
      // Liang-Barsky: the part of the segment inside the box.
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {x - left_, right_ - x, y - top_, bottom_ - y};
      for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
          if (q[i] < 0) t0 = 2;
          continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
          t0 = std::max(t0, r);
        } else {
          t1 = std::min(t1, r);
        }
      }
      if (!(t0 < t1)) {
        skip(ex, ey, d);
        return;
      }
    }
  }
  const double sx = x, sy = y;
  if (t0 > 0) skip(sx + t0 * dx, sy + t0 * dy, t0 * d);
  if (t1 < 1) {
    walk(sx + t1 * dx, sy + t1 * dy, (t1 - t0) * d);
    skip(ex, ey, (1 - t1) * d);
  } else {
    walk(ex, ey, (1 - t0) * d);
  }
}

// The segment from the pen to (ex, ey), of length d, cut at every dash boundary.
void DashVertexConverter::walk(double ex, double ey, double d) {
  double rest = dash[currentDash] - distance;
  for (int crossings = 0; d >= rest; ++crossings) {
    if (crossings == kMaxDashesPerSegment) {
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
