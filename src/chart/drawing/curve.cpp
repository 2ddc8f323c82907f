#include "chart/drawing/curve.hpp"

#include <algorithm>
#include <cmath>

namespace chart::drawing {

void SubdivideCubic(std::span<const double, 8> c, std::span<double, 8> c1,
                    std::span<double, 8> c2) {
  // Every number of c is read before c2, which may share its storage, is written.
  const double p0 = c[0], p1 = c[1], p2 = c[2], p3 = c[3];
  const double p4 = c[4], p5 = c[5], p6 = c[6], p7 = c[7];
  c1[0] = p0;
  c1[1] = p1;
  c2[6] = p6;
  c2[7] = p7;
  c1[2] = (p0 + p2) / 2;
  c1[3] = (p1 + p3) / 2;
  const double midX = (p2 + p4) / 2;
  const double midY = (p3 + p5) / 2;
  c2[4] = (p4 + p6) / 2;
  c2[5] = (p5 + p7) / 2;
  c1[4] = (c1[2] + midX) / 2;
  c1[5] = (c1[3] + midY) / 2;
  c2[2] = (midX + c2[4]) / 2;
  c2[3] = (midY + c2[5]) / 2;
  c1[6] = c2[0] = (c1[4] + c2[2]) / 2;
  c1[7] = c2[1] = (c1[5] + c2[3]) / 2;
}

void SubdivideQuad(std::span<const double, 6> c, std::span<double, 6> c1, std::span<double, 6> c2) {
  const double p0 = c[0], p1 = c[1], p2 = c[2], p3 = c[3], p4 = c[4], p5 = c[5];
  c1[0] = p0;
  c1[1] = p1;
  c2[4] = p4;
  c2[5] = p5;
  c1[2] = (p0 + p2) / 2;
  c1[3] = (p1 + p3) / 2;
  c2[2] = (p2 + p4) / 2;
  c2[3] = (p3 + p5) / 2;
  c1[4] = c2[0] = (c1[2] + c2[2]) / 2;
  c1[5] = c2[1] = (c1[3] + c2[3]) / 2;
}

namespace {

template <std::size_t N>
bool allCoincide(const double* c) {
  for (std::size_t i = 2; i < N; i += 2) {
    if (c[i] != c[0] || c[i + 1] != c[1]) return false;
  }
  return true;
}

template <std::size_t N>
bool isFlat(const double* c, double threshold) {
  const double x = c[N - 2], y = c[N - 1];
  const double dx = x - c[0];
  const double dy = y - c[1];
  double d;
  if constexpr (N == 8) {
    const double d2 = std::abs((c[2] - x) * dy - (c[3] - y) * dx);
    const double d3 = std::abs((c[4] - x) * dy - (c[5] - y) * dx);
    d = d2 + d3;
  } else {
    d = std::abs((c[2] - x) * dy - (c[3] - y) * dx);
  }
  // A piece whose points coincide never passes the test below (both sides are 0); it is a point.
  return threshold * (dx * dx + dy * dy) > d * d || allCoincide<N>(c);
}

template <std::size_t N>
void subdivide(const double* c, double* c1, double* c2) {
  if constexpr (N == 8) {
    SubdivideCubic(std::span<const double, 8>(c, 8), std::span<double, 8>(c1, 8),
                   std::span<double, 8>(c2, 8));
  } else {
    SubdivideQuad(std::span<const double, 6>(c, 6), std::span<double, 6>(c1, 6),
                  std::span<double, 6>(c2, 6));
  }
}

template <std::size_t N>
void traceCurve(Liner& t, std::span<const double, N> curve, double threshold) {
  const double endX = curve[N - 2];
  const double endY = curve[N - 1];
  if (!std::all_of(curve.begin(), curve.end(), [](double v) { return std::isfinite(v); })) {
    t.LineTo(endX, endY);
    return;
  }
  double stack[kCurveStackSize * N];
  std::copy(curve.begin(), curve.end(), stack);
  int top = 0;
  int pieces = 0;
  while (top >= 0) {
    double* c = stack + top * N;
    if (top == kCurveStackSize - 1 || isFlat<N>(c, threshold)) {
      t.LineTo(c[N - 2], c[N - 1]);
      --top;
      if (++pieces == kMaxCurvePieces && top >= 0) {
        // Slot 0 always ends at the curve's end point.
        t.LineTo(endX, endY);
        return;
      }
    } else {
      // The first half goes above, the second replaces this slot; the first is looked at next.
      subdivide<N>(c, c + N, c);
      ++top;
    }
  }
}

}  // namespace

void TraceCubic(Liner& t, std::span<const double, 8> cubic, double flatteningThreshold) {
  traceCurve<8>(t, cubic, flatteningThreshold);
}

void TraceQuad(Liner& t, std::span<const double, 6> quad, double flatteningThreshold) {
  traceCurve<6>(t, quad, flatteningThreshold);
}

std::pair<double, double> TraceArc(Liner& t, double x, double y, double rx, double ry, double start,
                                   double angle, double scale) {
  const double end = start + angle;
  const bool clockWise = !(angle < 0);
  const double ra = (std::abs(rx) + std::abs(ry)) / 2;
  double da = 2 * std::acos(ra / (ra + 0.125 / scale));
  if (!clockWise) da = -da;
  const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(rx) &&
                      std::isfinite(ry) && std::isfinite(start) && std::isfinite(angle);
  if (finite && std::isfinite(da) && da != 0) {
    // angle / da is not negative: both have the sign of the sweep.
    double steps = angle / da;
    if (steps > kMaxArcSteps) {
      da = angle / kMaxArcSteps;
      steps = kMaxArcSteps;
    }
    // The walk below ends by itself about a quarter step short of the end; the bound only matters
    // when the angles are so large that adding a step no longer changes them.
    const double limit = std::ceil(steps) + 1;
    double a = start + da;
    for (double i = 0; i < limit && (a < end - da / 4) == clockWise; ++i) {
      t.LineTo(x + std::cos(a) * rx, y + std::sin(a) * ry);
      a += da;
    }
  }
  return {x + std::cos(end) * rx, y + std::sin(end) * ry};
}

}  // namespace chart::drawing
