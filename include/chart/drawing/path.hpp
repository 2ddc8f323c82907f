// Paths: the engine's geometry record. A Path is a list of drawing commands (moves, lines,
// quadratic and cubic curves, elliptic arcs, closes) with their numbers; PathBuilder is the
// interface of everything that builds one (the path itself and the graphic contexts).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "chart/export.hpp"

namespace chart::drawing {

// The code of one path command. A code outside the named ones consumes no numbers and is ignored
// by every reader of a path.
enum PathComponent : int {
  PathComponentMoveTo = 0,        // x, y
  PathComponentLineTo = 1,        // x, y
  PathComponentQuadCurveTo = 2,   // cx, cy, x, y
  PathComponentCubicCurveTo = 3,  // cx1, cy1, cx2, cy2, x, y
  PathComponentArcTo = 4,         // cx, cy, rx, ry, startAngle, delta
  PathComponentClose = 5,         // nothing
};

// How many numbers of Path::Points a command consumes (0 for unknown codes).
constexpr std::size_t PathComponentSize(PathComponent c) {
  switch (c) {
    case PathComponentMoveTo:
    case PathComponentLineTo:
      return 2;
    case PathComponentQuadCurveTo:
      return 4;
    case PathComponentCubicCurveTo:
    case PathComponentArcTo:
      return 6;
    default:
      return 0;
  }
}

// Builds a path. Angles are radians from +x, growing clockwise on the screen (y grows downward).
class CHART_EXPORT PathBuilder {
 public:
  virtual ~PathBuilder() = default;
  // An elliptic arc about (cx, cy) with radii rx, ry from startAngle through the signed sweep
  // delta; joined to the current point by a line when the path already holds a command.
  virtual void ArcTo(double cx, double cy, double rx, double ry, double startAngle,
                     double delta) = 0;
  virtual void Close() = 0;
  virtual void CubicCurveTo(double cx1, double cy1, double cx2, double cy2, double x, double y) = 0;
  // The current point: where the last command ended.
  virtual std::pair<double, double> LastPoint() = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void QuadCurveTo(double cx, double cy, double x, double y) = 0;
};

// The commands of a path and their numbers, concatenated in command order. Readers (Flatten,
// String) stop at a command whose numbers are missing, so a caller who edits the two lists
// directly cannot make them read out of bounds.
class CHART_EXPORT Path final : public PathBuilder {
 public:
  std::vector<PathComponent> Components;
  std::vector<double> Points;

  void ArcTo(double cx, double cy, double rx, double ry, double startAngle, double delta) override;
  // Appends a close; the current point does not change.
  void Close() override;
  void CubicCurveTo(double cx1, double cy1, double cx2, double cy2, double x, double y) override;
  std::pair<double, double> LastPoint() override { return {x, y}; }
  // On an empty path, a move to (0, 0) comes first (as for the curves).
  void LineTo(double x, double y) override;
  void MoveTo(double x, double y) override;
  void QuadCurveTo(double cx, double cy, double x, double y) override;

  // Empties both lists, keeping their storage; the current point stays where it was.
  void Clear();
  bool IsEmpty() const { return Components.empty(); }

  // One line per command: "MoveTo: 1.000000, 2.000000\n", "LineTo: ...", "QuadCurveTo: ...",
  // "CubicCurveTo: ...", "ArcTo: ...", "Close\n".
  std::string String() const;

 private:
  void appendToPath(PathComponent cmd, std::initializer_list<double> points);

  // The current point.
  double x = 0;
  double y = 0;
};

}  // namespace chart::drawing
