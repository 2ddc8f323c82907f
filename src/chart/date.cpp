#include "chart/date.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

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

// Days since 1 January 1970 of a proleptic Gregorian date.
constexpr std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The calendar day of `t` in Eastern time, as days since 1970.
std::int32_t easternDay(const Time& t, Zone eastern) {
  Civil c = t.In(eastern).ToCivil();
  return static_cast<std::int32_t>(daysFromCivil(c.Year, c.Month, c.Day));
}

// Full-day closures of the New York Stock Exchange from 1998 (the first year the exchange closed
// for Martin Luther King Jr. Day) to 2099, derived from the exchange's holiday rules, plus the
// one-off closures. Kept as one bit per day from 1 January 1998, built at compile time.
namespace nyse {

constexpr std::int64_t kFirstYear = 1998;
constexpr std::int64_t kLastYear = 2099;

// Sunday 0 to Saturday 6; 1 January 1970 was a Thursday.
constexpr std::int64_t weekdayOf(std::int64_t days) { return ((days % 7) + 11) % 7; }

// The `n`th weekday `wd` of a month (n = 1 for the first).
constexpr std::int64_t nthWeekday(std::int64_t y, std::int64_t m, std::int64_t wd, std::int64_t n) {
  std::int64_t first = daysFromCivil(y, m, 1);
  return first + (wd - weekdayOf(first) + 7) % 7 + (n - 1) * 7;
}

// The last weekday `wd` of a month.
constexpr std::int64_t lastWeekday(std::int64_t y, std::int64_t m, std::int64_t wd) {
  std::int64_t last = daysFromCivil(y, m + 1, 1) - 1;
  return last - (weekdayOf(last) - wd + 7) % 7;
}

// Easter Sunday by the Gregorian computus (the anonymous algorithm).
constexpr std::int64_t easterSunday(std::int64_t y) {
  std::int64_t a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  std::int64_t f = (b + 8) / 25, g = (b - f + 1) / 3;
  std::int64_t h = (19 * a + b - d - g + 15) % 30;
  std::int64_t i = c / 4, k = c % 4;
  std::int64_t l = (32 + 2 * e + 2 * i - h - k) % 7;
  std::int64_t m = (a + 11 * h + 22 * l) / 451;
  std::int64_t month = (h + l - 7 * m + 114) / 31;
  std::int64_t day = (h + l - 7 * m + 114) % 31 + 1;
  return daysFromCivil(y, month, day);
}

// A fixed-date holiday on a Saturday is observed the Friday before, on a Sunday the Monday after.
constexpr std::int64_t observed(std::int64_t days) {
  std::int64_t wd = weekdayOf(days);
  return wd == 6 ? days - 1 : wd == 0 ? days + 1 : days;
}

constexpr std::int64_t kFirstDay = daysFromCivil(kFirstYear, 1, 1);
constexpr std::int64_t kDays = daysFromCivil(kLastYear + 1, 1, 1) - kFirstDay;

using Table = std::array<std::uint64_t, (kDays + 63) / 64>;

constexpr Table buildTable() {
  Table bits{};
  auto close = [&bits](std::int64_t days) {
    std::int64_t i = days - kFirstDay;
    if (i >= 0 && i < kDays) bits[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
  };
  for (std::int64_t y = kFirstYear; y <= kLastYear; ++y) {
    // New Year's Day on a Sunday is observed on Monday; on a Saturday it is not observed (the
    // exchange stays open on Friday 31 December).
    std::int64_t newYear = daysFromCivil(y, 1, 1);
    if (weekdayOf(newYear) != 6) close(observed(newYear));
    close(nthWeekday(y, 1, 1, 3));                            // Martin Luther King Jr. Day
    close(nthWeekday(y, 2, 1, 3));                            // Washington's Birthday
    close(easterSunday(y) - 2);                               // Good Friday
    close(lastWeekday(y, 5, 1));                              // Memorial Day
    if (y >= 2022) close(observed(daysFromCivil(y, 6, 19)));  // Juneteenth
    close(observed(daysFromCivil(y, 7, 4)));                  // Independence Day
    close(nthWeekday(y, 9, 1, 1));                            // Labor Day
    close(nthWeekday(y, 11, 4, 4));                           // Thanksgiving
    close(observed(daysFromCivil(y, 12, 25)));                // Christmas
  }
  // One-off closures: the attacks of 11 September 2001, the national days of mourning for
  // Presidents Reagan, Ford, G. H. W. Bush and Carter, and Hurricane Sandy.
  for (std::int64_t d = 11; d <= 14; ++d) close(daysFromCivil(2001, 9, d));
  close(daysFromCivil(2004, 6, 11));
  close(daysFromCivil(2007, 1, 2));
  close(daysFromCivil(2012, 10, 29));
  close(daysFromCivil(2012, 10, 30));
  close(daysFromCivil(2018, 12, 5));
  close(daysFromCivil(2025, 1, 9));
  return bits;
}

constexpr Table kClosed = buildTable();

constexpr bool isClosed(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (year < kFirstYear || year > kLastYear) return false;
  std::int64_t i = daysFromCivil(year, month, day) - kFirstDay;
  return (kClosed[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1U;
}

static_assert(isClosed(2017, 1, 2) && !isClosed(2017, 1, 1) && isClosed(2017, 4, 14) &&
              !isClosed(2016, 11, 25) && isClosed(2018, 12, 5) && !isClosed(2022, 12, 30));

}  // namespace nyse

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

// How many days after `after`'s own the next-open and next-close searches look at: enough for the
// longest closure the exchange has had, 11-14 September 2001, which leaves Tuesday 11 to Sunday 16
// without trading (from after the bell on Monday 10 the next open and close are seven days on).
constexpr int kSearchDays = 7;

bool IsNYSEHoliday(const chart::Time& t) {
  Civil c = t.In(requireEastern()).ToCivil();
  return nyse::isClosed(c.Year, c.Month, c.Day);
}

chart::Time NextMarketOpen(const chart::Time& after, const chart::Time& openTime,
                           const HolidayProvider& isHoliday) {
  chart::Time afterLocalized = after.In(openTime.GetZone());
  chart::Time todaysOpen = On(openTime, afterLocalized);
  if (!afterLocalized.After(todaysOpen) && isTradingDay(todaysOpen, isHoliday)) return todaysOpen;
  for (int cursorDay = 1; cursorDay <= kSearchDays; ++cursorDay) {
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
  for (int cursorDay = 1; cursorDay <= kSearchDays; ++cursorDay) {
    chart::Time newDay = todaysClose.AddDate(0, 0, cursorDay);
    if (isTradingDay(newDay, isHoliday)) return On(closeTime, newDay);
  }
  throw std::logic_error("Have exhausted day window looking for next market close.");
}

namespace {

// The seconds of the end's day, from the cursor on or after it: from the next open at or after
// the cursor to the end, or to the next close when the end is not before it; none when the end
// is not after that open.
std::int64_t endDaySeconds(const chart::Time& endEastern, const chart::Time& cursor,
                           const chart::Time& marketOpen, const chart::Time& marketClose,
                           const HolidayProvider& isHoliday) {
  chart::Time finalMarketOpen = NextMarketOpen(cursor, marketOpen, isHoliday);
  chart::Time finalMarketClose = NextMarketClose(cursor, marketClose, isHoliday);
  if (!endEastern.After(finalMarketOpen)) return 0;
  return wholeSeconds(
      (endEastern.Before(finalMarketClose) ? endEastern : finalMarketClose).Sub(finalMarketOpen));
}

}  // namespace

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
  return platform::SatAdd(seconds,
                          endDaySeconds(endEastern, cursor, marketOpen, marketClose, isHoliday));
}

// The count follows CalculateMarketSecondsBetween step by step: the same first day, the same
// cursor stepped one calendar day at a time from the first open after the start's close, and the
// same last day. The cursor's days and the seconds of the full days before each are kept, so a
// count finds its last day by a search instead of walking to it. Full-day sums cannot saturate
// (each day adds at most a week of seconds), so adding the sum before a day at once gives what
// adding the days one by one gives.
MarketSecondsCounter::MarketSecondsCounter(const chart::Time& start, const chart::Time& marketOpen,
                                           const chart::Time& marketClose,
                                           HolidayProvider isHoliday)
    : start_(start), open_(marketOpen), close_(marketClose), isHoliday_(std::move(isHoliday)) {}

chart::Time MarketSecondsCounter::cursor(const Day& day) const {
  return chart::Time::FromUnix(day.unixSeconds, day.nanosecond, open_.GetZone());
}

void MarketSecondsCounter::begin() {
  // Without the market zone nothing is begun, so that the next count tries the load again.
  Zone eastern = requireEastern();
  begun_ = true;
  try {
    startEastern_ = start_.In(eastern);
    chart::Time startMarketOpen = On(open_, startEastern_);
    startMarketClose_ = On(close_, startEastern_);
    startInHours_ = isTradingDay(startMarketOpen, isHoliday_) &&
                    !startEastern_.Before(startMarketOpen) &&
                    startEastern_.Before(startMarketClose_);
    chart::Time first = NextMarketOpen(startMarketClose_, open_, isHoliday_);
    days_.push_back(Day{first.UnixSeconds(), first.Nanosecond(), easternDay(first, eastern), 0});
  } catch (...) {
    startError_ = std::current_exception();
  }
}

bool MarketSecondsCounter::reach(std::int64_t target) {
  Zone eastern = startEastern_.GetZone();
  while (days_.back().easternDay < target) {
    if (sumError_) return false;
    const Day last = days_.back();
    chart::Time day = cursor(last);
    std::int64_t seconds = 0;
    try {
      if (isTradingDay(day, isHoliday_)) {
        seconds = wholeSeconds(NextMarketClose(day, close_, isHoliday_).Sub(day));
      }
    } catch (...) {
      sumError_ = std::current_exception();
      return false;
    }
    chart::Time next = day.AddDate(0, 0, 1);
    // Within the years a count accepts, a calendar day later is always later.
    if (!next.After(day)) return true;
    days_.push_back(Day{next.UnixSeconds(), next.Nanosecond(), easternDay(next, eastern),
                        platform::SatAdd(last.secondsBefore, seconds)});
  }
  return true;
}

std::int64_t MarketSecondsCounter::To(const chart::Time& end) {
  if (!start_.UnixNanos() || !end.UnixNanos()) return 0;
  if (!begun_) begin();
  if (startError_) std::rethrow_exception(startError_);
  chart::Time endEastern = end.In(startEastern_.GetZone());

  std::int64_t seconds = 0;
  if (startInHours_) {
    seconds =
        wholeSeconds(endEastern.Before(startMarketClose_) ? endEastern.Sub(startEastern_)
                                                          : startMarketClose_.Sub(startEastern_));
  }

  // The first cursor on or after the end's day, as the full-day loop stops at it.
  std::int64_t target = easternDay(endEastern, endEastern.GetZone());
  bool summed = reach(target);
  auto last = std::ranges::lower_bound(days_, target, {}, &Day::easternDay);
  if (last == days_.end()) {
    if (!summed) std::rethrow_exception(sumError_);
    last = std::prev(days_.end());
  }
  seconds = platform::SatAdd(seconds, last->secondsBefore);

  return platform::SatAdd(seconds,
                          endDaySeconds(endEastern, cursor(*last), open_, close_, isHoliday_));
}

}  // namespace Date
}  // namespace chart
