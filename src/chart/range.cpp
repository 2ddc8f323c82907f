/*
 * Forwards the tick request to the held range's operations table, passing its handle, and throws
 * when that entry is null.
 */
#include "chart/range.hpp"

#include "chart/tick.hpp"

namespace chart {

std::vector<Tick> Range::GetTicks(Renderer& r, const chart::Style& defaults,
                                  const ValueFormatter& vf) const {
  const internal::RangeOps& o = ops("GetTicks");
  if (o.GetTicks == nullptr) internal::ThrowMissing("Range", "GetTicks");
  return o.GetTicks(h_.get(), r, defaults, vf);
}

}  // namespace chart
