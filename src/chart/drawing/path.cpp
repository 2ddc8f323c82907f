/*
 * Records drawing commands as two parallel lists: one entry per command in Components, and the
 * commands' numbers end to end in Points. A reader has to walk both together, stepping through
 * Points by PathComponentSize, as String does. The pen position (x, y) follows the end of each
 * command that carries numbers. A line or curve added to an empty path first gets a move to (0,
 * 0).
 */
#include "chart/drawing/path.hpp"

#include <cmath>

#include "chart/platform/format.hpp"

namespace chart::drawing {

void Path::appendToPath(PathComponent cmd, std::initializer_list<double> points) {
  Components.push_back(cmd);
  Points.insert(Points.end(), points);
}

void Path::MoveTo(double px, double py) {
  appendToPath(PathComponentMoveTo, {px, py});
  x = px;
  y = py;
}

void Path::LineTo(double px, double py) {
  if (Components.empty()) MoveTo(0, 0);
  appendToPath(PathComponentLineTo, {px, py});
  x = px;
  y = py;
}

void Path::QuadCurveTo(double cx, double cy, double px, double py) {
  if (Components.empty()) MoveTo(0, 0);
  appendToPath(PathComponentQuadCurveTo, {cx, cy, px, py});
  x = px;
  y = py;
}

void Path::CubicCurveTo(double cx1, double cy1, double cx2, double cy2, double px, double py) {
  if (Components.empty()) MoveTo(0, 0);
  appendToPath(PathComponentCubicCurveTo, {cx1, cy1, cx2, cy2, px, py});
  x = px;
  y = py;
}

// The arc's start is joined to an existing path by a line, or opens an empty one with a move. With
// centre (10, 10), radii 5, start 0 and delta pi, the line goes to (15, 10) and the pen ends at
// (5, 10).
void Path::ArcTo(double cx, double cy, double rx, double ry, double startAngle, double delta) {
  double endAngle = startAngle + delta;
  double sx = cx + std::cos(startAngle) * rx;
  double sy = cy + std::sin(startAngle) * ry;
  if (!Components.empty()) {
    LineTo(sx, sy);
  } else {
    MoveTo(sx, sy);
  }
  appendToPath(PathComponentArcTo, {cx, cy, rx, ry, startAngle, delta});
  x = cx + std::cos(endAngle) * rx;
  y = cy + std::sin(endAngle) * ry;
}

void Path::Close() { Components.push_back(PathComponentClose); }

// Leaves x and y alone; the next drawing command finds no components and begins with a move.
void Path::Clear() {
  Components.clear();
  Points.clear();
}

std::string Path::String() const {
  std::string s;
  std::size_t j = 0;
  for (PathComponent cmd : Components) {
    const char* name = nullptr;
    switch (cmd) {
      case PathComponentMoveTo:
        name = "MoveTo: ";
        break;
      case PathComponentLineTo:
        name = "LineTo: ";
        break;
      case PathComponentQuadCurveTo:
        name = "QuadCurveTo: ";
        break;
      case PathComponentCubicCurveTo:
        name = "CubicCurveTo: ";
        break;
      case PathComponentArcTo:
        name = "ArcTo: ";
        break;
      case PathComponentClose:
        s += "Close\n";
        continue;
      default:
        continue;
    }
    std::size_t n = PathComponentSize(cmd);
    if (Points.size() - j < n) break;  // the numbers ran out
    s += name;
    for (std::size_t k = 0; k < n; ++k) {
      if (k > 0) s += ", ";
      platform::AppendFixed(s, Points[j + k], 6);
    }
    s += '\n';
    j += n;
  }
  return s;
}

}  // namespace chart::drawing
