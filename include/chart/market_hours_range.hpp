// A time axis that counts only market hours: nights, weekends and holidays take no room. Values
// are axis time (nanoseconds since the Unix epoch as doubles); a value's pixel offset is the share
// that the market seconds from Min to it take of the market seconds from Min to the effective
// maximum. The range picks its own ticks from the market-time lists of chart/sequence.hpp, the
// densest whose labels fit the axis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "chart/date.hpp"
#include "chart/export.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/tick.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

// Used through a Range handle (chart/range.hpp): a chart render sets Domain before every layout
// pass and, when the range is zero, Min and Max from the data. Copying the record copies its
// fields; hand the chart a std::shared_ptr or std::ref to read back what the render set.
//
// A range whose Min or Max is the zero time (year 1) is unset: every value translates to 0 and it
// has no ticks. So are bounds outside axis time (about the years 1678 to 2261), which no setter
// produces.
struct CHART_EXPORT MarketHoursRange {
  chart::Time Min{};
  // The end of the axis; see GetEffectiveMax.
  chart::Time Max{};
  // Clock times (only the time of day and zone are read); unset means NYSEOpen and NYSEClose.
  chart::Time MarketOpen{};
  chart::Time MarketClose{};
  // Empty means no holidays.
  chart::HolidayProvider HolidayProvider{};
  // Kept for the caller; nothing in the library reads it.
  chart::ValueFormatter ValueFormatter{};
  // The pixel extent of the axis.
  std::int64_t Domain{};

  // The zone of GetMarketOpen(), in which SetMin and SetMax store their times.
  chart::Zone GetTimezone() const;
  // True when Min and Max are both the zero time.
  bool IsZero() const { return Min.IsZero() && Max.IsZero(); }
  double GetMin() const;
  // The effective maximum as axis time.
  double GetMax() const;
  // Max, stretched to the close of its day when it falls before it. The close is MarketClose as
  // stored: when it is unset, the effective maximum is Max itself.
  chart::Time GetEffectiveMax() const;
  // Store the time `min` (or `max`) nanoseconds after the Unix epoch, in GetTimezone(). NaN stores
  // the zero time (unset); values beyond the 64-bit nanosecond range saturate at its ends.
  void SetMin(double min);
  void SetMax(double max);
  // GetMax() - GetMin(): elapsed nanoseconds, not market seconds.
  double GetDelta() const { return GetMax() - GetMin(); }
  std::int64_t GetDomain() const { return Domain; }
  void SetDomain(std::int64_t domain);
  // HolidayProvider, or defaultHolidayProvider when it is empty.
  chart::HolidayProvider GetHolidayProvider() const;
  // MarketOpen, or NYSEOpen() when it is the zero time.
  chart::Time GetMarketOpen() const;
  // MarketClose, or NYSEClose() when it is the zero time.
  chart::Time GetMarketClose() const;
  // "MarketHoursRange [Min, Max] => Domain", Min and Max as stored in RFC 3339 form
  // ("2016-07-18T09:30:00-04:00"; "Z" for a zero offset).
  std::string String() const;

  // The pixel offset of `value` from the start of the axis: market seconds from Min to the value
  // over market seconds from Min to the effective maximum, times Domain, truncated toward zero.
  // Values outside the range are not clamped. Gives 0 for an unset range, a NaN value, and when
  // there are no market seconds from Min to the effective maximum; an infinite value gives the
  // pixel limit on its side (platform::kMaxPixel). Throws the std::logic_error of
  // Date::NextMarketOpen and Date::NextMarketClose when the holiday provider reports a whole week.
  //
  // The market seconds are summed day by day once into `cache` (a Date::MarketSecondsCounter),
  // which every Translate then searches, so a render costs its points plus the days spanned.
  // The sum is dropped by SetDomain, SetMin and SetMax (a chart render calls SetDomain before it
  // lays out, so every render starts afresh) and whenever Min, Max, MarketOpen, MarketClose,
  // Domain or the kind of HolidayProvider (its target type, and the function for a plain function
  // pointer) differs from what it was summed with. A provider whose answers change, or another
  // provider of the same kind put in place, is seen from the next render or SetDomain on: a
  // provider must give the same answers throughout a render.
  std::int64_t Translate(double value);

  // The range's own ticks: the first of the market hours, the quarter times, the daily closes,
  // the alternate closes and the Monday closes (from Min's day to Max's day) whose labels, set in
  // the text options of `defaults` with 20 pixels between neighbours, fit in Domain; else evenly
  // spaced ticks (GenerateContinuousTicks, laid out horizontally). Labels are vf of each time as a
  // chart::Time; tick values are axis time.
  //
  // An unset range has no ticks; so has one whose Max lies on an earlier day than Min (when
  // Domain is at least 0). A list too long to fit is recognised without generating it whole: each
  // list is generated from Min over spans doubling from 8 days, until it is complete or already
  // longer than fits, so ranges spanning centuries end in the evenly spaced ticks; lists of more
  // than kMaxMarketTicks times are never taken. Throws std::logic_error "vf is nil; did you
  // remember to set a default value formatter?" when vf is empty.
  //
  // The std::logic_error of Date::NextMarketOpen ("Have exhausted day window looking for next
  // market open.", when the provider leaves the seven days after a trading day without trading)
  // passes on only from the days the lists were generated over: a closed stretch beyond the point
  // where the market-hours list is already too long to fit is never walked, raises nothing here
  // and can still fall under the daily closes or the evenly spaced ticks. This is deliberate:
  // ticks are chosen from what fits, and walking the whole span for an error would cost every
  // wide axis a search per hour. Translate still throws for values whose count needs those
  // searches.
  std::vector<chart::Tick> GetTicks(chart::Renderer& r, const chart::Style& defaults,
                                    const chart::ValueFormatter& vf);

  // The longest list of market times GetTicks considers.
  static constexpr std::int64_t kMaxMarketTicks = 10'000;

  // Internal: the market seconds from Min that Translate has summed, and the fields they were
  // summed with; empty until the first Translate after a change.
  struct MarketSecondsCache {
    chart::Time Min, Max, MarketOpen, MarketClose;
    std::int64_t Domain = 0;
    const std::type_info* ProviderType = nullptr;
    bool (*ProviderFunction)(const chart::Time&) = nullptr;
    std::optional<Date::MarketSecondsCounter> Counter;
    // The market seconds from Min to the effective maximum, once counted.
    std::optional<std::int64_t> Total;
  };
  std::optional<MarketSecondsCache> cache{};

 private:
  // The pixels the labels of `times` need: their widths plus 20 between neighbours.
  std::int64_t measureTimes(chart::Renderer& r, const chart::Style& defaults,
                            const chart::ValueFormatter& vf,
                            const std::vector<chart::Time>& times) const;
  std::vector<chart::Tick> makeTicks(const chart::ValueFormatter& vf,
                                     const std::vector<chart::Time>& times) const;
};

}  // namespace chart
