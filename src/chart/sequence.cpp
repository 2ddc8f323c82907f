#include "chart/sequence.hpp"

#include <cmath>
#include <random>

#include "chart/platform/numeric.hpp"

namespace chart::Sequence {
namespace {

// Times whose nanoseconds since 1970 fit 64 bits; the market walks stay within about 600 years.
bool inAxisRange(const Time& t) { return t.UnixNanos().has_value(); }

bool isHolidayOn(const HolidayProvider& isHoliday, const Time& t) {
  return isHoliday ? isHoliday(t) : defaultHolidayProvider(t);
}

// The provider is asked first, the weekday tested only on days it does not report.
bool isTradingDay(const Time& t, const HolidayProvider& isHoliday) {
  return !isHolidayOn(isHoliday, t) && Date::IsWeekDay(t.ToCivil().Weekday);
}

// The day-stepping loop shared by the quarter, close and alternate-close lists: from `from`'s open
// to `to`'s close, `append` on trading days, `advance` to the next day looked at. The loop also
// stops should a step fail to move forward.
template <typename Append, typename Advance>
std::vector<Time> walkDays(const Time& from, const Time& to, const Time& marketOpen,
                           const Time& marketClose, const HolidayProvider& isHoliday, Append append,
                           Advance advance) {
  std::vector<Time> times;
  if (!inAxisRange(from) || !inAxisRange(to)) return times;
  Time cursor = Date::On(marketOpen, from);
  Time toClose = Date::On(marketClose, to);
  while (!cursor.After(toClose)) {
    if (isTradingDay(cursor, isHoliday)) {
      append(times, cursor);
      if (std::ssize(times) > kMaxTimes) return {};
    }
    Time next = advance(cursor);
    if (!next.After(cursor)) break;
    cursor = next;
  }
  return times;
}

}  // namespace

std::vector<double> Float64(double start, double end, std::span<const double> steps) {
  double step = steps.empty() ? 1.0 : steps[0];
  if (!std::isfinite(start) || !std::isfinite(end) || !(step > 0)) return {};
  bool up = start < end;
  // The count the bounds allow; an overflowing span gives infinity and fails the test.
  double count = (up ? end - start : start - end) / step;
  if (!(count < static_cast<double>(kMaxLength))) return {};
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(platform::TruncToInt64(count).value_or(0)) + 2);
  for (double x = start; up ? x <= end : x >= end;) {
    if (std::ssize(values) >= kMaxLength) return {};
    values.push_back(x);
    double next = up ? x + step : x - step;
    if (next == x) return {};  // the step is lost in rounding: the bound is never reached
    x = next;
  }
  return values;
}

std::vector<double> Float64(double start, double end, std::initializer_list<double> steps) {
  return Float64(start, end, std::span<const double>(steps.begin(), steps.size()));
}

std::vector<double> Random(std::int64_t samples, double scale) {
  if (samples <= 0 || samples > kMaxLength) return {};
  std::mt19937_64 generator(static_cast<std::uint64_t>(Time::Now().UnixSeconds()));
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(samples));
  for (std::int64_t i = 0; i < samples; ++i) {
    // The top 53 bits as a fraction: uniform in [0, 1), never 1.
    double unit = static_cast<double>(generator() >> 11) * 0x1.0p-53;
    values.push_back(unit * scale);
  }
  return values;
}

std::vector<Time> MarketHours(const Time& from, const Time& to, const Time& marketOpen,
                              const Time& marketClose, const HolidayProvider& isHoliday) {
  std::vector<Time> times;
  if (!inAxisRange(from) || !inAxisRange(to)) return times;
  Time cursor = Date::On(marketOpen, from);
  Time toClose = Date::On(marketClose, to);
  while (!cursor.After(toClose)) {
    Time todayOpen = Date::On(marketOpen, cursor);
    Time todayClose = Date::On(marketClose, cursor);
    bool isValidTradingDay = isTradingDay(cursor, isHoliday);
    if (!cursor.Before(todayOpen) && !cursor.After(todayClose) && isValidTradingDay) {
      times.push_back(cursor);
      if (std::ssize(times) > kMaxTimes) return {};
    }
    Time next = cursor.After(todayClose) ? Date::NextMarketOpen(cursor, marketOpen, isHoliday)
                                         : Date::NextHour(cursor);
    // With a close before the open the next open is the cursor itself: stop there.
    if (!next.After(cursor)) break;
    cursor = next;
  }
  return times;
}

std::vector<Time> MarketHourQuarters(const Time& from, const Time& to, const Time& marketOpen,
                                     const Time& marketClose, const HolidayProvider& isHoliday) {
  return walkDays(
      from, to, marketOpen, marketClose, isHoliday,
      [&](std::vector<Time>& times, const Time& cursor) {
        times.push_back(Date::On(marketOpen, cursor));
        times.push_back(Date::NoonOn(cursor));
        times.push_back(Date::On(Date::Time(14, 0, 0, 0, cursor.GetZone()), cursor));
        times.push_back(Date::On(marketClose, cursor));
      },
      [](const Time& cursor) { return Date::NextDay(cursor); });
}

std::vector<Time> MarketDayCloses(const Time& from, const Time& to, const Time& marketOpen,
                                  const Time& marketClose, const HolidayProvider& isHoliday) {
  return walkDays(
      from, to, marketOpen, marketClose, isHoliday,
      [&](std::vector<Time>& times, const Time& cursor) {
        times.push_back(Date::On(marketClose, cursor));
      },
      [](const Time& cursor) { return Date::NextDay(cursor); });
}

std::vector<Time> MarketDayAlternateCloses(const Time& from, const Time& to, const Time& marketOpen,
                                           const Time& marketClose,
                                           const HolidayProvider& isHoliday) {
  return walkDays(
      from, to, marketOpen, marketClose, isHoliday,
      [&](std::vector<Time>& times, const Time& cursor) {
        times.push_back(Date::On(marketClose, cursor));
      },
      [](const Time& cursor) { return cursor.AddDate(0, 0, 2); });
}

std::vector<Time> MarketDayMondayCloses(const Time& from, const Time& to, const Time&,
                                        const Time& marketClose, const HolidayProvider& isHoliday) {
  std::vector<Time> times;
  if (!inAxisRange(from) || !inAxisRange(to)) return times;
  Time cursor = Date::On(marketClose, from);
  Time toClose = Date::On(marketClose, to);
  while (!cursor.After(toClose)) {
    if (isTradingDay(cursor, isHoliday)) {
      times.push_back(cursor);
      if (std::ssize(times) > kMaxTimes) return {};
    }
    Time next = Date::NextDayOfWeek(cursor, 1);
    if (!next.After(cursor)) break;
    cursor = next;
  }
  return times;
}

}  // namespace chart::Sequence
