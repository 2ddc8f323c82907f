// Three ways to build a chart::Time, and what its zone changes: which instant civil fields mean
// and how a time prints, but not where a point lies on a time axis.
#include <cstdio>
#include <string>

#include "chart/all.hpp"

int main() {
  auto loaded = chart::Zone::Load("America/New_York");
  if (!loaded) {
    std::fprintf(stderr, "%s\n", loaded.error().message().c_str());
    return 1;
  }
  const chart::Zone newYork = *loaded;
  const chart::Zone utc = chart::Zone::UTC();

  // One instant, 1 March 2024 14:30 UTC, built three ways.
  chart::Time civil = chart::Time::FromCivil(2024, 3, 1, 14, 30, 0, 0, utc);
  chart::Time seconds = chart::Time::FromUnix(1709303400, 0, utc);  // seconds, nanoseconds, zone
  chart::Time nanos = chart::Time::FromUnixNanos(1709303400000000000);  // in the local zone (TZ)
  std::printf("the same instant: %s\n", civil.Equal(seconds) && civil.Equal(nanos) ? "yes" : "no");

  // The zone of FromCivil says which instant the fields mean: 14:30 in New York is 19:30 UTC.
  chart::Time newYorkCivil = chart::Time::FromCivil(2024, 3, 1, 14, 30, 0, 0, newYork);
  std::printf("14:30 New York is %s\n", newYorkCivil.In(utc).Format("%H:%M UTC").c_str());

  // A chart::Time prints in its own zone; In changes the zone, not the instant.
  std::printf("in UTC: %s, in New York: %s\n", civil.Format("%H:%M").c_str(),
              civil.In(newYork).Format("%H:%M").c_str());

  // On an axis a time is a double (nanoseconds since 1970) and has no zone: the time formatters
  // print it in the process's zone (TZ). A formatter of its own pins the zone (see the
  // ranges and formatters section).
  double axisValue = chart::TimeToFloat64(civil);
  std::printf("axis label in the process's zone: %s\n",
              chart::TimeValueFormatterWithFormat(axisValue, "%H:%M").c_str());
  std::printf(
      "axis label pinned to New York: %s\n",
      chart::TimeValueFormatterWithFormat(chart::Float64ToTime(axisValue).In(newYork), "%H:%M")
          .c_str());
}
