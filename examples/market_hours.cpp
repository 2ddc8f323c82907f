// A market-hours time axis: nights, weekends and holidays take no room.
#include <any>
#include <chrono>
#include <cstdio>
#include <expected>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chart/all.hpp"

// A week of 5-minute prices, Friday 1 to Friday 8 July 2016, on a market-hours x axis: the
// nights, the weekend and Independence Day (Monday 4 July) take no room.
std::expected<void, chart::Error> MarketHours(const chart::RendererProvider& rp, std::ostream& w) {
  // If the Eastern zone can't be loaded, the same clock times are taken as UTC instead.
  chart::Zone eastern = chart::Date::Eastern().value_or(chart::Zone::UTC());
  // The opening time set here is also the time of day each session in the loop starts from.
  chart::Time first = chart::Time::FromCivil(2016, 7, 1, 9, 30, 0, 0, eastern);
  chart::Time last = chart::Time::FromCivil(2016, 7, 8, 16, 0, 0, 0, eastern);
  // A reproducible random walk: the generator's raw output is the same everywhere.
  std::mt19937 generator(20160701);
  // Parallel lists: each time is pushed together with its price, so the lengths stay equal.
  std::vector<chart::Time> times;
  std::vector<double> prices;
  double price = 210;
  // On 8 July the loop's 9:30 is not after 16:00, so the last Friday is included.
  for (chart::Time day = first; !day.After(last); day = chart::Date::NextDay(day)) {
    // These skipped days must agree with the axis range below, which is given the same holiday
    // function. Five trading days remain: 1, 5, 6, 7 and 8 July.
    if (chart::Date::IsWeekendDay(day.ToCivil().Weekday) || chart::Date::IsNYSEHoliday(day)) {
      continue;
    }
    // 390 minutes lead from 9:30 to 16:00. Both ends count, so a day has 79 points and the week
    // 395.
    for (int minutes = 0; minutes <= 390; minutes += 5) {
      times.push_back(day.Add(std::chrono::minutes(minutes)));
      // Dividing by the largest 32-bit value gives 0 to 1, so each step lies between -0.3 and 0.3.
      price += (static_cast<double>(generator()) / 4294967295.0 - 0.5) * 0.6;
      prices.push_back(price);
    }
  }
  chart::Chart chart{
      .Title = "A week of 5-minute prices, market hours only",
      .TitleStyle = {.Show = true},
      .Width = 1024,
      .Height = 400,
      .Background = {.Padding = {.Top = 50}},  // room for the title above the plot
      .XAxis = {.Style = {.Show = true},
                .ValueFormatter =
                    [](const std::any& v) {
                      // Gives labels such as "Fri Jul 01".
                      return chart::TimeValueFormatterWithFormat(v, "%a %b %d");
                    },
                .Range = chart::MarketHoursRange{.Min = first,
                                                 .Max = last,
                                                 .MarketOpen = chart::NYSEOpen(),
                                                 .MarketClose = chart::NYSEClose(),
                                                 .HolidayProvider = chart::Date::IsNYSEHoliday},
                .GridMajorStyle = {.Show = true,
                                   .StrokeWidth = 1,
                                   .StrokeColor = chart::ColorLightGray}},
      .YAxis = {.Style = {.Show = true}},
      .Series = {chart::TimeSeries{
          .Name = "price",
          .Style = {.Show = true, .StrokeWidth = 1.5, .StrokeColor = chart::GetDefaultColor(0)},
          .XValues = times,
          .YValues = prices}},
  };
  return chart.Render(rp, w);
}

int main() {
  const std::pair<std::string, chart::RendererProvider> outputs[] = {{".png", chart::PNG},
                                                                     {".svg", chart::SVG}};
  for (const auto& [extension, provider] : outputs) {
    std::ofstream out("market_hours" + extension, std::ios::binary);
    // The generator is seeded anew inside each call, so the PNG and the SVG show the same prices.
    if (!MarketHours(provider, out)) {
      std::fputs("rendering failed\n", stderr);
      return 1;
    }
  }
}
