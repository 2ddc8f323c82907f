// Puts the caller's ranges back as a render found them unless the render succeeds: a render that
// fails (an error or an exception) must not change what the next render of the same record does.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/market_hours_range.hpp"
#include "chart/range.hpp"

namespace chart::internal {

class RangeRestore {
 public:
  // Notes the bounds and domain of each present range. A render writes nothing else to a range.
  explicit RangeRestore(std::initializer_list<Range> ranges) {
    for (const Range& ra : ranges) {
      if (!ra) continue;
      Saved s{};
      s.range = ra;
      if (const ContinuousRange* cr = ra.target<const ContinuousRange>()) {
        s.continuous = *cr;
      } else if (const MarketHoursRange* mr = ra.target<const MarketHoursRange>()) {
        s.times = {mr->Min, mr->Max};
        s.domain = mr->Domain;
      } else {
        s.min = ra.GetMin();
        s.max = ra.GetMax();
        s.domain = ra.GetDomain();
      }
      saved_.push_back(std::move(s));
    }
  }
  RangeRestore(const RangeRestore&) = delete;
  RangeRestore& operator=(const RangeRestore&) = delete;

  // The render succeeded: keep what it set.
  void Keep() { saved_.clear(); }

  // Last first, though the order does not matter: every snapshot was taken before the render
  // wrote anything, so a range held twice has two equal snapshots. Nothing may escape here while an
  // exception unwinds: a range of the caller's own that throws from a setter is left as the
  // render left it.
  ~RangeRestore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      try {
        it->Restore();
      } catch (...) {
      }
    }
  }

 private:
  struct Saved {
    Range range;
    // The whole state of the library's own ranges that a render writes; the setters and getters
    // of another range, which need not give back what they were given.
    std::optional<ContinuousRange> continuous;
    std::optional<std::pair<Time, Time>> times;
    double min = 0;
    double max = 0;
    std::int64_t domain = 0;

    void Restore() const {
      if (continuous) {
        // A handle holds only ranges whose setters it can call, never a const object: the cast
        // takes back the const that target<const T> added.
        *const_cast<ContinuousRange*>(range.target<const ContinuousRange>()) = *continuous;
      } else if (times) {
        auto* mr = const_cast<MarketHoursRange*>(range.target<const MarketHoursRange>());
        mr->Min = times->first;
        mr->Max = times->second;
        mr->Domain = domain;
      } else {
        // Only what changed, so a range that gives back no more than it was given keeps the rest.
        if (!Same(range.GetMin(), min)) range.SetMin(min);
        if (!Same(range.GetMax(), max)) range.SetMax(max);
        if (range.GetDomain() != domain) range.SetDomain(domain);
      }
    }
    static bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
  };
  std::vector<Saved> saved_;
};

}  // namespace chart::internal
