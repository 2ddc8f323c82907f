// The linear range: data values from Min to Max over Domain pixels.
#pragma once

#include <cstdint>
#include <string>

#include "chart/export.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {

// All fields 0 is the unset range, which the chart fits to the data. Used through a Range handle
// (chart/range.hpp); a chart render sets Domain before every layout pass.
struct CHART_EXPORT ContinuousRange {
  double Min{};
  double Max{};
  std::int64_t Domain{};

  // True when Min and Max are each 0 or NaN and Domain is 0.
  bool IsZero() const;
  double GetMin() const { return Min; }
  double GetMax() const { return Max; }
  // Max - Min; negative when the bounds are reversed.
  double GetDelta() const { return Max - Min; }
  std::int64_t GetDomain() const { return Domain; }
  void SetMin(double min) { Min = min; }
  void SetMax(double max) { Max = max; }
  void SetDomain(std::int64_t domain) { Domain = domain; }
  // "ContinuousRange [Min,Max] => Domain", the bounds with two decimals.
  std::string String() const;
  // The pixel offset of value from Min: ceil((value - Min) / (Max - Min) * Domain), not clamped.
  // When Max equals Min (no span) the offset is 0; a NaN result is 0 and offsets beyond about
  // +-2^53 pixels saturate there.
  std::int64_t Translate(double value) const {
    double delta = GetDelta();
    if (delta == 0) return 0;
    double ratio = (value - Min) / delta;
    return platform::CeilToPixel(ratio * static_cast<double>(Domain));
  }

  friend bool operator==(const ContinuousRange&, const ContinuousRange&) = default;
};

}  // namespace chart
