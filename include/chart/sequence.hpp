// Generators of value lists and time lists: arithmetic and random numbers for x values and sample
// data, and lists of market times between two days, which a market-hours axis tries as tick
// positions. Every result is a new list owned by the caller.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "chart/date.hpp"
#include "chart/export.hpp"

namespace chart::Sequence {

// The most values Float64 and Random return; a request for more gives an empty list.
inline constexpr std::int64_t kMaxLength = 10'000'000;
// The most times a market list holds; a list that would be longer is empty.
inline constexpr std::int64_t kMaxTimes = 1'000'000;

// Numbers from `start` toward `end`, each the previous plus (or minus, when start >= end) the step,
// while it has not passed `end`. The step is the first element of `steps`, else 1; rounding
// accumulates (0 to 1 by 0.1 ends at 0.9999999999999999). Equal bounds give one value.
// An empty list for: a NaN or infinite bound, a step that is zero, negative or NaN, more than
// kMaxLength values, or a step too small to move the value at all. An infinite step gives `start`.
CHART_EXPORT std::vector<double> Float64(double start, double end,
                                         std::span<const double> steps = {});
CHART_EXPORT std::vector<double> Float64(double start, double end,
                                         std::initializer_list<double> steps);

// `samples` pseudo-random values in [0, scale), from a generator seeded with the current time in
// whole seconds. Empty for zero, negative or more than kMaxLength samples. A NaN or infinite scale
// is multiplied in as it is (NaN values; infinities, or NaN for a draw of 0).
CHART_EXPORT std::vector<double> Random(std::int64_t samples, double scale);

// Lists of market times from `from`'s day to `to`'s day (their times of day play no part). A day
// is a trading day when `isHoliday` does not report it (an empty provider reports nothing) and it
// falls on a Monday to Friday; the provider is asked first. The lists are empty when `to`'s day is
// before `from`'s, when either time lies outside the range of axis time (nanoseconds since 1970
// that fit 64 bits, about the years 1678 to 2261; the zero time is outside it), and when they
// would hold more than kMaxTimes times.

// Each trading day's open, then every whole hour after it up to and including the close, in
// `marketOpen`'s zone (9:30, 10:00, ... 16:00 for the NYSE). A close before the open lists
// nothing. Throws the std::logic_error of Date::NextMarketOpen when a provider reports a week.
CHART_EXPORT std::vector<Time> MarketHours(const Time& from, const Time& to, const Time& marketOpen,
                                           const Time& marketClose,
                                           const HolidayProvider& isHoliday);
// The open, 12:00, 14:00 (in `marketOpen`'s zone) and the close of each trading day.
CHART_EXPORT std::vector<Time> MarketHourQuarters(const Time& from, const Time& to,
                                                  const Time& marketOpen, const Time& marketClose,
                                                  const HolidayProvider& isHoliday);
// The close of each trading day.
CHART_EXPORT std::vector<Time> MarketDayCloses(const Time& from, const Time& to,
                                               const Time& marketOpen, const Time& marketClose,
                                               const HolidayProvider& isHoliday);
// The close of every second calendar day counted from `from`'s day, when that day is a trading day
// (a non-trading day is skipped, not replaced by a neighbour).
CHART_EXPORT std::vector<Time> MarketDayAlternateCloses(const Time& from, const Time& to,
                                                        const Time& marketOpen,
                                                        const Time& marketClose,
                                                        const HolidayProvider& isHoliday);
// The close of `from`'s day and of each following Monday, each when a trading day, in
// `marketClose`'s zone. `marketOpen` is not read.
CHART_EXPORT std::vector<Time> MarketDayMondayCloses(const Time& from, const Time& to,
                                                     const Time& marketOpen,
                                                     const Time& marketClose,
                                                     const HolidayProvider& isHoliday);

}  // namespace chart::Sequence
