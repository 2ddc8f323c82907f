#include "chart/drawing/matrix.hpp"

#include <cmath>

namespace chart::drawing {

void Matrix::Translate(double tx, double ty) {
  Matrix& m = *this;
  m[4] += tx * m[0] + ty * m[2];
  m[5] += tx * m[1] + ty * m[3];
}

void Matrix::Rotate(double radians) {
  Matrix& m = *this;
  double c = std::cos(radians);
  double s = std::sin(radians);
  double e0 = m[0], e1 = m[1], e2 = m[2], e3 = m[3];
  m[0] = c * e0 + s * e2;
  m[1] = c * e1 + s * e3;
  m[2] = c * e2 - s * e0;
  m[3] = c * e3 - s * e1;
}

double Matrix::GetScale() const {
  const Matrix& m = *this;
  // The nine-digit constant is part of the result; it is not meant as the exact sqrt(1/2).
  constexpr double k = 0.707106781;
  double x = k * m[0] + k * m[1];
  double y = k * m[2] + k * m[3];
  return std::sqrt(x * x + y * y);
}

}  // namespace chart::drawing
