// The affine transform of a graphic state: six doubles [xx, yx, xy, yy, x0, y0]; a point (x, y)
// maps to (x*m0 + y*m2 + m4, x*m1 + y*m3 + m5). Coordinates are pixels, y growing downward.
#pragma once

#include <array>

#include "chart/export.hpp"

namespace chart::drawing {

struct CHART_EXPORT Matrix : std::array<double, 6> {
  // Applies a translation in user space, before the existing transform.
  void Translate(double tx, double ty);
  // Applies a rotation in user space, before the existing transform; positive turns clockwise on
  // the screen.
  void Rotate(double radians);
  // An estimate of the transform's length scale, used to pick curve flattening steps.
  double GetScale() const;
};

inline Matrix NewIdentityMatrix() { return Matrix{{1, 0, 0, 1, 0, 0}}; }

}  // namespace chart::drawing
