// Calendar and market-hours operations: clock times, calendar days in a zone, trading days and
// market holidays, the next market open and close, and the count of market seconds between two
// times. Market time is counted in US Eastern time ("America/New_York" from the system zone
// database, package tzdata), loaded on first use and kept for the life of the process.
//
// The operations that need the Eastern zone (the market clock times, IsNYSEHoliday and
// CalculateMarketSecondsBetween) throw std::runtime_error naming the zone when the database
// cannot supply it; nothing is loaded before main.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <functional>
#include <vector>

#include "chart/error.hpp"
#include "chart/export.hpp"
#include "chart/platform/time.hpp"

namespace chart {

using Time = platform::Time;
using Zone = platform::Zone;
using Weekday = platform::Weekday;

// Tells whether the calendar day of a time is a market holiday. An empty provider means no
// holidays, wherever one is taken.
using HolidayProvider = std::function<bool(const Time&)>;

// The provider that reports no holidays: false for every time.
CHART_EXPORT bool defaultHolidayProvider(const Time& t);

// The Unix epoch (0 seconds, 0 nanoseconds) in the local zone.
CHART_EXPORT Time Epoch();

// Market clock times in US Eastern time (only their time of day and zone are read). Each is built
// on first use; they throw std::runtime_error when the Eastern zone is unavailable.
CHART_EXPORT Time NYSEOpen();       // 9:30
CHART_EXPORT Time NYSEClose();      // 16:00
CHART_EXPORT Time NASDAQOpen();     // 9:30
CHART_EXPORT Time NASDAQClose();    // 16:00
CHART_EXPORT Time NYSEArcaOpen();   // 4:00
CHART_EXPORT Time NYSEArcaClose();  // 20:00

// Calendar operations. Weekday numbers run from Sunday 0 to Saturday 6. Inside this namespace
// `Time` and `Date` name functions, so the time type is written chart::Time.
namespace Date {

// The US Eastern zone, loaded once and then kept; an error when the zone database cannot supply
// it (a failed load is not kept, so a later call tries again). Safe from any thread.
CHART_EXPORT std::expected<Zone, Error> Eastern();

// A clock time: hour:min:sec and nsec nanoseconds on the normalised civil date of year 0, month 0,
// day 0 (30 November of year -1) in `loc`. Fields out of range carry into the next larger one.
CHART_EXPORT chart::Time Time(std::int64_t hour, std::int64_t min, std::int64_t sec,
                              std::int64_t nsec, Zone loc);
// Noon of the given calendar day in `loc`, with the same normalisation.
CHART_EXPORT chart::Time Date(std::int64_t year, std::int64_t month, std::int64_t day, Zone loc);
// `cd`'s calendar day as seen in `clock`'s zone, at `clock`'s time of day, in `clock`'s zone.
CHART_EXPORT chart::Time On(const chart::Time& clock, const chart::Time& cd);
// Noon of `cd`'s calendar day, in `cd`'s zone.
CHART_EXPORT chart::Time NoonOn(const chart::Time& cd);

// Saturday and Sunday are weekend days; every other number counts as a weekday.
CHART_EXPORT bool IsWeekendDay(std::int64_t day);
CHART_EXPORT bool IsWeekendDay(Weekday day);
CHART_EXPORT bool IsWeekDay(std::int64_t day);
CHART_EXPORT bool IsWeekDay(Weekday day);

// True when `before`'s calendar day, read in `reference`'s zone, is earlier than `reference`'s.
// The time of day plays no part.
CHART_EXPORT bool Before(const chart::Time& before, const chart::Time& reference);
// The same wall-clock time one calendar day later.
CHART_EXPORT chart::Time NextDay(const chart::Time& ts);
// The start of the hour after `ts`'s hour (9:30:45 gives 10:00:00). Where a clock change repeats
// an hour, the result is still strictly after `ts`.
CHART_EXPORT chart::Time NextHour(const chart::Time& ts);
// The first day strictly after `after`'s day with weekday `dayOfWeek`, at the same wall-clock
// time and in the same zone (a week later when `after` already falls on that weekday).
CHART_EXPORT chart::Time NextDayOfWeek(const chart::Time& after, std::int64_t dayOfWeek);

// True when `t`'s calendar day in Eastern time is a full-day closure of the New York Stock
// Exchange. Usable as a HolidayProvider; a table lookup, safe from any thread. Covers 1998 to
// 2099 by the exchange's rules: New Year's Day (on a Sunday observed Monday 2 January, on a
// Saturday not observed), Martin Luther King Jr. Day, Washington's Birthday, Good Friday, Memorial
// Day, Juneteenth (from 2022), Independence Day, Labor Day, Thanksgiving and Christmas, a
// Saturday holiday observed the Friday before and a Sunday one the Monday after; plus the one-off
// closures of 11-14 September 2001, 11 June 2004, 2 January 2007, 29-30 October 2012, 5 December
// 2018 and 9 January 2025. Every day before 1998 or after 2099 is no holiday. Early closes
// (13:00) are trading days. With this provider the next-open and next-close searches below always
// find a trading day.
CHART_EXPORT bool IsNYSEHoliday(const chart::Time& t);

// A trading day is a Monday to Friday that `isHoliday` does not report; the provider is asked
// only about Mondays to Fridays. An empty provider means no holidays. Instants after the last
// civil day (31 December 30000, a Sunday) have no later day, so the search for a next open or
// close from them ends in its std::logic_error.

// The first market open at or after `after`, in `openTime`'s zone, looking at `after`'s day and
// the seven days after it (the longest closure of the exchange, in September 2001, left seven days
// from one open after the bell to the next). Throws std::logic_error "Have exhausted day window
// looking for next market open." when none of them is a trading day.
CHART_EXPORT chart::Time NextMarketOpen(const chart::Time& after, const chart::Time& openTime,
                                        const HolidayProvider& isHoliday);
// The next market close, in `closeTime`'s zone: today's close when `after` is before it on a
// trading day, or exactly at it on any day; else the close of the first trading day among the
// next seven. Throws std::logic_error "Have exhausted day window looking for next market close."
// when there is none.
CHART_EXPORT chart::Time NextMarketClose(const chart::Time& after, const chart::Time& closeTime,
                                         const HolidayProvider& isHoliday);
// The whole seconds from `start` to `end` that lie within market hours (marketOpen to
// marketClose, in Eastern calendar days) of trading days. Each stretch is truncated to whole
// seconds before it is added. A start outside its day's market hours counts nothing of that day.
// An end before the start counts nothing, except that a start inside market hours then gives
// end - start in whole seconds: negative elapsed (not market) seconds.
// Times whose nanoseconds since 1970 do not fit 64 bits (before 1677 or after 2262, the zero time
// among them) count 0. The std::logic_error of NextMarketOpen and NextMarketClose passes through.
CHART_EXPORT std::int64_t CalculateMarketSecondsBetween(const chart::Time& start,
                                                        const chart::Time& end,
                                                        const chart::Time& marketOpen,
                                                        const chart::Time& marketClose,
                                                        const HolidayProvider& isHoliday);

// CalculateMarketSecondsBetween from one start to many ends, each count the same as that
// function's, at a cost that grows with the ends asked for plus the days spanned, not with their
// product. The market seconds of each day after the start are summed once, as far as the latest
// end asked for, into a table that every count searches. The clock times and the provider are
// copied in; the provider is asked about each day once, so it must give the same answers for as
// long as the counter is used. An exception that the day-by-day count would throw (the searches'
// std::logic_error, or the provider's own) is thrown by every count that walks over its day.
// Without the Eastern zone a count throws std::runtime_error, and the next count tries the zone
// again. Not safe to use from several threads at once.
class CHART_EXPORT MarketSecondsCounter {
 public:
  MarketSecondsCounter(const chart::Time& start, const chart::Time& marketOpen,
                       const chart::Time& marketClose, HolidayProvider isHoliday);

  // CalculateMarketSecondsBetween(start, end, marketOpen, marketClose, isHoliday).
  std::int64_t To(const chart::Time& end);

 private:
  // The start of a day after the start's: the cursor of the day-by-day count (the open, on that
  // day, in marketOpen's zone), its calendar day in Eastern time as days since 1970, and the
  // market seconds of the days before it.
  struct Day {
    std::int64_t unixSeconds;
    std::int32_t nanosecond;
    std::int32_t easternDay;
    std::int64_t secondsBefore;
  };

  void begin();
  // Sums days until one lies on or after Eastern calendar day `easternDay`; false when an
  // exception stops the sum first.
  bool reach(std::int64_t easternDay);
  chart::Time cursor(const Day& day) const;

  chart::Time start_, open_, close_;
  HolidayProvider isHoliday_;
  bool begun_ = false;
  // Thrown by every count: from the start's day or the search for the first full day.
  std::exception_ptr startError_;
  chart::Time startEastern_, startMarketClose_;
  bool startInHours_ = false;
  std::vector<Day> days_;
  // Thrown by every count that walks past the last day summed.
  std::exception_ptr sumError_;
};

}  // namespace Date
}  // namespace chart
