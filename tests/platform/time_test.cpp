/*
 * Checks Time as an instant paired with a zone: values built from Unix seconds, Unix nanoseconds
 * or civil fields are read back through ToCivil, Format and the Unix accessors. Equal compares
 * instants, while == also tells zones apart. Civil output is held to the years -30000 to 30000,
 * whereas nanosecond results that do not fit 64 bits come back empty or saturated. The New York
 * cases need that zone's rules to load, as their expected values rest on its 2017 clock changes.
 */
#include "chart/platform/time.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart::platform {
namespace {

TEST(Time, ZeroValueIsYearOneUtc) {
  Time t;
  EXPECT_TRUE(t.IsZero());
  EXPECT_FALSE(t.UnixNanos());  // outside 64-bit nanoseconds
  Civil c = t.ToCivil();
  EXPECT_EQ(c.Year, 1);
  EXPECT_EQ(c.Month, 1);
  EXPECT_EQ(c.Day, 1);
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "0001-01-01 00:00:00");
  // Zero means the year 1 instant, so the Unix epoch, with both counts at 0, is not zero.
  EXPECT_FALSE(Time::FromUnix(0, 0, Zone::UTC()).IsZero());
}

TEST(Time, UnixNanosRoundTripAndNormalise) {
  Time t = Time::FromUnix(10, -1, Zone::UTC());
  EXPECT_EQ(t.UnixSeconds(), 9);
  EXPECT_EQ(t.Nanosecond(), 999999999);
  EXPECT_EQ(*t.UnixNanos(), 9999999999);
  Time big = Time::FromUnixNanos(INT64_MAX);
  EXPECT_EQ(*big.UnixNanos(), INT64_MAX);
  // The hardest value to rebuild: with nanoseconds kept non-negative it splits into -9223372037 s
  // and 145224192 ns, and the seconds times 1e9 alone would already overflow 64 bits.
  EXPECT_EQ(*Time::FromUnixNanos(INT64_MIN).UnixNanos(), INT64_MIN);
  EXPECT_EQ(Time().UnixNanosAsDouble(), -62135596800e9);
}

TEST(Time, CivilFieldsInAZone) {
  auto ny = Zone::Load("America/New_York");
  ASSERT_TRUE(ny) << ny.error().message();
  // 2017-04-13 13:30 UTC is 09:30 EDT, a Thursday.
  Time t = Time::FromUnix(1492090200, 0, *ny);
  Civil c = t.ToCivil();
  EXPECT_EQ(c.Year, 2017);
  EXPECT_EQ(c.Month, 4);
  EXPECT_EQ(c.Day, 13);
  EXPECT_EQ(c.Hour, 9);
  EXPECT_EQ(c.Minute, 30);
  EXPECT_EQ(c.Weekday, Weekday::Thursday);
  // Counted from 1: 31 + 28 + 31 days before April, plus 13.
  EXPECT_EQ(c.YearDay, 103);
  EXPECT_EQ(t.UtcOffsetSeconds(), -4 * 3600);
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M %Z"), "2017-04-13 09:30 EDT");
  EXPECT_TRUE(Time::FromCivil(2017, 4, 13, 9, 30, 0, 0, *ny).Equal(t));
  EXPECT_EQ(ny->Name(), "America/New_York");
}

TEST(Time, FromCivilNormalisesAndHandlesClockChanges) {
  auto ny = *Zone::Load("America/New_York");
  // Month 13, day 0 and hour 24 fold into the neighbouring fields.
  Civil c = Time::FromCivil(2016, 13, 0, 24, 0, 0, 0, Zone::UTC()).ToCivil();
  // Month 13 is January 2017, day 0 steps back to 31 December 2016, and hour 24 moves on to
  // midnight of 1 January.
  EXPECT_EQ(c.Year, 2017);
  EXPECT_EQ(c.Month, 1);
  EXPECT_EQ(c.Day, 1);
  EXPECT_EQ(c.Hour, 0);
  // 2:30 on 2017-03-12 does not exist in New York; it reads with the standard offset (07:30 UTC).
  EXPECT_EQ(Time::FromCivil(2017, 3, 12, 2, 30, 0, 0, ny).UnixSeconds(), 1489303800);
  // 1:30 on 2017-11-05 happens twice; the earlier instant is taken (EDT, 05:30 UTC).
  EXPECT_EQ(Time::FromCivil(2017, 11, 5, 1, 30, 0, 0, ny).UnixSeconds(), 1509859800);
  // AddDate keeps the wall-clock time across the change.
  Time before = Time::FromCivil(2017, 3, 11, 9, 30, 0, 0, ny);
  // Only 23 hours pass between the two; adding a fixed 24 hours would read 10:30.
  EXPECT_EQ(before.AddDate(0, 0, 1).ToCivil().Hour, 9);
  // Absurd fields stay defined: instants beyond the years -30000 to 30000 read as their ends.
  EXPECT_EQ(Time::FromCivil(INT64_MIN, 1, 1, 0, 0, 0, 0, ny).Format("%Y-%m-%d %H:%M:%S"),
            "-30000-01-01 00:00:00");
  EXPECT_EQ(Time::FromCivil(INT64_MAX, 1, 1, 0, 0, 0, 0, ny).Format("%Y"), "30000");
  std::string absurd =
      Time::FromCivil(INT64_MAX, INT64_MAX, INT64_MIN, 0, 0, 0, 0, ny).Format("%Y");
  // The year and month pull far forward and the day far back, so either end is accepted; the
  // result just has to be one of them.
  EXPECT_TRUE(absurd == "30000" || absurd == "-30000") << absurd;
}

TEST(Time, ArithmeticAndComparison) {
  Time a = Time::FromUnix(100, 0, Zone::UTC());
  Time b = a.Add(std::chrono::seconds(-150));
  EXPECT_EQ(b.UnixSeconds(), -50);
  EXPECT_TRUE(b.Before(a));
  EXPECT_TRUE(a.After(b));
  EXPECT_EQ(a.Sub(b), std::chrono::seconds(150));
  EXPECT_EQ(Time().Sub(Time::FromUnixNanos(INT64_MAX)).count(), INT64_MIN);  // saturates
  auto ny = *Zone::Load("America/New_York");
  EXPECT_TRUE(a.In(ny).Equal(a));
  EXPECT_FALSE(a.In(ny) == a);
}

TEST(Time, CivilFieldsOfInstantsBeyondTheCivilRangeStayInIt) {
  auto ny = *Zone::Load("America/New_York");
  Civil last = Time::FromUnix(INT64_MAX, 0, ny).ToCivil();
  EXPECT_EQ(last.Year, 30000);
  EXPECT_EQ(last.Month, 12);
  EXPECT_EQ(last.Day, 31);
  // The limit holds for local fields: clamping the UTC instant instead would show an earlier hour
  // in New York.
  EXPECT_EQ(last.Hour, 23);
  EXPECT_EQ(last.Second, 59);
  Civil first = Time::FromUnix(INT64_MIN, 0, Zone::UTC()).ToCivil();
  EXPECT_EQ(first.Year, -30000);
  EXPECT_EQ(first.Month, 1);
  EXPECT_EQ(first.Day, 1);
  EXPECT_EQ(first.Hour, 0);
  EXPECT_EQ(Time::FromUnix(INT64_MAX, 0, ny).Format("%Y-%m-%d %H:%M:%S"), "30000-12-31 23:59:59");
  EXPECT_EQ(Time::FromUnix(INT64_MIN, 0, Zone::UTC()).Format("%Y-%m-%d"), "-30000-01-01");
  // A day past the last civil day still reads as the last second.
  Time past = Time::FromCivil(30000, 12, 31, 12, 0, 0, 0, Zone::UTC()).AddDate(0, 0, 1);
  EXPECT_EQ(past.ToCivil().Year, 30000);
  EXPECT_EQ(past.ToCivil().Day, 31);
}

TEST(Zone, UnknownZoneIsAnError) {
  auto z = Zone::Load("Not/A_Zone");
  // Must stop the test on success, since error() is read next.
  ASSERT_FALSE(z);
  EXPECT_NE(z.error().message().find("Not/A_Zone"), std::string::npos);
}

}  // namespace
}  // namespace chart::platform
