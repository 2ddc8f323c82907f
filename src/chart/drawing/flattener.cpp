/*
 * Replays a recorded path into a Flattener as moves and straight lines. Each command takes its
 * numbers from the front of what remains in Points, and j moves on by that count, so the two lists
 * must agree in order. Quadratic and cubic curves start from the tracked point (x, y) and use a
 * fixed threshold, while arcs use the caller's scale.
 */
#include "chart/drawing/flattener.hpp"

#include <array>

#include "chart/drawing/curve.hpp"

namespace chart::drawing {

namespace {
constexpr double kCurveFlatteningThreshold = 0.5;
}  // namespace

void Flatten(const Path& path, Flattener& flattener, double scale) {
  const std::vector<double>& p = path.Points;
  double startX = 0, startY = 0;  // the subpath start
  double x = 0, y = 0;            // where the last command with numbers ended
  std::size_t j = 0;
  for (PathComponent cmd : path.Components) {
    const std::size_t n = PathComponentSize(cmd);
    if (p.size() - j < n) break;  // the numbers ran out
    const double* q = p.data() + j;
    switch (cmd) {
      case PathComponentMoveTo:
        startX = q[0];
        startY = q[1];
        // j is zero until a command has used numbers, so the first move has no earlier subpath to
        // end.
        if (j != 0) flattener.End();
        flattener.MoveTo(startX, startY);
        x = q[0];
        y = q[1];
        break;
      case PathComponentLineTo:
        flattener.LineTo(q[0], q[1]);
        flattener.LineJoin();
        x = q[0];
        y = q[1];
        break;
      case PathComponentQuadCurveTo: {
        const std::array<double, 6> quad{x, y, q[0], q[1], q[2], q[3]};
        TraceQuad(flattener, quad, kCurveFlatteningThreshold);
        flattener.LineTo(q[2], q[3]);
        x = q[2];
        y = q[3];
        break;
      }
      case PathComponentCubicCurveTo: {
        const std::array<double, 8> cubic{x, y, q[0], q[1], q[2], q[3], q[4], q[5]};
        TraceCubic(flattener, cubic, kCurveFlatteningThreshold);
        flattener.LineTo(q[4], q[5]);
        x = q[4];
        y = q[5];
        break;
      }
      case PathComponentArcTo: {
        auto [lastX, lastY] = TraceArc(flattener, q[0], q[1], q[2], q[3], q[4], q[5], scale);
        flattener.LineTo(lastX, lastY);
        x = lastX;
        y = lastY;
        break;
      }
      case PathComponentClose:
        flattener.LineTo(startX, startY);
        flattener.Close();
        break;
      default:
        break;
    }
    j += n;
  }
  // Ends the last subpath, which has no later move to do it, also when the loop stopped early.
  flattener.End();
}

}  // namespace chart::drawing
