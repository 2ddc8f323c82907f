/*
 * Presents a list of series as one run of values, skipping entries that provide none and counting
 * a negative length as 0.
 */
#include "chart/concat_series.hpp"

#include <algorithm>

#include "chart/platform/numeric.hpp"

namespace chart {

std::int64_t ConcatSeries::Len() const {
  std::int64_t total = 0;
  for (const Series& s : *this) {
    if (ValueProvider vp = s.AsValueProvider()) {
      total = platform::SatAdd(total, std::max<std::int64_t>(vp.Len(), 0));
    }
  }
  return total;
}

std::pair<double, double> ConcatSeries::GetValue(std::int64_t index) const {
  std::int64_t cursor = 0;
  for (const Series& s : *this) {
    ValueProvider vp = s.AsValueProvider();
    if (!vp) continue;
    std::int64_t n = std::max<std::int64_t>(vp.Len(), 0);
    // With lengths 3 and 4, index 5 falls in the second series, at 5 - 3 = 2.
    if (index < platform::SatAdd(cursor, n)) return vp.GetValue(index - cursor);
    cursor = platform::SatAdd(cursor, n);
  }
  return {0, 0};
}

}  // namespace chart
