#include "chart/date.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace chart {
namespace {

using platform::Civil;

Zone EasternZone() {
  auto zone = Date::Eastern();
  EXPECT_TRUE(zone) << zone.error().message();
  return zone.value_or(Zone::UTC());
}

// A time in Eastern or UTC time.
Time ET(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h, std::int64_t mi,
        std::int64_t s = 0) {
  return Time::FromCivil(y, mo, d, h, mi, s, 0, EasternZone());
}
Time UTC(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h = 0, std::int64_t mi = 0) {
  return Time::FromCivil(y, mo, d, h, mi, 0, 0, Zone::UTC());
}

std::string Show(const Time& t) { return t.Format("%Y-%m-%d %H:%M:%S %Z"); }

bool AlwaysHoliday(const Time&) { return true; }

TEST(Date, EasternIsLoadedOnceForEveryThread) {
  std::vector<std::expected<Zone, Error>> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = Date::Eastern(); });
  for (auto& t : threads) t.join();
  for (const auto& z : seen) {
    ASSERT_TRUE(z) << z.error().message();
    EXPECT_EQ(z->Name(), "America/New_York");
    EXPECT_EQ(*z, *seen[0]);
  }
}

TEST(Date, ClockTimes) {
  Time t = Date::Time(5, 6, 7, 8, Zone::UTC());
  Civil c = t.ToCivil();
  EXPECT_EQ(c.Hour, 5);
  EXPECT_EQ(c.Minute, 6);
  EXPECT_EQ(c.Second, 7);
  EXPECT_EQ(c.Nanosecond, 8);
  EXPECT_EQ(t.GetZone(), Zone::UTC());
  EXPECT_FALSE(t.IsZero());
  EXPECT_EQ(Show(t), "-0001-11-30 05:06:07 UTC");

  struct Case {
    Time (*clock)();
    int hour, minute;
  };
  for (auto [clock, hour, minute] :
       {Case{NYSEOpen, 9, 30}, Case{NYSEClose, 16, 0}, Case{NASDAQOpen, 9, 30},
        Case{NASDAQClose, 16, 0}, Case{NYSEArcaOpen, 4, 0}, Case{NYSEArcaClose, 20, 0}}) {
    Civil cc = clock().ToCivil();
    EXPECT_EQ(cc.Hour, hour);
    EXPECT_EQ(cc.Minute, minute);
    EXPECT_EQ(cc.Second, 0);
    EXPECT_EQ(cc.Nanosecond, 0);
    EXPECT_EQ(clock().GetZone(), EasternZone());
  }
  EXPECT_EQ(Epoch().UnixSeconds(), 0);
  EXPECT_EQ(Epoch().GetZone(), Zone::Local());
}

TEST(Date, DaysAndClockTimesOnDays) {
  EXPECT_EQ(Show(Date::Date(2015, 5, 6, Zone::UTC())), "2015-05-06 12:00:00 UTC");
  EXPECT_EQ(Show(Date::NoonOn(UTC(2016, 4, 3, 2, 1))), "2016-04-03 12:00:00 UTC");
  // Noon Eastern is 16:00 UTC, still 7 June.
  Time on = Date::On(Date::Time(5, 4, 3, 2, Zone::UTC()), Date::Date(2016, 6, 7, EasternZone()));
  EXPECT_EQ(Show(on), "2016-06-07 05:04:03 UTC");
  EXPECT_EQ(on.Nanosecond(), 2);
  // 19 July 03:00 UTC is still 18 July in New York.
  EXPECT_EQ(Show(Date::On(NYSEOpen(), UTC(2016, 7, 19, 3))), "2016-07-18 09:30:00 EDT");
}

TEST(Date, WeekdayNumbers) {
  for (std::int64_t d = -1; d <= 7; ++d) {
    bool weekend = d == 0 || d == 6;
    EXPECT_EQ(Date::IsWeekendDay(d), weekend) << d;
    EXPECT_EQ(Date::IsWeekDay(d), !weekend) << d;
  }
  EXPECT_TRUE(Date::IsWeekendDay(Weekday::Saturday));
  EXPECT_TRUE(Date::IsWeekDay(Weekday::Friday));
}

TEST(Date, BeforeComparesCalendarDays) {
  struct Case {
    Time before, reference;
    bool want;
  };
  const Case cases[] = {
      {UTC(2015, 7, 2), UTC(2016, 7, 1), true},
      {UTC(2016, 6, 1), UTC(2016, 7, 1), true},
      {UTC(2016, 7, 1), UTC(2016, 7, 2), true},
      {UTC(2016, 7, 1), UTC(2016, 7, 1), false},
      {UTC(2016, 7, 1, 1), UTC(2016, 7, 1, 23), false},
      {UTC(2016, 7, 3), UTC(2016, 7, 1), false},
      {UTC(2016, 8, 3), UTC(2016, 7, 1), false},
      {UTC(2017, 8, 3), UTC(2016, 7, 1), false},
      {UTC(2018, 1, 5), UTC(2017, 12, 29), false},
      // 31 July 22:00 Eastern is 1 August 02:00 UTC.
      {ET(2016, 7, 31, 22, 0), UTC(2016, 8, 2, 22), true},
      {ET(2016, 7, 31, 22, 0), UTC(2016, 8, 1, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date::Before(c.before, c.reference), c.want)
        << Show(c.before) << " before " << Show(c.reference);
  }
}

TEST(Date, NextHourStartsTheFollowingHour) {
  Time t = ET(2015, 7, 1, 9, 30);
  for (const char* want :
       {"2015-07-01 10:00:00 EDT", "2015-07-01 11:00:00 EDT", "2015-07-01 12:00:00 EDT"}) {
    t = Date::NextHour(t);
    EXPECT_EQ(Show(t), want);
  }
  EXPECT_EQ(Show(Date::NextHour(ET(2015, 7, 1, 9, 30, 45).Add(std::chrono::nanoseconds(7)))),
            "2015-07-01 10:00:00 EDT");
  // Across the spring change 2:00 EST becomes 3:00 EDT.
  EXPECT_EQ(Show(Date::NextHour(ET(2016, 3, 13, 1, 30))), "2016-03-13 03:00:00 EDT");
}

TEST(Date, NextHourMovesForwardThroughARepeatedHour) {
  // On 6 November 2016 New York reads 1:00 to 2:00 twice. The civil hour 1:00 is first read as
  // EDT, which would send 1:30 EDT back to 1:00 EDT and stall any walk over the hours.
  Time t = ET(2016, 11, 6, 0, 30);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Time next = Date::NextHour(t);
    ASSERT_TRUE(next.After(t)) << Show(t);
    seen.push_back(Show(next));
    t = next;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2016-11-06 01:00:00 EDT", "2016-11-06 01:00:00 EST",
                                            "2016-11-06 02:00:00 EST", "2016-11-06 03:00:00 EST"}));
  EXPECT_EQ(Show(Date::NextHour(ET(2016, 11, 6, 1, 30).Add(std::chrono::hours(1)))),
            "2016-11-06 02:00:00 EST");
}

TEST(Date, NextDayOfWeek) {
  Time wednesday = UTC(2016, 8, 10, 12);
  struct Case {
    std::int64_t day;
    const char* want;
  };
  for (auto [day, want] :
       {Case{5, "2016-08-12 12:00:00 UTC"}, Case{0, "2016-08-14 12:00:00 UTC"},
        Case{1, "2016-08-15 12:00:00 UTC"}, Case{3, "2016-08-17 12:00:00 UTC"}}) {
    EXPECT_EQ(Show(Date::NextDayOfWeek(wednesday, day)), want) << day;
  }
  EXPECT_EQ(Show(Date::NextDay(ET(2016, 3, 12, 9, 30))), "2016-03-13 09:30:00 EDT");
  // Weekday numbers far out of range give a defined day, with no overflow.
  EXPECT_TRUE(Date::NextDayOfWeek(wednesday, INT64_MAX).After(wednesday));
  EXPECT_TRUE(Date::NextDayOfWeek(wednesday, INT64_MIN).Before(wednesday));
}

TEST(Date, NYSEHolidaysAreTheExchangesFullDayClosures) {
  int holidays = 0;
  for (Time t = UTC(2013, 1, 1); t.Before(UTC(2020, 1, 1)); t = t.AddDate(0, 0, 1)) {
    if (Date::IsNYSEHoliday(t)) ++holidays;
  }
  EXPECT_EQ(holidays, 55);
  // The day is read in Eastern time: 2 January 00:00 UTC is New Year's Day evening in New York.
  EXPECT_TRUE(Date::IsNYSEHoliday(UTC(2013, 1, 2)));
  EXPECT_FALSE(Date::IsNYSEHoliday(UTC(2013, 1, 1)));

  struct Case {
    Time day;
    bool closed;
  };
  const Case cases[] = {
      {ET(2016, 11, 24, 12, 0), true},   // Thanksgiving
      {ET(2016, 11, 25, 12, 0), false},  // the day after: an early close, not a closure
      {ET(2017, 1, 1, 12, 0), false},    // a Sunday
      {ET(2017, 1, 2, 12, 0), true},     // New Year's Day observed
      {ET(2017, 4, 14, 12, 0), true},    // Good Friday
      {ET(2017, 4, 15, 12, 0), false},   // a Saturday
      {ET(2018, 12, 5, 12, 0), true},    // national day of mourning
      {ET(2012, 12, 25, 12, 0), false},  // outside the table's years
      {ET(2019, 1, 1, 12, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Date::IsNYSEHoliday(c.day), c.closed) << Show(c.day);
  EXPECT_FALSE(Date::IsNYSEHoliday(Time()));
  EXPECT_FALSE(defaultHolidayProvider(ET(2016, 7, 4, 12, 0)));
}

TEST(Date, NextMarketOpenAndClose) {
  HolidayProvider nyse = Date::IsNYSEHoliday;
  struct Case {
    Time after;
    const char* open;
    const char* close;
  };
  const Case cases[] = {
      {ET(2016, 7, 18, 9, 0), "2016-07-18 09:30:00 EDT", "2016-07-18 16:00:00 EDT"},
      {ET(2016, 7, 18, 9, 30), "2016-07-18 09:30:00 EDT", "2016-07-18 16:00:00 EDT"},
      {ET(2016, 7, 18, 9, 31), "2016-07-19 09:30:00 EDT", "2016-07-18 16:00:00 EDT"},
      {ET(2016, 7, 18, 15, 0), "2016-07-19 09:30:00 EDT", "2016-07-18 16:00:00 EDT"},
      {ET(2016, 7, 18, 16, 0), "2016-07-19 09:30:00 EDT", "2016-07-18 16:00:00 EDT"},
      {ET(2016, 7, 18, 16, 1), "2016-07-19 09:30:00 EDT", "2016-07-19 16:00:00 EDT"},
      {ET(2016, 7, 22, 9, 31), "2016-07-25 09:30:00 EDT", "2016-07-22 16:00:00 EDT"},
      {ET(2016, 7, 22, 16, 1), "2016-07-25 09:30:00 EDT", "2016-07-25 16:00:00 EDT"},
      {ET(2016, 7, 23, 9, 31), "2016-07-25 09:30:00 EDT", "2016-07-25 16:00:00 EDT"},
      // Exactly at a close is that close, even on a Saturday.
      {ET(2016, 7, 23, 16, 0), "2016-07-25 09:30:00 EDT", "2016-07-23 16:00:00 EDT"},
      // 18 July 23:00 in New York.
      {UTC(2016, 7, 19, 3), "2016-07-19 09:30:00 EDT", "2016-07-19 16:00:00 EDT"},
      // Over the Independence Day weekend.
      {ET(2016, 7, 1, 17, 0), "2016-07-05 09:30:00 EDT", "2016-07-05 16:00:00 EDT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Date::NextMarketOpen(c.after, NYSEOpen(), nyse)), c.open) << Show(c.after);
    EXPECT_EQ(Show(Date::NextMarketClose(c.after, NYSEClose(), nyse)), c.close) << Show(c.after);
  }
  // An empty provider means no holidays.
  EXPECT_EQ(Show(Date::NextMarketOpen(ET(2016, 7, 1, 17, 0), NYSEOpen(), {})),
            "2016-07-04 09:30:00 EDT");
}

TEST(Date, ExhaustedDayWindowsThrow) {
  Time t = ET(2016, 7, 18, 9, 0);
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no exception";
  };
  EXPECT_EQ(message([&] { Date::NextMarketOpen(t, NYSEOpen(), AlwaysHoliday); }),
            "Have exhausted day window looking for next market open.");
  EXPECT_EQ(message([&] { Date::NextMarketClose(t, NYSEClose(), AlwaysHoliday); }),
            "Have exhausted day window looking for next market close.");
  Time last = Time::FromUnix(INT64_MAX, 0, Zone::UTC());
  EXPECT_EQ(message([&] { Date::NextMarketOpen(last, NYSEOpen(), {}); }),
            "Have exhausted day window looking for next market open.");
  EXPECT_EQ(message([&] {
              Date::CalculateMarketSecondsBetween(t, t.AddDate(0, 0, 3), NYSEOpen(), NYSEClose(),
                                                  AlwaysHoliday);
            }),
            "Have exhausted day window looking for next market open.");
}

TEST(Date, MarketSecondsBetween) {
  HolidayProvider nyse = Date::IsNYSEHoliday;
  struct Case {
    Time start, end;
    std::int64_t want;
  };
  const Case cases[] = {
      {ET(2016, 7, 18, 9, 30), ET(2016, 7, 22, 16, 0), 117000},
      {ET(2016, 7, 22, 9, 45), ET(2016, 7, 22, 15, 45), 21600},
      {ET(2015, 7, 1, 9, 30), ET(2016, 7, 1, 9, 30), 5920200},
      {ET(2016, 7, 18, 9, 30), ET(2016, 7, 20, 9, 30), 46800},
      {ET(2017, 12, 29, 10, 0), ET(2017, 12, 29, 15, 0), 18000},
      {ET(2016, 7, 1, 9, 30), ET(2016, 7, 5, 16, 0), 46800},
      // Across the clock changes a full day is still 23,400 seconds.
      {ET(2016, 3, 11, 9, 30), ET(2016, 3, 14, 16, 0), 46800},
      {ET(2016, 11, 4, 9, 30), ET(2016, 11, 7, 16, 0), 46800},
      // A start before its day's open counts nothing of that day.
      {ET(2016, 7, 18, 9, 30), ET(2016, 7, 18, 9, 30), 0},
      {ET(2016, 7, 18, 8, 0), ET(2016, 7, 18, 15, 0), 0},
      {ET(2016, 7, 18, 8, 0), ET(2016, 7, 19, 12, 0), 9000},
      {ET(2016, 7, 23, 10, 0), ET(2016, 7, 25, 10, 0), 1800},
      // Reversed: the elapsed seconds, negative.
      {ET(2016, 7, 19, 12, 0), ET(2016, 7, 18, 12, 0), -86400},
      // Reversed with a start after the close counts nothing.
      {ET(2016, 7, 19, 17, 0), ET(2016, 7, 18, 12, 0), 0},
      // The weeks of the corrected closures: two full days each.
      {ET(2017, 4, 13, 9, 30), ET(2017, 4, 17, 16, 0), 46800},    // Good Friday 14 April
      {ET(2016, 12, 30, 9, 30), ET(2017, 1, 3, 16, 0), 46800},    // Monday 2 January
      {ET(2018, 12, 4, 9, 30), ET(2018, 12, 6, 16, 0), 46800},    // Wednesday 5 December
      {ET(2016, 11, 23, 9, 30), ET(2016, 11, 25, 16, 0), 46800},  // open on 25 November
      // Times a chart axis cannot hold count nothing.
      {Time(), ET(2016, 7, 22, 16, 0), 0},
      {ET(2016, 7, 18, 9, 30), Time(), 0},
      {ET(2016, 7, 18, 9, 30), Time::FromUnix(INT64_MAX, 0, Zone::UTC()), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date::CalculateMarketSecondsBetween(c.start, c.end, NYSEOpen(), NYSEClose(), nyse),
              c.want)
        << Show(c.start) << " to " << Show(c.end);
  }
  EXPECT_EQ(Date::CalculateMarketSecondsBetween(ET(2016, 7, 1, 9, 30), ET(2016, 7, 5, 16, 0),
                                                NYSEOpen(), NYSEClose(), {}),
            70200);
  // Seconds are whole per stretch: a start at 9:30:00.5 loses half a second of its first day.
  Time late = ET(2016, 7, 18, 9, 30).Add(std::chrono::milliseconds(500));
  EXPECT_EQ(Date::CalculateMarketSecondsBetween(late, ET(2016, 7, 19, 16, 0), NYSEOpen(),
                                                NYSEClose(), nyse),
            46799);
}

TEST(Date, MarketSecondsOverTheWholeAxisRangeEnd) {
  // The widest count a chart axis can ask for walks about 213,000 days and ends.
  Time first = Time::FromUnixNanos(INT64_MIN + 1);
  Time last = Time::FromUnixNanos(INT64_MAX);
  std::int64_t seconds =
      Date::CalculateMarketSecondsBetween(first, last, NYSEOpen(), NYSEClose(), {});
  EXPECT_GT(seconds, std::int64_t{150000} * 23400);
  EXPECT_LT(seconds, std::int64_t{160000} * 23400);
}

}  // namespace
}  // namespace chart
