/*
 * Collects the two offset sides of a subpath in step, then sends them on as one polygon. MoveTo
 * and LineTo only gather; the next stage receives nothing until End, which also resets the pen and
 * both sides for the next subpath.
 */
#include "chart/drawing/stroker.hpp"

#include <cmath>

#include "chart/drawing/units.hpp"

namespace chart::drawing {

void LineStroker::MoveTo(double px, double py) {
  x = px;
  y = py;
}

void LineStroker::LineTo(double px, double py) { line(x, y, px, py); }

void LineStroker::line(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double d = segmentLength(dx, dy);
  if (d == 0 || !std::isfinite(d)) return;
  // The offset is the segment's normal at half the line width. For (0, 0) to (10, 0) with half
  // width 1 it is (0, -1), giving sides at y = -1 and y = 1.
  nx = dy * HalfLineWidth / d;
  ny = -dx * HalfLineWidth / d;
  appendVertex(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x1 - nx, y1 - ny, x2 - nx, y2 - ny);
  x = x2;
  y = y2;
}

void LineStroker::appendVertex(double v0, double v1, double v2, double v3, double r0, double r1,
                               double r2, double r3) {
  vertices.insert(vertices.end(), {v0, v1, v2, v3});
  rewind.insert(rewind.end(), {r0, r1, r2, r3});
}

void LineStroker::Close() {
  if (vertices.size() >= 2) {
    vertices.insert(vertices.end(), {vertices[0], vertices[1]});
    rewind.insert(rewind.end(), {rewind[0], rewind[1]});
  }
}

void LineStroker::End() {
  const std::size_t n = vertices.size();
  if (n >= 2) {
    Flattener->MoveTo(vertices[0], vertices[1]);
    for (std::size_t i = 2; i + 1 < n; i += 2) Flattener->LineTo(vertices[i], vertices[i + 1]);
  }
  for (std::size_t i = rewind.size(); i >= 2; i -= 2) {
    Flattener->LineTo(rewind[i - 2], rewind[i - 1]);
  }
  if (n >= 2) Flattener->LineTo(vertices[0], vertices[1]);
  // Sent even for an empty outline, so the next stage still sees the subpath end.
  Flattener->End();
  vertices.clear();
  rewind.clear();
  x = y = 0;
  nx = ny = 0;
}

}  // namespace chart::drawing
