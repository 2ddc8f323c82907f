/*
 * Maps data values to pixel offsets along an axis as their share of the range's delta, and formats
 * the range as text.
 */
#include "chart/continuous_range.hpp"

#include <cmath>

#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {

bool ContinuousRange::IsZero() const {
  return (Min == 0 || std::isnan(Min)) && (Max == 0 || std::isnan(Max)) && Domain == 0;
}

std::string ContinuousRange::String() const {
  std::string s = "ContinuousRange [";
  platform::AppendFixed(s, Min, 2);
  s += ',';
  platform::AppendFixed(s, Max, 2);
  s += "] => ";
  s += platform::FormatInt(Domain);
  return s;
}

std::int64_t ContinuousRange::Translate(double value) const {
  double delta = GetDelta();
  // A range without extent puts every value at 0, which also keeps the division below from
  // dividing by zero.
  if (delta == 0) return 0;
  double normalized = value - Min;
  double ratio = normalized / delta;
  return platform::CeilToPixel(ratio * static_cast<double>(Domain));
}

}  // namespace chart
