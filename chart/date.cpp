#include "chart/date.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "chart/platform/numeric.hpp"
#include "chart/platform/zone_cache.hpp"

namespace chart {
namespace {

using platform::Civil;

constinit platform::ZoneCache easternZone("America/New_York");

// The Eastern zone, for operations that cannot go on without it.
Zone requireEastern() {
  std::expected<Zone, Error> zone = Date::Eastern();
  if (!zone) {
    throw std::runtime_error("market hours need the US Eastern time zone (package tzdata): " +
                             zone.error().message());
  }
  return *zone;
}

std::int64_t weekdayNumber(const Time& t) { return static_cast<std::int64_t>(t.ToCivil().Weekday); }

bool isHolidayOn(const HolidayProvider& isHoliday, const Time& t) {
  return isHoliday ? isHoliday(t) : defaultHolidayProvider(t);
}

// A Monday to Friday that the provider does not report; the provider is asked only about
// Mondays to Fridays.
bool isTradingDay(const Time& t, const HolidayProvider& isHoliday) {
  return Date::IsWeekDay(weekdayNumber(t)) && !isHolidayOn(isHoliday, t);
}

// Whole seconds of an elapsed duration, truncated toward zero.
std::int64_t wholeSeconds(std::chrono::nanoseconds d) { return d.count() / 1'000'000'000; }

// Full-day closures of the New York Stock Exchange, as year * 10000 + month * 100 + day, sorted.
// Holidays on a weekend are listed on the weekday the exchange observed; early closes (the day
// after Thanksgiving) are trading days. 5 December 2018 was the national day of mourning.
constexpr std::array<std::int32_t, 55> kNYSEHolidays = {
    20130101, 20130121, 20130218, 20130329, 20130527, 20130704, 20130902, 20131128,
    20131225, 20140101, 20140120, 20140217, 20140418, 20140526, 20140704, 20140901,
    20141127, 20141225, 20150101, 20150119, 20150216, 20150403, 20150525, 20150703,
    20150907, 20151126, 20151225, 20160101, 20160118, 20160215, 20160325, 20160530,
    20160704, 20160905, 20161124, 20161226, 20170102, 20170116, 20170220, 20170414,
    20170529, 20170704, 20170904, 20171123, 20171225, 20180101, 20180115, 20180219,
    20180330, 20180528, 20180704, 20180903, 20181122, 20181205, 20181225,
};

}  // namespace

bool defaultHolidayProvider(const Time&) { return false; }

Time Epoch() { return Time::FromUnix(0, 0, Zone::Local()); }

// Each clock time is built on first use; when the zone is missing the exception leaves the static
// unset, so a later call tries again.
Time NYSEOpen() {
  static const Time t = Date::Time(9, 30, 0, 0, requireEastern());
  return t;
}
Time NYSEClose() {
  static const Time t = Date::Time(16, 0, 0, 0, requireEastern());
  return t;
}
Time NASDAQOpen() {
  static const Time t = Date::Time(9, 30, 0, 0, requireEastern());
  return t;
}
Time NASDAQClose() {
  static const Time t = Date::Time(16, 0, 0, 0, requireEastern());
  return t;
}
Time NYSEArcaOpen() {
  static const Time t = Date::Time(4, 0, 0, 0, requireEastern());
  return t;
}
Time NYSEArcaClose() {
  static const Time t = Date::Time(20, 0, 0, 0, requireEastern());
  return t;
}

namespace Date {

std::expected<Zone, Error> Eastern() { return easternZone.Get(); }

chart::Time Time(std::int64_t hour, std::int64_t min, std::int64_t sec, std::int64_t nsec,
                 Zone loc) {
  return chart::Time::FromCivil(0, 0, 0, hour, min, sec, nsec, loc);
}

chart::Time Date(std::int64_t year, std::int64_t month, std::int64_t day, Zone loc) {
  return chart::Time::FromCivil(year, month, day, 12, 0, 0, 0, loc);
}

chart::Time On(const chart::Time& clock, const chart::Time& cd) {
  Civil day = cd.In(clock.GetZone()).ToCivil();
  Civil tod = clock.ToCivil();
  return chart::Time::FromCivil(day.Year, day.Month, day.Day, tod.Hour, tod.Minute, tod.Second,
                                tod.Nanosecond, clock.GetZone());
}

chart::Time NoonOn(const chart::Time& cd) {
  Civil c = cd.ToCivil();
  return chart::Time::FromCivil(c.Year, c.Month, c.Day, 12, 0, 0, 0, cd.GetZone());
}

bool IsWeekendDay(std::int64_t day) { return day == 0 || day == 6; }
bool IsWeekendDay(Weekday day) { return IsWeekendDay(static_cast<std::int64_t>(day)); }
bool IsWeekDay(std::int64_t day) { return !IsWeekendDay(day); }
bool IsWeekDay(Weekday day) { return !IsWeekendDay(day); }

bool Before(const chart::Time& before, const chart::Time& reference) {
  Civil b = before.In(reference.GetZone()).ToCivil();
  Civil r = reference.ToCivil();
  if (b.Year != r.Year) return b.Year < r.Year;
  if (b.Month != r.Month) return b.Month < r.Month;
  return b.Day < r.Day;
}

chart::Time NextDay(const chart::Time& ts) { return ts.AddDate(0, 0, 1); }

chart::Time NextHour(const chart::Time& ts) {
  chart::Time advanced = ts.Add(std::chrono::hours(1));
  chart::Time finalTime = advanced.Add(-std::chrono::minutes(advanced.ToCivil().Minute));
  Civil c = finalTime.ToCivil();
  chart::Time next = chart::Time::FromCivil(c.Year, c.Month, c.Day, c.Hour, 0, 0, 0, ts.GetZone());
  // Where the clock is set back, the civil hour reads as its earlier instant, which can lie at
  // or before ts (1:30 EDT would give 1:00 EDT); the hour's start as elapsed time is then taken.
  if (!next.After(ts)) {
    next =
        finalTime.Add(-(std::chrono::seconds(c.Second) + std::chrono::nanoseconds(c.Nanosecond)));
  }
  return next;
}

chart::Time NextDayOfWeek(const chart::Time& after, std::int64_t dayOfWeek) {
  std::int64_t w = weekdayNumber(after);
  std::int64_t days;
  if (w == dayOfWeek) {
    days = 7;
  } else if (w < dayOfWeek) {
    days = platform::SatSub(dayOfWeek, w);
  } else {
    days = platform::SatSub(7, platform::SatSub(w, dayOfWeek));
  }
  return after.AddDate(0, 0, days);
}

bool IsNYSEHoliday(const chart::Time& t) {
  Civil c = t.In(requireEastern()).ToCivil();
  if (c.Year < 2013 || c.Year > 2018) return false;
  auto key = static_cast<std::int32_t>(c.Year * 10000 + c.Month * 100 + c.Day);
  return std::binary_search(kNYSEHolidays.begin(), kNYSEHolidays.end(), key);
}

chart::Time NextMarketOpen(const chart::Time& after, const chart::Time& openTime,
                           const HolidayProvider& isHoliday) {
  chart::Time afterLocalized = after.In(openTime.GetZone());
  chart::Time todaysOpen = On(openTime, afterLocalized);
  if (!afterLocalized.After(todaysOpen) && isTradingDay(todaysOpen, isHoliday)) return todaysOpen;
  for (int cursorDay = 1; cursorDay < 7; ++cursorDay) {
    chart::Time newDay = todaysOpen.AddDate(0, 0, cursorDay);
    if (isTradingDay(newDay, isHoliday)) return On(openTime, newDay);
  }
  throw std::logic_error("Have exhausted day window looking for next market open.");
}

chart::Time NextMarketClose(const chart::Time& after, const chart::Time& closeTime,
                            const HolidayProvider& isHoliday) {
  chart::Time afterLocalized = after.In(closeTime.GetZone());
  chart::Time todaysClose = On(closeTime, afterLocalized);
  if (afterLocalized.Before(todaysClose) && isTradingDay(todaysClose, isHoliday)) {
    return todaysClose;
  }
  if (afterLocalized.Equal(todaysClose)) return todaysClose;
  for (int cursorDay = 1; cursorDay < 6; ++cursorDay) {
    chart::Time newDay = todaysClose.AddDate(0, 0, cursorDay);
    if (isTradingDay(newDay, isHoliday)) return On(closeTime, newDay);
  }
  throw std::logic_error("Have exhausted day window looking for next market close.");
}

std::int64_t CalculateMarketSecondsBetween(const chart::Time& start, const chart::Time& end,
                                           const chart::Time& marketOpen,
                                           const chart::Time& marketClose,
                                           const HolidayProvider& isHoliday) {
  // Outside the range of axis time (the zero time among them) there is nothing to count; this
  // also bounds the day-by-day walk below to about 600 years.
  if (!start.UnixNanos() || !end.UnixNanos()) return 0;
  Zone eastern = requireEastern();
  chart::Time startEastern = start.In(eastern);
  chart::Time endEastern = end.In(eastern);

  chart::Time startMarketOpen = On(marketOpen, startEastern);
  chart::Time startMarketClose = On(marketClose, startEastern);
  std::int64_t seconds = 0;

  // The first day, when the start lies within its market hours.
  if (isTradingDay(startMarketOpen, isHoliday) && !startEastern.Before(startMarketOpen) &&
      startEastern.Before(startMarketClose)) {
    if (endEastern.Before(startMarketClose)) {
      seconds += wholeSeconds(endEastern.Sub(startEastern));
    } else {
      seconds += wholeSeconds(startMarketClose.Sub(startEastern));
    }
  }

  // Every full day before the end's day.
  chart::Time cursor = NextMarketOpen(startMarketClose, marketOpen, isHoliday);
  while (Before(cursor, endEastern)) {
    if (isTradingDay(cursor, isHoliday)) {
      chart::Time close = NextMarketClose(cursor, marketClose, isHoliday);
      seconds = platform::SatAdd(seconds, wholeSeconds(close.Sub(cursor)));
    }
    cursor = cursor.AddDate(0, 0, 1);
  }

  // The end's day.
  chart::Time finalMarketOpen = NextMarketOpen(cursor, marketOpen, isHoliday);
  chart::Time finalMarketClose = NextMarketClose(cursor, marketClose, isHoliday);
  if (endEastern.After(finalMarketOpen)) {
    if (endEastern.Before(finalMarketClose)) {
      seconds = platform::SatAdd(seconds, wholeSeconds(endEastern.Sub(finalMarketOpen)));
    } else {
      seconds = platform::SatAdd(seconds, wholeSeconds(finalMarketClose.Sub(finalMarketOpen)));
    }
  }
  return seconds;
}

}  // namespace Date
}  // namespace chart
