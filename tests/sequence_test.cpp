/*
 * Checks the generators of number sequences, random values and market times. The numeric tests pin
 * the stepping rule and the inputs that must yield an empty list, so that no call loops without
 * end or builds a huge vector. The market tests pass a span, an open and close clock time and an
 * optional holiday check, then compare either the listed times, as text with their zone, or how
 * many there are. Most expectations depend on US Eastern time being available, since the shared
 * helpers build their inputs in it.
 */
#include "chart/sequence.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace chart {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Falls back to UTC when Eastern time cannot be loaded; the expectations that spell out EDT then
// fail instead of the helper.
Zone EasternZone() { return Date::Eastern().value_or(Zone::UTC()); }

Time ET(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h, std::int64_t mi) {
  return Time::FromCivil(y, mo, d, h, mi, 0, 0, EasternZone());
}

std::vector<std::string> Show(const std::vector<Time>& times) {
  std::vector<std::string> out;
  for (const Time& t : times) out.push_back(t.Format("%m-%d %H:%M %Z"));
  return out;
}

TEST(Sequence, Float64StepsTowardTheEnd) {
  EXPECT_EQ(Sequence::Float64(1, 10), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The order of the bounds sets the direction, and the step stays a positive size even when
  // counting down.
  EXPECT_EQ(Sequence::Float64(10, 1), (std::vector<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Sequence::Float64(1, 50).size(), 50u);
  EXPECT_EQ(Sequence::Float64(3, 3), (std::vector<double>{3}));
  // The values come from repeated addition, not from index times step: ten additions of 0.1 give
  // 0.9999999999999999, which is still within the end, so there are eleven values and the last is
  // not exactly 1.
  std::vector<double> tenths = Sequence::Float64(0, 1, {0.1});
  ASSERT_EQ(tenths.size(), 11u);
  EXPECT_EQ(tenths.back(), 0.9999999999999999);
  const double steps[] = {2, 99};  // only the first step is read
  // The end is included only if a step lands on it: after 4 the next value would be 6, past 5.
  EXPECT_EQ(Sequence::Float64(0, 5, steps), (std::vector<double>{0, 2, 4}));
  // The start is listed before the first step is added, so an infinite step leaves just that one
  // value.
  EXPECT_EQ(Sequence::Float64(0, 1, {kInf}), (std::vector<double>{0}));
}

TEST(Sequence, Float64WithoutAnEndIsEmpty) {
  struct Case {
    double start, end, step;
  };
  // A negative step is refused even where it would match the direction, as in {10, 0, -1}. In the
  // last row neighbouring doubles are 16384 apart, so adding 1 rounds back to the same value and a
  // plain loop would never reach the end.
  const Case cases[] = {
      {kNaN, 10, 1},           {0, kNaN, 1}, {0, 10, 0},    {0, 10, -1},     {10, 0, -1},
      {0, 10, kNaN},           {0, kInf, 1}, {-kInf, 0, 1}, {kInf, kInf, 1}, {0, 1e18, 1},
      {-1.7e308, 1.7e308, 1},  {0, 1e7, 1},  // one value more than the cap
      {1e20, 1e20 + 65536, 1},               // 1 is lost in rounding at 1e20: the value never moves
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Sequence::Float64(c.start, c.end, {c.step}).empty())
        << c.start << " to " << c.end << " by " << c.step;
  }
}

TEST(Sequence, RandomValues) {
  EXPECT_TRUE(Sequence::Random(0, 10).empty());
  EXPECT_TRUE(Sequence::Random(-5, 10).empty());
  // An impossible count must give an empty list, not a failed allocation.
  EXPECT_TRUE(Sequence::Random(INT64_MAX, 10).empty());
  // A zero bound still yields the requested number of values, all of them 0.
  EXPECT_EQ(Sequence::Random(4, 0), (std::vector<double>(4, 0.0)));
  std::vector<double> values = Sequence::Random(1000, 3);
  ASSERT_EQ(values.size(), 1000u);
  for (double v : values) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
  }
  // Catches a generator that returns the same value over and over.
  EXPECT_NE(values.front(), values.back());
  for (double v : Sequence::Random(3, kNaN)) EXPECT_TRUE(std::isnan(v));
}

TEST(Sequence, MarketTimesOfOneDay) {
  HolidayProvider nyse = Date::IsNYSEHoliday;
  Time noon = ET(2016, 7, 1, 12, 0);
  // Both ends are the same instant, yet the whole trading day is listed: the span selects days,
  // and the open and close clocks set the times within them. The open comes first even though it
  // is off the hour, then each full hour up to and including the close.
  std::vector<Time> hours = Sequence::MarketHours(noon, noon, NYSEOpen(), NYSEClose(), nyse);
  EXPECT_EQ(Show(hours),
            (std::vector<std::string>{"07-01 09:30 EDT", "07-01 10:00 EDT", "07-01 11:00 EDT",
                                      "07-01 12:00 EDT", "07-01 13:00 EDT", "07-01 14:00 EDT",
                                      "07-01 15:00 EDT", "07-01 16:00 EDT"}));
  ASSERT_FALSE(hours.empty());
  EXPECT_EQ(hours[0].GetZone(), EasternZone());
  // A trading day gives four times here: the open, 12:00, 14:00 and the close.
  EXPECT_EQ(Show(Sequence::MarketHourQuarters(noon, noon, NYSEOpen(), NYSEClose(), nyse)),
            (std::vector<std::string>{"07-01 09:30 EDT", "07-01 12:00 EDT", "07-01 14:00 EDT",
                                      "07-01 16:00 EDT"}));
}

TEST(Sequence, MarketTimesOverAWeek) {
  HolidayProvider nyse = Date::IsNYSEHoliday;
  struct Case {
    Time from, to;
    // Each trading day contributes 8 hours, 4 quarters and 1 close, so the five days of the first
    // case give 40, 20 and 5.
    std::size_t hours, quarters, closes;
    // The alternate list steps two calendar days at a time from the start and drops days without
    // trading: from 13 July it visits 15, 17 (a Sunday) and 19. The Monday list holds the close of
    // the first day and then those of trading Mondays.
    std::vector<std::string> alternate, mondays;
  };
  const Case cases[] = {
      {ET(2016, 7, 18, 9, 30),
       ET(2016, 7, 22, 16, 0),
       40,
       20,
       5,
       {"07-18 16:00 EDT", "07-20 16:00 EDT", "07-22 16:00 EDT"},
       {"07-18 16:00 EDT"}},
      // Monday 4 July is a holiday; 3 July, the second alternate day, a Sunday.
      {ET(2016, 7, 1, 9, 30),
       ET(2016, 7, 6, 16, 0),
       24,
       12,
       3,
       {"07-01 16:00 EDT", "07-05 16:00 EDT"},
       {"07-01 16:00 EDT"}},
      // From a Wednesday: its own close, then the following Monday.
      {ET(2016, 7, 13, 9, 30),
       ET(2016, 7, 19, 16, 0),
       40,
       20,
       5,
       {"07-13 16:00 EDT", "07-15 16:00 EDT", "07-19 16:00 EDT"},
       {"07-13 16:00 EDT", "07-18 16:00 EDT"}},
  };
  // The holiday check matters in the second case: 4 July drops out, leaving 1, 5 and 6 July. The
  // same span without a check, after the loop, has four closes, as weekends are still skipped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.Format("%F"));
    EXPECT_EQ(Sequence::MarketHours(c.from, c.to, NYSEOpen(), NYSEClose(), nyse).size(), c.hours);
    EXPECT_EQ(Sequence::MarketHourQuarters(c.from, c.to, NYSEOpen(), NYSEClose(), nyse).size(),
              c.quarters);
    EXPECT_EQ(Sequence::MarketDayCloses(c.from, c.to, NYSEOpen(), NYSEClose(), nyse).size(),
              c.closes);
    EXPECT_EQ(Show(Sequence::MarketDayAlternateCloses(c.from, c.to, NYSEOpen(), NYSEClose(), nyse)),
              c.alternate);
    EXPECT_EQ(Show(Sequence::MarketDayMondayCloses(c.from, c.to, NYSEOpen(), NYSEClose(), nyse)),
              c.mondays);
  }
  // Without a provider 4 July counts.
  EXPECT_EQ(Sequence::MarketDayCloses(ET(2016, 7, 1, 9, 30), ET(2016, 7, 6, 16, 0), NYSEOpen(),
                                      NYSEClose(), {})
                .size(),
            4u);
}

TEST(Sequence, MarketTimesWithoutADefinedSpanAreEmpty) {
  Time monday = ET(2016, 7, 18, 9, 30), friday = ET(2016, 7, 22, 16, 0);
  // The latest second that fits in 64 bits, a span no walk could finish day by day.
  Time huge = Time::FromUnix(INT64_MAX, 0, Zone::UTC());
  struct Case {
    Time from, to;
  };
  // Covers a reversed span, a default-constructed Time at either end and an end too far away. An
  // empty holiday provider is passed throughout, so none of the empty results can come from
  // holidays.
  for (auto [from, to] : {Case{friday, monday}, Case{Time(), friday}, Case{monday, Time()},
                          Case{monday, huge}, Case{Time(), huge}}) {
    SCOPED_TRACE(from.Format("%F") + " to " + to.Format("%F"));
    EXPECT_TRUE(Sequence::MarketHours(from, to, NYSEOpen(), NYSEClose(), {}).empty());
    EXPECT_TRUE(Sequence::MarketHourQuarters(from, to, NYSEOpen(), NYSEClose(), {}).empty());
    EXPECT_TRUE(Sequence::MarketDayCloses(from, to, NYSEOpen(), NYSEClose(), {}).empty());
    EXPECT_TRUE(Sequence::MarketDayAlternateCloses(from, to, NYSEOpen(), NYSEClose(), {}).empty());
    EXPECT_TRUE(Sequence::MarketDayMondayCloses(from, to, NYSEOpen(), NYSEClose(), {}).empty());
  }
  // Hourly times all day for 200 years would be about 1.25 million.
  Time start = ET(1900, 1, 1, 12, 0);  // a Monday
  // A span that is too long gives an empty list, not a shortened one, so a caller never mistakes
  // part of it for the whole.
  EXPECT_TRUE(Sequence::MarketHours(start, start.AddDate(200, 0, 0),
                                    Date::Time(0, 0, 0, 0, Zone::UTC()),
                                    Date::Time(23, 0, 0, 0, Zone::UTC()), {})
                  .empty());
  // A Saturday to the Sunday holds no trading day.
  EXPECT_TRUE(Sequence::MarketHours(ET(2016, 7, 23, 10, 0), ET(2016, 7, 24, 12, 0), NYSEOpen(),
                                    NYSEClose(), {})
                  .empty());
}

TEST(Sequence, MarketHoursWithUnusualClocksEnd) {
  // A close before the open lists nothing (the next open is the cursor itself).
  EXPECT_TRUE(Sequence::MarketHours(ET(2016, 7, 18, 9, 30), ET(2016, 7, 22, 16, 0), NYSEClose(),
                                    NYSEOpen(), {})
                  .empty());
  // Tehran set its clocks back at midnight ending Tuesday 20 September 2016, so 23:00 came
  // twice on a weekday. The walk steps through the repeated hour and goes on to Wednesday.
  auto tehran = Zone::Load("Asia/Tehran");
  // Needs the time zone database; the check has to stop the test here because the zone is
  // dereferenced next.
  ASSERT_TRUE(tehran) << tehran.error().message();
  Time tuesday = Time::FromCivil(2016, 9, 20, 12, 0, 0, 0, *tehran);
  // The close at 23:30 leaves only 22:00 and 23:00 on each day. The second 23:00 of Tuesday, at
  // +0330, must not be listed, and Wednesday must start at its own 22:00.
  std::vector<Time> hours =
      Sequence::MarketHours(tuesday, tuesday.AddDate(0, 0, 1), Date::Time(22, 0, 0, 0, *tehran),
                            Date::Time(23, 30, 0, 0, *tehran), {});
  std::vector<std::string> seen;
  // The numeric offset is printed because the clock time alone could not tell the two 23:00 hours
  // apart.
  for (const Time& t : hours) seen.push_back(t.Format("%d %H:%M %z"));
  EXPECT_EQ(seen, (std::vector<std::string>{"20 22:00 +0430", "20 23:00 +0430", "21 22:00 +0330",
                                            "21 23:00 +0330"}));
  // A provider that closes every day exhausts the search for the next open.
  EXPECT_THROW(Sequence::MarketHours(ET(2016, 7, 18, 9, 30), ET(2016, 7, 22, 16, 0), NYSEOpen(),
                                     NYSEClose(), [](const Time&) { return true; }),
               std::logic_error);
}

}  // namespace
}  // namespace chart
