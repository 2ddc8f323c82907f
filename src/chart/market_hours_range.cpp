#include "chart/market_hours_range.hpp"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/range.hpp"
#include "chart/sequence.hpp"

namespace chart {
namespace {

// The gap between neighbouring labels, in pixels.
constexpr std::int64_t kTickLabelGap = 20;

// Bounds outside axis time (the zero time among them) leave the range unset.
bool isUnset(const Time& min, const Time& max) {
  return !min.UnixNanos().has_value() || !max.UnixNanos().has_value();
}

// "2016-07-18T09:30:00-04:00", or "...Z" when the zone's offset is 0. Offsets that are not whole
// minutes (old local mean times) print their whole minutes.
std::string rfc3339(const Time& t) {
  std::string s = t.Format("%Y-%m-%dT%H:%M:%S");
  std::int64_t offset = t.UtcOffsetSeconds();
  if (offset == 0) return s + 'Z';
  s += offset < 0 ? '-' : '+';
  std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
  auto twoDigits = [&s](std::int64_t v) {
    s += static_cast<char>('0' + v / 10 % 10);
    s += static_cast<char>('0' + v % 10);
  };
  twoDigits(minutes / 60);
  s += ':';
  twoDigits(minutes % 60);
  return s;
}

using Generator = std::vector<Time> (*)(const Time&, const Time&, const Time&, const Time&,
                                        const HolidayProvider&);

// The candidate tick lists, densest first.
constexpr std::array<Generator, 5> kCandidates = {
    Sequence::MarketHours,           Sequence::MarketHourQuarters,
    Sequence::MarketDayCloses,       Sequence::MarketDayAlternateCloses,
    Sequence::MarketDayMondayCloses,
};

}  // namespace

Zone MarketHoursRange::GetTimezone() const { return GetMarketOpen().GetZone(); }

double MarketHoursRange::GetMin() const { return TimeToFloat64(Min); }

double MarketHoursRange::GetMax() const { return TimeToFloat64(GetEffectiveMax()); }

Time MarketHoursRange::GetEffectiveMax() const {
  if (Max.IsZero()) return Max;
  Time maxClose = Date::On(MarketClose, Max);
  return maxClose.After(Max) ? maxClose : Max;
}

void MarketHoursRange::SetMin(double min) {
  Min = Float64ToTime(min).In(GetTimezone());
  cache.reset();
}

void MarketHoursRange::SetMax(double max) {
  Max = Float64ToTime(max).In(GetTimezone());
  cache.reset();
}

HolidayProvider MarketHoursRange::GetHolidayProvider() const {
  if (HolidayProvider) return HolidayProvider;
  return defaultHolidayProvider;
}

Time MarketHoursRange::GetMarketOpen() const {
  return MarketOpen.IsZero() ? NYSEOpen() : MarketOpen;
}

Time MarketHoursRange::GetMarketClose() const {
  return MarketClose.IsZero() ? NYSEClose() : MarketClose;
}

std::string MarketHoursRange::String() const {
  std::string s = "MarketHoursRange [";
  s += rfc3339(Min);
  s += ", ";
  s += rfc3339(Max);
  s += "] => ";
  platform::AppendInt(s, Domain);
  return s;
}

void MarketHoursRange::SetDomain(std::int64_t domain) {
  Domain = domain;
  cache.reset();
}

std::int64_t MarketHoursRange::Translate(double value) {
  if (isUnset(Min, Max) || std::isnan(value)) return 0;

  const std::type_info* providerType = HolidayProvider ? &HolidayProvider.target_type() : nullptr;
  auto* const* function = HolidayProvider.target<bool (*)(const Time&)>();
  bool (*providerFunction)(const Time&) = function ? *function : nullptr;
  if (!cache || cache->Min != Min || cache->Max != Max || cache->MarketOpen != MarketOpen ||
      cache->MarketClose != MarketClose || cache->Domain != Domain ||
      cache->ProviderType != providerType || cache->ProviderFunction != providerFunction) {
    cache.emplace(MarketSecondsCache{
        .Min = Min,
        .Max = Max,
        .MarketOpen = MarketOpen,
        .MarketClose = MarketClose,
        .Domain = Domain,
        .ProviderType = providerType,
        .ProviderFunction = providerFunction,
        .Counter =
            Date::MarketSecondsCounter(Min, GetMarketOpen(), GetMarketClose(), HolidayProvider),
        .Total = std::nullopt,
    });
  }
  if (!cache->Total) cache->Total = cache->Counter->To(GetEffectiveMax());
  std::int64_t totalSeconds = *cache->Total;
  // No market time to share out: every value sits at the start.
  if (totalSeconds == 0) return 0;
  // An infinite value lies beyond any time; it is not walked to the end of axis time.
  double valueDelta =
      std::isinf(value) ? value : static_cast<double>(cache->Counter->To(Float64ToTime(value)));
  return platform::TruncToPixel(valueDelta / static_cast<double>(totalSeconds) *
                                static_cast<double>(Domain));
}

std::vector<Tick> MarketHoursRange::GetTicks(Renderer& r, const chart::Style& defaults,
                                             const chart::ValueFormatter& vf) {
  if (!vf) throw std::logic_error("vf is nil; did you remember to set a default value formatter?");
  if (isUnset(Min, Max)) return {};

  // Labels sit at least 20 pixels apart, so no list of more than Domain / 20 + 1 times fits; a
  // negative Domain fits nothing, not even an empty list.
  if (Domain >= 0) {
    std::int64_t limit = std::min(Domain / kTickLabelGap + 1, kMaxMarketTicks);
    Time open = GetMarketOpen();
    Time close = GetMarketClose();
    chart::HolidayProvider isHoliday = GetHolidayProvider();
    for (Generator generate : kCandidates) {
      // A list from Min to an earlier day is a prefix of the whole list, so the spans from Min
      // grow by doubling until the list is complete or already too long to fit; a range spanning
      // centuries is then never walked whole.
      std::optional<std::vector<Time>> times;
      for (std::int64_t days = 8;; days *= 2) {
        Time to = Min.AddDate(0, 0, days);
        bool whole = !to.Before(Max);
        std::vector<Time> prefix = generate(Min, whole ? Max : to, open, close, isHoliday);
        if (std::ssize(prefix) > limit) break;
        if (whole) {
          times = std::move(prefix);
          break;
        }
      }
      if (times && measureTimes(r, defaults, vf, *times) <= Domain) return makeTicks(vf, *times);
    }
  }
  return GenerateContinuousTicks(r, chart::Range(std::ref(*this)), false, defaults, vf);
}

std::int64_t MarketHoursRange::measureTimes(Renderer& r, const chart::Style& defaults,
                                            const chart::ValueFormatter& vf,
                                            const std::vector<Time>& times) const {
  defaults.GetTextOptions().WriteToRenderer(r);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    Box box = r.MeasureText(vf(std::any(times[i])));
    total = platform::SatAdd(total, box.Width());
    if (i > 0) total = platform::SatAdd(total, kTickLabelGap);
  }
  return total;
}

std::vector<Tick> MarketHoursRange::makeTicks(const chart::ValueFormatter& vf,
                                              const std::vector<Time>& times) const {
  std::vector<Tick> ticks;
  ticks.reserve(times.size());
  for (const Time& t : times) ticks.push_back(Tick{TimeToFloat64(t), vf(std::any(t))});
  return ticks;
}

}  // namespace chart
