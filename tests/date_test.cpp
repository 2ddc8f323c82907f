#include "chart/date.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The days of the years `first` to `last` that IsNYSEHoliday reports, as yyyymmdd, asked at noon
// Eastern time.
std::vector<int> NYSEClosures(int first, int last) {
  std::vector<int> days;
  for (Time t = ET(first, 1, 1, 12, 0); t.ToCivil().Year <= last; t = t.AddDate(0, 0, 1)) {
    Civil c = t.ToCivil();
    if (Date::IsNYSEHoliday(t)) days.push_back(int(c.Year) * 10000 + c.Month * 100 + c.Day);
  }
  return days;
}

TEST(Date, NYSEHolidaysOf2013To2018) {
  // The exchange's full-day closures of these years, and nothing else: Thanksgiving but not the
  // early close after it, 2 January 2017 for a Sunday New Year, Good Friday 14 April 2017 and the
  // national day of mourning on 5 December 2018.
  const std::vector<int> want = {
      20130101, 20130121, 20130218, 20130329, 20130527, 20130704, 20130902, 20131128,
      20131225, 20140101, 20140120, 20140217, 20140418, 20140526, 20140704, 20140901,
      20141127, 20141225, 20150101, 20150119, 20150216, 20150403, 20150525, 20150703,
      20150907, 20151126, 20151225, 20160101, 20160118, 20160215, 20160325, 20160530,
      20160704, 20160905, 20161124, 20161226, 20170102, 20170116, 20170220, 20170414,
      20170529, 20170704, 20170904, 20171123, 20171225, 20180101, 20180115, 20180219,
      20180330, 20180528, 20180704, 20180903, 20181122, 20181205, 20181225,
  };
  EXPECT_EQ(want.size(), 55U);
  EXPECT_EQ(NYSEClosures(2013, 2018), want);
  // The day is read in Eastern time: 2 January 00:00 UTC is New Year's Day evening in New York.
  EXPECT_TRUE(Date::IsNYSEHoliday(UTC(2013, 1, 2)));
  EXPECT_FALSE(Date::IsNYSEHoliday(UTC(2013, 1, 1)));
  EXPECT_FALSE(Date::IsNYSEHoliday(Time()));
  EXPECT_FALSE(defaultHolidayProvider(ET(2016, 7, 4, 12, 0)));
}

TEST(Date, NYSEHolidaysOfWholeYearsFromTheExchangesCalendars) {
  EXPECT_EQ(NYSEClosures(2019, 2019),
            (std::vector<int>{20190101, 20190121, 20190218, 20190419, 20190527, 20190704, 20190902,
                              20191128, 20191225}));
  EXPECT_EQ(NYSEClosures(2024, 2024),
            (std::vector<int>{20240101, 20240115, 20240219, 20240329, 20240527, 20240619, 20240704,
                              20240902, 20241128, 20241225}));
  // With the national day of mourning for President Carter on 9 January.
  EXPECT_EQ(NYSEClosures(2025, 2025),
            (std::vector<int>{20250101, 20250109, 20250120, 20250217, 20250418, 20250526, 20250619,
                              20250704, 20250901, 20251127, 20251225}));
  // Independence Day on a Saturday is observed on Friday 3 July.
  EXPECT_EQ(NYSEClosures(2026, 2026),
            (std::vector<int>{20260101, 20260119, 20260216, 20260403, 20260525, 20260619, 20260703,
                              20260907, 20261126, 20261225}));
}

TEST(Date, NYSEHolidayRules) {
  struct Case {
    int y, m, d;
    bool closed;
  };
  const Case cases[] = {
      // New Year's Day on a Sunday moves to Monday; on a Saturday it is not observed.
      {2012, 1, 2, true},
      {2011, 1, 1, false},
      {2010, 12, 31, false},
      {2022, 1, 1, false},
      {2021, 12, 31, false},
      {2022, 1, 3, false},
      // Independence Day and Christmas: Saturday to Friday, Sunday to Monday.
      {2020, 7, 3, true},
      {2020, 7, 4, false},
      {2021, 7, 5, true},
      {2021, 7, 4, false},
      {2021, 12, 24, true},
      {2022, 12, 26, true},
      {2022, 12, 23, false},
      // Juneteenth from 2022 only; on a Sunday in 2022, on a Saturday in 2027.
      {2021, 6, 18, false},
      {2021, 6, 21, false},
      {2022, 6, 20, true},
      {2022, 6, 17, false},
      {2023, 6, 19, true},
      {2027, 6, 18, true},
      // Good Friday before the earliest (23 March 2008) and the latest (25 April 2038) Easter of
      // these years.
      {2008, 3, 21, true},
      {2038, 4, 23, true},
      {2038, 4, 16, false},
      // One-off closures.
      {2001, 9, 10, false},
      {2001, 9, 11, true},
      {2001, 9, 14, true},
      {2001, 9, 17, false},
      {2004, 6, 11, true},
      {2007, 1, 2, true},
      {2012, 10, 29, true},
      {2012, 10, 30, true},
      {2012, 10, 31, false},
      // The rules cover 1998 to 2099 only.
      {1998, 1, 19, true},
      {1998, 1, 1, true},
      {1997, 12, 25, false},
      {1997, 1, 1, false},
      {2099, 12, 25, true},
      {2100, 1, 1, false},
      {2100, 12, 24, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date::IsNYSEHoliday(ET(c.y, c.m, c.d, 12, 0)), c.closed)
        << c.y << "-" << c.m << "-" << c.d;
  }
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
      // Over Thanksgiving, Thursday 26 November 2026.
      {ET(2026, 11, 25, 16, 1), "2026-11-27 09:30:00 EST", "2026-11-27 16:00:00 EST"},
      {ET(2026, 11, 26, 10, 0), "2026-11-27 09:30:00 EST", "2026-11-27 16:00:00 EST"},
      // Over the closure of 11-14 September 2001, the longest the searches must bridge: from after
      // the bell on Monday 10th the next open and close are seven days on.
      {ET(2001, 9, 10, 16, 1), "2001-09-17 09:30:00 EDT", "2001-09-17 16:00:00 EDT"},
      {ET(2001, 9, 10, 12, 0), "2001-09-17 09:30:00 EDT", "2001-09-10 16:00:00 EDT"},
      {ET(2001, 9, 12, 9, 0), "2001-09-17 09:30:00 EDT", "2001-09-17 16:00:00 EDT"},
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
      // Thanksgiving week 2026: four full days; Wednesday noon to Friday noon is 4 + 2.5 hours.
      {ET(2026, 11, 23, 9, 30), ET(2026, 11, 27, 16, 0), 93600},
      {ET(2026, 11, 25, 12, 0), ET(2026, 11, 27, 12, 0), 23400},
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
  EXPECT_EQ(Date::CalculateMarketSecondsBetween(ET(2026, 11, 23, 9, 30), ET(2026, 11, 27, 16, 0),
                                                NYSEOpen(), NYSEClose(), {}),
            117000);
  // Seconds are whole per stretch: a start at 9:30:00.5 loses half a second of its first day.
  Time late = ET(2016, 7, 18, 9, 30).Add(std::chrono::milliseconds(500));
  EXPECT_EQ(Date::CalculateMarketSecondsBetween(late, ET(2016, 7, 19, 16, 0), NYSEOpen(),
                                                NYSEClose(), nyse),
            46799);
}

// A count, or the message of what it threw.
template <typename Count>
std::string Outcome(Count count) {
  try {
    return std::to_string(count());
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Closed from Monday 5 to Friday 9 December 2016: no open in the six days after Friday 2nd.
bool ClosedWeek(const Time& t) {
  Civil c = t.In(EasternZone()).ToCivil();
  return c.Year == 2016 && c.Month == 12 && c.Day >= 5 && c.Day <= 9;
}

TEST(Date, MarketSecondsCounterCountsAsTheDayByDayWalk) {
  struct Market {
    const char* name;
    Time open, close;
    HolidayProvider holidays;
  };
  // The NYSE; hours in UTC, whose days are not Eastern days; hours with a close before the open.
  const Market markets[] = {
      {"NYSE", NYSEOpen(), NYSEClose(), Date::IsNYSEHoliday},
      {"no holidays", NYSEOpen(), NYSEClose(), {}},
      {"UTC hours", Date::Time(3, 30, 0, 0, Zone::UTC()), Date::Time(21, 0, 0, 0, Zone::UTC()),
       Date::IsNYSEHoliday},
      {"reversed", NYSEClose(), NYSEOpen(), Date::IsNYSEHoliday},
      {"closed week", NYSEOpen(), NYSEClose(), ClosedWeek},
  };
  // Windows over both clock changes of 2016, Independence Day, the closed week, Thanksgiving
  // 2026 and the closure of September 2001.
  const Time windows[] = {ET(2016, 3, 1, 0, 0),   ET(2016, 6, 25, 0, 0),  ET(2016, 10, 25, 0, 0),
                          ET(2016, 11, 28, 0, 0), ET(2026, 11, 15, 0, 0), ET(2001, 9, 1, 0, 0)};
  const int startMinutes[] = {0, 9 * 60, 9 * 60 + 30, 12 * 60, 16 * 60, 17 * 60, 23 * 60 + 30};
  int compared = 0, thrown = 0;
  for (const Market& m : markets) {
    for (const Time& window : windows) {
      for (int day = 0; day < 21; day += 5) {
        for (int minutes : startMinutes) {
          Time start = window.AddDate(0, 0, day).Add(std::chrono::minutes(minutes));
          Date::MarketSecondsCounter counter(start, m.open, m.close, m.holidays);
          // Ends from a week before the window to four weeks after it, every 7 hours 13 minutes
          // and 1.5 seconds, in an order that jumps back and forth.
          for (int i = 0; i < 100; ++i) {
            int k = (i * 37) % 100;
            Time end = window.Add(std::chrono::milliseconds(
                (k - 23) * std::int64_t{(7 * 3600 + 13 * 60) * 1000 + 1500}));
            std::string want = Outcome([&] {
              return Date::CalculateMarketSecondsBetween(start, end, m.open, m.close, m.holidays);
            });
            ASSERT_EQ(Outcome([&] { return counter.To(end); }), want)
                << m.name << ": " << Show(start) << " to " << Show(end);
            ++compared;
            if (want.find("exhausted") != std::string::npos) ++thrown;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 5 * 6 * 5 * 7 * 100);
  EXPECT_GT(thrown, 100);
  // Ends a chart axis cannot hold count nothing, from any start.
  Date::MarketSecondsCounter counter(ET(2016, 7, 18, 9, 30), NYSEOpen(), NYSEClose(), {});
  EXPECT_EQ(counter.To(Time()), 0);
  EXPECT_EQ(counter.To(ET(2016, 7, 19, 16, 0)), 46800);
  EXPECT_EQ(
      Date::MarketSecondsCounter(Time(), NYSEOpen(), NYSEClose(), {}).To(ET(2016, 7, 19, 16, 0)),
      0);
}

// The zone file lists New York's clock changes up to 2037; its rule string gives the later ones.
TEST(Date, MarketHoursFollowDaylightSavingAfter2037) {
  HolidayProvider nyse = Date::IsNYSEHoliday;
  auto inUtc = [](const Time& t) { return Show(t.In(Zone::UTC())); };
  EXPECT_EQ(inUtc(Date::NextMarketOpen(UTC(2040, 7, 10), NYSEOpen(), nyse)),
            "2040-07-10 13:30:00 UTC");
  EXPECT_EQ(inUtc(Date::NextMarketClose(UTC(2040, 7, 10), NYSEClose(), nyse)),
            "2040-07-10 20:00:00 UTC");
  EXPECT_EQ(inUtc(Date::NextMarketOpen(UTC(2099, 7, 15), NYSEOpen(), nyse)),
            "2099-07-15 13:30:00 UTC");
  EXPECT_EQ(inUtc(Date::NextMarketClose(UTC(2099, 7, 15), NYSEClose(), nyse)),
            "2099-07-15 20:00:00 UTC");
  // Over the spring change of Sunday 14 March 2038: Friday opens at 14:30 UTC, Monday at 13:30,
  // so Monday 14:30 UTC is an hour into its session.
  const Time friday = UTC(2038, 3, 12, 14, 30), monday = UTC(2038, 3, 15, 14, 30);
  EXPECT_EQ(Date::CalculateMarketSecondsBetween(friday, monday, NYSEOpen(), NYSEClose(), nyse),
            23400 + 3600);
  Date::MarketSecondsCounter counter(friday, NYSEOpen(), NYSEClose(), nyse);
  EXPECT_EQ(counter.To(monday), 23400 + 3600);
  EXPECT_EQ(counter.To(ET(2038, 3, 15, 16, 0)), 2 * 23400);
}

// A count that finds no market zone throws, and the next count tries the zone again.
TEST(Date, MarketSecondsCounterTriesTheZoneAgain) {
  // Clock times in New York, from the zone file itself, loaded before the directory goes.
  const Zone ny = *Zone::Load("America/New_York");
  const char* old = std::getenv("TZDIR");
  const std::string kept = old != nullptr ? old : "";
  ::setenv("TZDIR", "/nonexistent-zone-directory", 1);
  if (Date::Eastern()) {
    ::unsetenv("TZDIR");
    GTEST_SKIP() << "the market zone is already loaded in this process";
  }
  auto at = [&](int day, int hour, int minute) {
    return Time::FromCivil(2016, 7, day, hour, minute, 0, 0, ny);
  };
  Date::MarketSecondsCounter counter(at(18, 9, 30), Date::Time(9, 30, 0, 0, ny),
                                     Date::Time(16, 0, 0, 0, ny), {});
  EXPECT_THROW(counter.To(at(19, 16, 0)), std::runtime_error);
  if (old != nullptr) {
    ::setenv("TZDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TZDIR");
  }
  EXPECT_EQ(counter.To(at(19, 16, 0)), 46800);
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
