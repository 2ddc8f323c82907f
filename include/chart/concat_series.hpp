// Several series read as one sequence of values: the inner series of an indicator, say. A
// ValueProvider, not a Series (it draws nothing).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chart/export.hpp"
#include "chart/series.hpp"

namespace chart {

// The caller's series in order, held through shared Series handles. Members that are no value
// providers add no points and shift no index.
struct CHART_EXPORT ConcatSeries : std::vector<chart::Series> {
  using std::vector<chart::Series>::vector;

  // The sum of the members' lengths (a negative length counts as 0).
  std::int64_t Len() const;
  // The point at index in the members read one after another; (0, 0) when no member holds it.
  // A negative index goes to the first member that is a value provider.
  std::pair<double, double> GetValue(std::int64_t index) const;
};

}  // namespace chart
