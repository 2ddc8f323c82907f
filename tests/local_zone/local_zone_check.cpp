// The local zone against the C library's reading of the same TZ and TZDIR, one process per
// setting (the local zone is resolved once per process): offsets and abbreviations every 37 days
// and an hour from 1971 to 2200 (the C library computes the changes of a rule string's years
// before 1971 as those of 1970), and the local reading of each instant, which must give the
// instant back, or an earlier one with the same reading where the clock repeats it.
// Usage: local_zone_check [EXPECTED_NAME]
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "chart/platform/time.hpp"

int main(int argc, char** argv) {
  using chart::platform::Time;
  using chart::platform::Zone;
  const Zone local = Zone::Local();
  ::tzset();
  int faults = 0;
  auto fault = [&](const std::string& what) {
    if (++faults <= 5) std::fprintf(stderr, "%s\n", what.c_str());
  };
  if (argc > 1 && local.Name() != argv[1]) {
    fault("the local zone is named \"" + local.Name() + "\", expected \"" + argv[1] + "\"");
  }
  auto fields = [](std::int64_t t) {
    const std::time_t tt = t;
    std::tm tm{};
    ::localtime_r(&tt, &tm);
    return tm;
  };
  long readings = 0;
  for (std::int64_t t = 31536000; t < 7289654400; t += 37 * 86400 + 3600, ++readings) {
    const std::tm want = fields(t);
    const Time got = Time::FromUnix(t, 0, local);
    if (got.UtcOffsetSeconds() != want.tm_gmtoff || got.Format("%Z") != want.tm_zone) {
      fault("at " + std::to_string(t) + ": " + got.Format("%F %T %Z %z") + ", the C library " +
            std::to_string(want.tm_gmtoff) + " " + want.tm_zone);
    }
    const std::int64_t back = Time::FromCivil(want.tm_year + 1900, want.tm_mon + 1, want.tm_mday,
                                              want.tm_hour, want.tm_min, want.tm_sec, 0, local)
                                  .UnixSeconds();
    const std::tm again = fields(back);
    if (back != t && !(back < t && again.tm_mday == want.tm_mday && again.tm_hour == want.tm_hour &&
                       again.tm_min == want.tm_min)) {
      fault("the local reading of " + std::to_string(t) + " gives " + std::to_string(back));
    }
  }
  std::printf("%s: %d faults in %ld readings\n", local.Name().c_str(), faults, readings);
  return faults == 0 ? 0 : 1;
}
