/*
 * Tests whether a range is still unset and prints it as text.
 */
#include "chart/continuous_range.hpp"

#include <cmath>

#include "chart/platform/format.hpp"

namespace chart {

bool ContinuousRange::IsZero() const {
  // A NaN bound counts as unset, but a nonzero Domain alone makes this false.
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

}  // namespace chart
