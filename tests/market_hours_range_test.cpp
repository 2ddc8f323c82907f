#include "chart/market_hours_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/defaults.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/range.hpp"
#include "chart/sequence.hpp"
#include "chart/time_series.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

static_assert(RangeLike<MarketHoursRange> && TicksProviderLike<MarketHoursRange>);

Zone EasternZone() { return Date::Eastern().value_or(Zone::UTC()); }

Time ET(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h, std::int64_t mi) {
  return Time::FromCivil(y, mo, d, h, mi, 0, 0, EasternZone());
}
double AxisET(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h, std::int64_t mi) {
  return TimeToFloat64(ET(y, mo, d, h, mi));
}

// Monday 18 to Friday 22 July 2016, NYSE hours and holidays: 117,000 market seconds.
MarketHoursRange Week(std::int64_t domain) {
  return MarketHoursRange{.Min = ET(2016, 7, 18, 9, 30),
                          .Max = ET(2016, 7, 22, 16, 0),
                          .MarketOpen = NYSEOpen(),
                          .MarketClose = NYSEClose(),
                          .HolidayProvider = Date::IsNYSEHoliday,
                          .Domain = domain};
}

std::vector<std::string> Labels(const std::vector<Tick>& ticks) {
  std::vector<std::string> out;
  for (const Tick& t : ticks) out.push_back(t.Label);
  return out;
}

std::string Dates(const std::vector<Tick>& ticks) {
  std::string out;
  for (const Tick& t : ticks) {
    out += (out.empty() ? "" : " ") + Float64ToTime(t.Value).In(EasternZone()).Format("%d@%H:%M");
  }
  return out;
}

std::string DayLabel(const std::any& v) {
  return std::any_cast<Time>(v).Format("%a %d %H:%M");  // "Mon 18 09:30", 12 characters
}

TEST(MarketHoursRange, TranslateSharesOutMarketSeconds) {
  MarketHoursRange r = Week(1000);
  struct Case {
    double value;
    std::int64_t want;
  };
  const Case cases[] = {
      {AxisET(2016, 7, 18, 9, 30), 0},
      {AxisET(2016, 7, 18, 10, 0), 15},   // 1,800 / 117,000 of 1000 is 15.38, truncated
      {AxisET(2016, 7, 19, 3, 0), 200},   // the night takes no room: still Monday's close
      {AxisET(2016, 7, 20, 9, 30), 400},  // 46,800 market seconds
      {AxisET(2016, 7, 22, 16, 0), 1000},
      {AxisET(2016, 7, 23, 12, 0), 1000},   // the weekend after the end adds nothing
      {AxisET(2016, 7, 25, 12, 45), 1100},  // past the end: not clamped (11,700 more seconds)
      // Before Min, which lies inside market hours: the negative elapsed seconds, truncated
      // toward zero (-250,200 / 117,000 of 1000 is -2138.5).
      {AxisET(2016, 7, 15, 12, 0), -2138},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Translate(c.value), c.want)
        << Float64ToTime(c.value).In(EasternZone()).Format("%c");
  }
  EXPECT_EQ(r.Translate(r.GetMin()), 0);
  EXPECT_EQ(r.Translate(r.GetMax()), 1000);
}

TEST(MarketHoursRange, BoundsDeltaAndText) {
  MarketHoursRange r = Week(1000);
  EXPECT_EQ(r.String(),
            "MarketHoursRange [2016-07-18T09:30:00-04:00, 2016-07-22T16:00:00-04:00] => 1000");
  EXPECT_EQ(r.GetMin(), AxisET(2016, 7, 18, 9, 30));
  EXPECT_EQ(r.GetMax(), AxisET(2016, 7, 22, 16, 0));
  EXPECT_EQ(r.GetDomain(), 1000);
  r.SetDomain(-5);
  EXPECT_EQ(r.GetDomain(), -5);

  r.Min = ET(2016, 7, 19, 9, 30);
  EXPECT_EQ(r.GetDelta(), 282'600'000'000'000.0);  // elapsed, not market, nanoseconds

  // The offset prints as a sign, hours and minutes, "Z" when it is 0; seconds never have a
  // fraction.
  MarketHoursRange other{.Min = Time::FromCivil(2016, 1, 2, 3, 4, 5, 999, Zone::UTC()),
                         .Max = Time::FromCivil(2016, 1, 2, 3, 4, 5, 0, *Zone::Load("Asia/Tokyo"))};
  EXPECT_EQ(other.String(),
            "MarketHoursRange [2016-01-02T03:04:05Z, 2016-01-02T03:04:05+09:00] => 0");
  EXPECT_EQ(MarketHoursRange{}.String(),
            "MarketHoursRange [0001-01-01T00:00:00Z, 0001-01-01T00:00:00Z] => 0");
}

TEST(MarketHoursRange, EffectiveMaxStretchesToTheClose) {
  MarketHoursRange r = Week(1000);
  r.Max = ET(2016, 7, 22, 12, 0);
  EXPECT_EQ(r.GetEffectiveMax(), ET(2016, 7, 22, 16, 0));
  EXPECT_EQ(r.GetMax(), AxisET(2016, 7, 22, 16, 0));
  EXPECT_EQ(r.Translate(AxisET(2016, 7, 22, 12, 0)), 876);  // 102,600 of 117,000 seconds
  r.Max = ET(2016, 7, 22, 17, 0);
  EXPECT_EQ(r.GetEffectiveMax(), ET(2016, 7, 22, 17, 0));
  EXPECT_EQ(r.GetMax(), AxisET(2016, 7, 22, 17, 0));
  // With MarketClose unset the effective maximum is Max, though the close used to count market
  // seconds is still 16:00.
  r.MarketClose = Time();
  r.Max = ET(2016, 7, 22, 12, 0);
  EXPECT_EQ(r.GetEffectiveMax(), r.Max);
  EXPECT_EQ(r.GetMarketClose(), NYSEClose());
  EXPECT_EQ(r.Translate(AxisET(2016, 7, 22, 12, 0)), 1000);
}

TEST(MarketHoursRange, UnsetClockTimesAreTheNYSEsAndSettersStoreTheirZone) {
  // Nothing set but the bounds: 9:30 to 16:00 Eastern, no holidays.
  MarketHoursRange r{.Domain = 1000};
  EXPECT_TRUE(r.IsZero());
  EXPECT_EQ(r.GetMarketOpen(), NYSEOpen());
  EXPECT_EQ(r.GetMarketClose(), NYSEClose());
  EXPECT_EQ(r.GetTimezone(), EasternZone());
  EXPECT_FALSE(r.GetHolidayProvider()(ET(2016, 7, 4, 12, 0)));

  double min = AxisET(2016, 7, 1, 9, 30);
  r.SetMin(min);
  EXPECT_FALSE(r.IsZero());
  // Stored in the Eastern zone whatever the process's local zone.
  EXPECT_EQ(r.Min, ET(2016, 7, 1, 9, 30));
  EXPECT_EQ(r.Min.GetZone(), EasternZone());
  EXPECT_EQ(r.GetMin(), min);
  r.SetMax(AxisET(2016, 7, 5, 16, 0));
  EXPECT_EQ(r.Max.GetZone(), EasternZone());
  // Monday 4 July counts: 70,200 seconds, Tuesday's open is at 46,800.
  EXPECT_EQ(r.Translate(AxisET(2016, 7, 5, 9, 30)), 666);
  r.HolidayProvider = Date::IsNYSEHoliday;  // 46,800 seconds, Tuesday's open at 23,400
  EXPECT_EQ(r.Translate(AxisET(2016, 7, 5, 9, 30)), 500);

  // Clock times in another zone: the setters store that zone; 4:00 to 20:00 is 57,600 a day.
  MarketHoursRange utc{.MarketOpen = Date::Time(4, 0, 0, 0, Zone::UTC()),
                       .MarketClose = Date::Time(20, 0, 0, 0, Zone::UTC()),
                       .Domain = 1000};
  EXPECT_EQ(utc.GetTimezone(), Zone::UTC());
  utc.SetMax(AxisET(2016, 7, 1, 9, 30));
  EXPECT_EQ(utc.Max.GetZone(), Zone::UTC());
  EXPECT_FALSE(utc.IsZero());
}

TEST(MarketHoursRange, DaylightSavingChangesKeepFullDays) {
  for (auto [min, max, monday] :
       {std::tuple{ET(2016, 3, 11, 9, 30), ET(2016, 3, 14, 16, 0), AxisET(2016, 3, 14, 9, 30)},
        std::tuple{ET(2016, 11, 4, 9, 30), ET(2016, 11, 7, 16, 0), AxisET(2016, 11, 7, 9, 30)}}) {
    MarketHoursRange r{.Min = min, .Max = max, .Domain = 1000};
    EXPECT_EQ(r.Translate(monday), 500) << r.String();
  }
}

TEST(MarketHoursRange, UnsetBoundsTranslateToZeroAndHaveNoTicks) {
  RecordingRenderer renderer;
  MarketHoursRange noMin = Week(1000);
  noMin.Min = Time();
  MarketHoursRange noMax = Week(1000);
  noMax.Max = Time();
  // Bounds no setter produces: outside axis time.
  MarketHoursRange farMax = Week(1000);
  farMax.Max = ET(2300, 1, 3, 16, 0);
  for (MarketHoursRange* r : {&noMin, &noMax, &farMax}) {
    EXPECT_FALSE(r->IsZero());
    for (double v : {AxisET(2016, 7, 18, 9, 30), AxisET(2016, 7, 20, 12, 0), 0.0, -1e18, kInf}) {
      EXPECT_EQ(r->Translate(v), 0) << r->String() << " at " << v;
    }
    EXPECT_TRUE(r->GetTicks(renderer, Style{}, TimeValueFormatter).empty()) << r->String();
  }
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_EQ(noMax.GetEffectiveMax(), Time());
}

TEST(MarketHoursRange, TranslateOfBadInputIsDefined) {
  MarketHoursRange r = Week(1000);
  EXPECT_EQ(r.Translate(kNaN), 0);
  EXPECT_EQ(r.Translate(kInf), platform::kMaxPixel);
  EXPECT_EQ(r.Translate(-kInf), -platform::kMaxPixel);
  // Far values saturate at the ends of axis time and are counted to there.
  EXPECT_GT(r.Translate(1e300), 1'000'000);
  EXPECT_LT(r.Translate(-1e300), -1'000'000);

  MarketHoursRange flat = Week(0);  // no pixels
  for (double v : {AxisET(2016, 7, 20, 12, 0), kNaN, kInf, -kInf}) EXPECT_EQ(flat.Translate(v), 0);

  // No market seconds between the bounds (a weekend): every value at the start.
  MarketHoursRange weekend{
      .Min = ET(2016, 7, 23, 10, 0), .Max = ET(2016, 7, 24, 12, 0), .Domain = 1000};
  for (double v : {AxisET(2016, 7, 23, 12, 0), AxisET(2016, 7, 25, 12, 0), kInf, -kInf}) {
    EXPECT_EQ(weekend.Translate(v), 0);
  }

  // Min after Max, inside market hours: the elapsed seconds count back to Max, so the bounds
  // still map to 0 and Domain, and the delta is negative.
  MarketHoursRange reversed{
      .Min = ET(2016, 7, 22, 12, 0), .Max = ET(2016, 7, 18, 12, 0), .Domain = 1000};
  EXPECT_LT(reversed.GetDelta(), 0);
  EXPECT_EQ(reversed.Translate(reversed.GetMin()), 0);
  EXPECT_EQ(reversed.Translate(reversed.GetMax()), 1000);
  EXPECT_EQ(reversed.Translate(AxisET(2016, 7, 20, 12, 0)),
            500);  // 172,800 of 345,600 seconds back
}

TEST(MarketHoursRange, AHolidayProviderReportingAWeekThrows) {
  MarketHoursRange r = Week(1000);
  r.HolidayProvider = [](const Time&) { return true; };
  EXPECT_THROW(r.Translate(AxisET(2016, 7, 20, 12, 0)), std::logic_error);
  RecordingRenderer renderer;
  EXPECT_THROW(r.GetTicks(renderer, Style{}, TimeValueFormatter), std::logic_error);
}

TEST(MarketHoursRange, TicksAreTheDensestListWhoseLabelsFit) {
  // Each label is 12 characters of 10 pixels: n labels need 120 n + 20 (n - 1) pixels.
  struct Case {
    std::int64_t domain;
    std::size_t count;  // 40 hours, 20 quarter times, 5 closes, 3 alternate closes, 1 Monday
    const char* first_three;
  };
  const Case cases[] = {
      {5580, 40, "Mon 18 09:30,Mon 18 10:00,Mon 18 11:00"},
      {5579, 20, "Mon 18 09:30,Mon 18 12:00,Mon 18 14:00"},
      {2780, 20, "Mon 18 09:30,Mon 18 12:00,Mon 18 14:00"},
      {2779, 5, "Mon 18 16:00,Tue 19 16:00,Wed 20 16:00"},
      {680, 5, "Mon 18 16:00,Tue 19 16:00,Wed 20 16:00"},
      {679, 3, "Mon 18 16:00,Wed 20 16:00,Fri 22 16:00"},
      {120, 1, "Mon 18 16:00"},
  };
  for (const Case& c : cases) {
    MarketHoursRange r = Week(c.domain);
    RecordingRenderer renderer;
    std::vector<Tick> ticks = r.GetTicks(renderer, Style{}, DayLabel);
    ASSERT_EQ(ticks.size(), c.count) << c.domain;
    std::string first;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, ticks.size()); ++i) {
      first += (i ? "," : "") + ticks[i].Label;
    }
    EXPECT_EQ(first, c.first_three) << c.domain;
    for (const Tick& t : ticks)
      EXPECT_EQ(t.Label, DayLabel(Float64ToTime(t.Value).In(EasternZone())));
  }
}

TEST(MarketHoursRange, TicksMeasureWithTheDefaultsTextOptions) {
  MarketHoursRange r = Week(680);
  RecordingRenderer renderer;
  Style defaults{.StrokeColor = {1, 2, 3, 255}, .FontSize = 14, .FontColor = {4, 5, 6, 255}};
  std::vector<Tick> ticks = r.GetTicks(renderer, defaults, DayLabel);
  ASSERT_EQ(ticks.size(), 5u);
  // The quarter times are measured and do not fit (the hours cannot fit in 680 pixels at all);
  // the closes fit. Each list is measured after the text options are written.
  RecordingRenderer want;
  defaults.GetTextOptions().WriteToRenderer(want);
  for (int day = 18; day <= 22; ++day) {
    for (const char* at : {"09:30", "12:00", "14:00", "16:00"}) {
      want.MeasureText(DayLabel(ET(2016, 7, day, 0, 0)).substr(0, 7) + at);
    }
  }
  defaults.GetTextOptions().WriteToRenderer(want);
  for (int day = 18; day <= 22; ++day) want.MeasureText(DayLabel(ET(2016, 7, day, 16, 0)));
  EXPECT_EQ(renderer.calls, want.calls);
}

TEST(MarketHoursRange, TicksWithTheDefaultFontAreTheDailyCloses) {
  auto made = SVG(1024, 1024);
  ASSERT_TRUE(made.has_value());
  Style defaults{.FontSize = 10, .Font = *GetDefaultFont()};
  MarketHoursRange r = Week(1024);
  std::vector<Tick> ticks = r.GetTicks(**made, defaults, TimeValueFormatter);
  EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"2016-07-18", "2016-07-19", "2016-07-20",
                                                     "2016-07-21", "2016-07-22"}));
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().Value, AxisET(2016, 7, 18, 16, 0));  // Monday's close, not GetMin()
  EXPECT_NE(ticks.front().Value, r.GetMin());
}

TEST(MarketHoursRange, TicksSkipHolidaysAndClosedDays) {
  RecordingRenderer renderer;
  MarketHoursRange r{.Min = ET(2016, 7, 1, 9, 30), .Max = ET(2016, 7, 6, 16, 0), .Domain = 700};
  EXPECT_EQ(Dates(r.GetTicks(renderer, Style{}, DayLabel)), "01@16:00 04@16:00 05@16:00 06@16:00");
  r.HolidayProvider = Date::IsNYSEHoliday;
  EXPECT_EQ(Dates(r.GetTicks(renderer, Style{}, DayLabel)), "01@16:00 05@16:00 06@16:00");

  // No trading day between the bounds, or Max on an earlier day than Min: no ticks.
  MarketHoursRange weekend{.Min = ET(2016, 7, 23, 10, 0), .Max = ET(2016, 7, 24, 12, 0)};
  MarketHoursRange reversed{.Min = ET(2016, 7, 22, 10, 0), .Max = ET(2016, 7, 18, 12, 0)};
  for (MarketHoursRange* empty : {&weekend, &reversed}) {
    for (std::int64_t domain : {0, 1000}) {
      empty->Domain = domain;
      EXPECT_TRUE(empty->GetTicks(renderer, Style{}, DayLabel).empty()) << empty->String();
    }
  }
}

bool ClosedFirstWeekOfDecember2016(const Time& t) {
  std::string day = t.In(EasternZone()).Format("%F");
  return day >= "2016-12-05" && day <= "2016-12-09";
}

TEST(MarketHoursRange, TicksRaiseAClosedWeekOnlyFromTheDaysTheyWalk) {
  RecordingRenderer renderer;
  // The closed week lies far beyond where the market hours are already too many to fit: it is
  // never walked, and the ticks come from a sparser list.
  MarketHoursRange far{.Min = ET(2016, 7, 4, 9, 30),
                       .Max = ET(2016, 12, 30, 16, 0),
                       .HolidayProvider = ClosedFirstWeekOfDecember2016,
                       .Domain = 1024};
  EXPECT_THROW(Sequence::MarketHours(far.Min, far.Max, NYSEOpen(), NYSEClose(),
                                     ClosedFirstWeekOfDecember2016),
               std::logic_error);
  std::vector<Tick> ticks;
  EXPECT_NO_THROW(ticks = far.GetTicks(renderer, Style{}, TimeValueFormatter));
  EXPECT_FALSE(ticks.empty());
  // Within days of Min, the market hours are walked over it and the error passes on.
  MarketHoursRange near = far;
  near.Min = ET(2016, 11, 28, 9, 30);
  try {
    near.GetTicks(renderer, Style{}, TimeValueFormatter);
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Have exhausted day window looking for next market open.");
  }
}

TEST(MarketHoursRange, AChartOfNYSEDaysOverSeptember2001Renders) {
  // Daily closes of 2001, across the closure of 11-14 September.
  std::vector<Time> times;
  std::vector<double> prices;
  for (Time t = ET(2001, 1, 2, 16, 0); t.Before(ET(2002, 1, 1, 0, 0)); t = t.AddDate(0, 0, 1)) {
    if (Date::IsWeekDay(t.ToCivil().Weekday) && !Date::IsNYSEHoliday(t)) {
      times.push_back(t);
      prices.push_back(static_cast<double>(times.size() % 17));
    }
  }
  auto range =
      std::make_shared<MarketHoursRange>(MarketHoursRange{.HolidayProvider = Date::IsNYSEHoliday});
  Chart c{.XAxis = {.Style = {.Show = true}, .Range = range},
          .Series = {TimeSeries{.XValues = times, .YValues = prices}}};
  std::ostringstream svg;
  auto done = c.Render(SVG, svg);
  ASSERT_TRUE(done.has_value()) << done.error().message();
  EXPECT_EQ(range->Min, ET(2001, 1, 2, 16, 0));
}

TEST(MarketHoursRange, TicksFallBackToEvenSpacing) {
  // Too narrow for even the one Monday close (10 characters, 100 pixels): the minimum and the
  // maximum, labelled with vf of the axis value.
  RecordingRenderer renderer;
  MarketHoursRange r = Week(99);
  std::vector<Tick> ticks = r.GetTicks(renderer, Style{}, TimeValueFormatter);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].Value, r.GetMin());
  EXPECT_EQ(ticks[0].Label, TimeValueFormatter(r.GetMin()));
  EXPECT_EQ(ticks[1].Value, r.GetMax());

  // A negative Domain fits no list, not even an empty one.
  MarketHoursRange reversed{
      .Min = ET(2016, 7, 22, 10, 0), .Max = ET(2016, 7, 18, 12, 0), .Domain = -1};
  EXPECT_EQ(reversed.GetTicks(renderer, Style{}, TimeValueFormatter).size(), 2u);
}

TEST(MarketHoursRange, TicksOverCenturiesStayFew) {
  // Four centuries: no market list can fit, and none is generated whole or measured; the
  // evenly spaced ticks measure once.
  for (std::int64_t domain : {std::int64_t{1024}, platform::kMaxPixel}) {
    MarketHoursRange r{.Min = ET(1800, 1, 2, 9, 30),
                       .Max = ET(2200, 1, 2, 16, 0),
                       .HolidayProvider = Date::IsNYSEHoliday,
                       .Domain = domain};
    RecordingRenderer renderer;
    std::vector<Tick> ticks = r.GetTicks(renderer, Style{}, TimeValueFormatter);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_LE(ticks.size(), 1025u);
    EXPECT_EQ(ticks.front().Value, r.GetMin());
    EXPECT_EQ(ticks.back().Value, r.GetMax());
    std::size_t measured = 0;
    for (const std::string& call : renderer.calls) measured += call.starts_with("MeasureText");
    EXPECT_EQ(measured, 1u) << domain;
  }
}

TEST(MarketHoursRange, TicksNeedAFormatter) {
  RecordingRenderer renderer;
  MarketHoursRange r = Week(1000);
  try {
    r.GetTicks(renderer, Style{}, ValueFormatter{});
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "vf is nil; did you remember to set a default value formatter?");
  }
  EXPECT_TRUE(renderer.calls.empty());
}

TEST(MarketHoursRange, WorksThroughARangeHandle) {
  auto shared = std::make_shared<MarketHoursRange>(Week(0));
  Range handle(shared);
  ASSERT_TRUE(handle.HasTicks());
  handle.SetDomain(1000);
  handle.SetMax(AxisET(2016, 7, 21, 16, 0));
  EXPECT_EQ(shared->Domain, 1000);
  EXPECT_EQ(shared->Max, ET(2016, 7, 21, 16, 0));
  EXPECT_EQ(handle.Translate(AxisET(2016, 7, 20, 9, 30)), 500);
  EXPECT_EQ(handle.target<MarketHoursRange>(), shared.get());
  RecordingRenderer renderer;
  EXPECT_EQ(handle.GetTicks(renderer, Style{}, DayLabel).size(), 4u);
}

TEST(MarketHoursRange, AChartFitsAZeroRangeAndLabelsItsCloses) {
  // Hourly prices Friday 1 to Wednesday 6 July 2016, none on the weekend or the holiday.
  std::vector<Time> times;
  std::vector<double> prices;
  for (int day : {1, 5, 6}) {
    for (int hour = 10; hour <= 16; ++hour) {
      times.push_back(ET(2016, 7, day, hour, 0));
      prices.push_back(100 + day + hour);
    }
  }
  auto range =
      std::make_shared<MarketHoursRange>(MarketHoursRange{.HolidayProvider = Date::IsNYSEHoliday});
  Chart c{.XAxis = {.Style = {.Show = true}, .Range = range},
          .Series = {TimeSeries{.XValues = times, .YValues = prices}}};
  std::ostringstream svg;
  ASSERT_TRUE(c.Render(SVG, svg).has_value());
  EXPECT_EQ(range->Min, ET(2016, 7, 1, 10, 0));
  EXPECT_EQ(range->Min.GetZone(), EasternZone());
  EXPECT_EQ(range->Max, ET(2016, 7, 6, 16, 0));
  EXPECT_GT(range->Domain, 900);
  for (const char* label : {">2016-07-01<", ">2016-07-05<", ">2016-07-06<"}) {
    EXPECT_NE(svg.str().find(label), std::string::npos) << label;
  }
  EXPECT_EQ(svg.str().find(">2016-07-04<"), std::string::npos);
}

// What Translate gives when it counts both market-second totals day by day.
std::int64_t DayByDayTranslate(const MarketHoursRange& r, double value) {
  if (std::isnan(value) || !r.Min.UnixNanos() || !r.Max.UnixNanos()) return 0;
  std::int64_t total = Date::CalculateMarketSecondsBetween(
      r.Min, r.GetEffectiveMax(), r.GetMarketOpen(), r.GetMarketClose(), r.HolidayProvider);
  if (total == 0) return 0;
  double delta = std::isinf(value) ? value
                                   : static_cast<double>(Date::CalculateMarketSecondsBetween(
                                         r.Min, Float64ToTime(value), r.GetMarketOpen(),
                                         r.GetMarketClose(), r.HolidayProvider));
  return platform::TruncToPixel(delta / static_cast<double>(total) * static_cast<double>(r.Domain));
}

bool ClosedOnElectionDay(const Time& t) {
  return Date::IsNYSEHoliday(t) || t.In(EasternZone()).Format("%F") == "2016-11-08";
}

TEST(MarketHoursRange, TranslateMatchesTheDayByDayCountAsItsFieldsChange) {
  // Over the end of daylight-saving time (6 November) and Thanksgiving.
  MarketHoursRange r{.Min = ET(2016, 10, 20, 11, 0),
                     .Max = ET(2016, 12, 2, 12, 0),
                     .HolidayProvider = Date::IsNYSEHoliday,
                     .Domain = 997};
  auto expectSame = [&r](const char* what) {
    double first = AxisET(2016, 10, 10, 0, 0);
    double last = AxisET(2016, 12, 12, 0, 0);
    for (int i = 0; i <= 150; ++i) {
      double v = first + (last - first) * ((i * 53) % 151) / 150.0;
      ASSERT_EQ(r.Translate(v), DayByDayTranslate(r, v)) << what << " at " << v;
    }
    for (double v : {r.GetMin(), r.GetMax(), kInf, -kInf, kNaN, AxisET(2018, 1, 1, 0, 0)}) {
      ASSERT_EQ(r.Translate(v), DayByDayTranslate(r, v)) << what << " at " << v;
    }
  };
  expectSame("NYSE");
  r.Max = ET(2016, 11, 25, 16, 0);
  expectSame("an earlier Max");
  r.Min = ET(2016, 11, 1, 8, 0);
  expectSame("a later Min");
  r.MarketClose = Date::Time(13, 0, 0, 0, EasternZone());
  expectSame("a 13:00 close");
  r.MarketOpen = Date::Time(14, 30, 0, 0, Zone::UTC());
  expectSame("an open in UTC");
  r.HolidayProvider = {};
  expectSame("no holidays");
  r.HolidayProvider = ClosedOnElectionDay;
  expectSame("another function");
  r.Domain = 313;
  expectSame("another domain");
  r.SetMax(AxisET(2016, 11, 30, 12, 0));
  expectSame("SetMax");

  // A provider of the same kind whose answers change is seen from the next SetDomain on.
  auto closed = std::make_shared<bool>(false);
  r.HolidayProvider = [closed](const Time& t) { return *closed && ClosedOnElectionDay(t); };
  expectSame("a lambda");
  *closed = true;
  r.SetDomain(r.Domain);
  expectSame("the lambda's new answers");
}

TEST(MarketHoursRange, AChartFittedToAnInfiniteXCountsEachDayOnce) {
  // The infinite x stretches the axis to the end of axis time, 2262: about 90,000 days. Counting
  // both totals day by day for every point asked the provider 100 times that.
  std::int64_t asked = 0;
  auto range = std::make_shared<MarketHoursRange>(
      MarketHoursRange{.HolidayProvider = [&asked](const Time& t) {
        ++asked;
        return Date::IsNYSEHoliday(t);
      }});
  ContinuousSeries series;
  for (int i = 0; i < 100; ++i) {
    series.XValues.push_back(1.4676e18 + i * 3e11);
    series.YValues.push_back(i % 7);
  }
  series.XValues.back() = kInf;
  Chart c{.XAxis = {.Range = range}, .Series = {series}};
  std::ostringstream svg;
  ASSERT_TRUE(c.Render(SVG, svg).has_value());
  std::int64_t days = (range->Max.UnixSeconds() - range->Min.UnixSeconds()) / 86400;
  EXPECT_GT(days, 80'000);
  EXPECT_LT(asked, 5 * days);
}

}  // namespace
}  // namespace chart
