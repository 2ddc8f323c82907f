/*
 * Sorts tick marks and produces those of an axis. GetAxisTicks takes the first source that
 * applies: ticks set on the axis, ticks the range supplies, or ticks generated from the space
 * available. The generated ones run from the minimum to the maximum, with their number derived
 * from the size of the first label.
 */
#include "chart/tick.hpp"

#include <algorithm>
#include <any>
#include <cmath>
#include <stdexcept>

#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {
namespace {

// At most this many steps; the list then holds at most 1025 ticks.
constexpr std::int64_t kMaxIntermediateTicks = 1024;
// The gap between neighbouring labels, in pixels.
constexpr std::int64_t kTickLabelGap = 20;

Tick MakeTick(const ValueFormatter& vf, double value) { return Tick{value, vf(std::any(value))}; }

}  // namespace

void SortTicks(Ticks& ticks) {
  // NaN sorts after every number and equals another NaN. A plain < would break the strict ordering
  // that std::sort requires.
  std::sort(ticks.begin(), ticks.end(), [](const Tick& a, const Tick& b) {
    if (std::isnan(a.Value)) return false;
    return std::isnan(b.Value) || a.Value < b.Value;
  });
}

Ticks GenerateContinuousTicks(Renderer& r, const Range& ra, bool isVertical,
                              const chart::Style& style, const ValueFormatter& vf) {
  if (!vf) throw std::logic_error("vf is nil; did you remember to set a default value formatter?");
  double min = ra.GetMin();
  double max = ra.GetMax();
  Ticks ticks;
  ticks.push_back(MakeTick(vf, min));

  // The label of the minimum stands in for all labels when the spacing is chosen.
  std::string minLabel = vf(std::any(min));
  style.GetTextOptions().WriteToRenderer(r);
  Box labelBox = r.MeasureText(minLabel);
  std::int64_t tickSize =
      platform::SatAdd(isVertical ? labelBox.Height() : labelBox.Width(), kTickLabelGap);
  // Room for the two end ticks comes off first. With a domain of 400 and a label 60 wide, a tick
  // takes 80, 240 remain and the count is 3.
  std::int64_t domainRemainder =
      platform::SatSub(ra.GetDomain(), platform::SatAdd(tickSize, tickSize));
  std::int64_t intermediateTickCount = platform::TruncToPixel(
      std::floor(static_cast<double>(domainRemainder) / static_cast<double>(tickSize)));

  double rangeDelta = max - min;
  // A count of 0 gives no usable step here, but the loop below does not run for a count under 2.
  double tickStep = rangeDelta / static_cast<double>(intermediateTickCount);
  // A reversed range rounds to the step of its magnitude.
  double roundTo = Math::GetRoundToForDelta(std::fabs(rangeDelta)) / 10;
  intermediateTickCount = std::min(intermediateTickCount, kMaxIntermediateTicks);

  // Without a finite, non-zero span there is nothing to step through (and no rounding unit).
  if (std::isfinite(rangeDelta) && roundTo > 0) {
    ticks.reserve(static_cast<std::size_t>(std::max<std::int64_t>(intermediateTickCount, 1)) + 1);
    // Both ends are added outside the loop, so a count of 3 gives two ticks between them.
    for (std::int64_t x = 1; x < intermediateTickCount; ++x) {
      double tickValue = min + Math::RoundUp(tickStep * static_cast<double>(x), roundTo);
      ticks.push_back(MakeTick(vf, tickValue));
    }
  }
  ticks.push_back(MakeTick(vf, max));
  return ticks;
}

Ticks GetAxisTicks(const Ticks& axisTicks, Renderer& r, const Range& ra, bool isVertical,
                   const chart::Style& axisStyle, const chart::Style& defaults,
                   const ValueFormatter& vf) {
  if (!axisTicks.empty()) return axisTicks;
  if (ra.HasTicks()) return ra.GetTicks(r, defaults, vf);
  return GenerateContinuousTicks(r, ra, isVertical, axisStyle.InheritFrom(defaults), vf);
}

}  // namespace chart
