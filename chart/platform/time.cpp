#include "chart/platform/time.hpp"

#include <date/date.h>
#include <date/tz.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>

namespace chart::platform {
namespace {

using std::chrono::seconds;
using Seconds = date::sys_time<seconds>;

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// Civil years are kept within what the date library formats and converts safely.
constexpr std::int64_t kMaxYear = 30000;
// The local seconds (since 1970, offset applied) of the first and last second of that range.
constexpr std::int64_t kMinCivilSeconds =
    std::int64_t{date::sys_days(date::year(-kMaxYear) / 1 / 1).time_since_epoch().count()} * 86400;
constexpr std::int64_t kMaxCivilSeconds =
    std::int64_t{date::sys_days(date::year(kMaxYear) / 12 / 31).time_since_epoch().count()} *
        86400 +
    86399;

// Floor division and modulo for the normalisation of civil fields.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  std::int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

// a + b, saturating.
std::int64_t AddSat(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) {
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return r;
}

std::int64_t MulSat(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) {
    return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                : std::numeric_limits<std::int64_t>::max();
  }
  return r;
}

std::int64_t OffsetAt(const date::time_zone* tz, std::int64_t unix_seconds) {
  if (tz == nullptr) return 0;
  date::sys_info info = tz->get_info(Seconds(seconds(unix_seconds)));
  return info.offset.count();
}

// The zone name TZ asks for, as libc reads it; nullopt when TZ is unset.
std::optional<std::string> ZoneNameFromEnvironment() {
  const char* env = std::getenv("TZ");
  if (env == nullptr) return std::nullopt;
  std::string name = env;
  if (!name.empty() && name[0] == ':') name.erase(0, 1);
  for (std::string_view dir :
       {"/usr/share/zoneinfo/", "/usr/lib/zoneinfo/", "/usr/share/lib/zoneinfo/"}) {
    if (name.starts_with(dir)) {
      name.erase(0, dir.size());
      break;
    }
  }
  return name;
}

}  // namespace

Zone Zone::Local() {
  static const Zone local = [] {
    try {
      if (auto name = ZoneNameFromEnvironment()) {
        if (name->empty() || *name == "UTC") return Zone();
        return Zone(date::locate_zone(*name));
      }
      return Zone(date::current_zone());
    } catch (const std::exception&) {
      return Zone();
    }
  }();
  return local;
}

std::expected<Zone, Error> Zone::Load(std::string_view name) {
  if (name == "UTC" || name.empty()) return Zone();
  try {
    return Zone(date::locate_zone(name));
  } catch (const std::exception& e) {
    return std::unexpected(Error("unknown time zone " + std::string(name) + ": " + e.what()));
  }
}

std::string Zone::Name() const { return tz_ == nullptr ? "UTC" : std::string(tz_->name()); }

Time Time::FromUnix(std::int64_t sec, std::int64_t nsec, Zone zone) {
  Time t;
  t.sec_ = AddSat(sec, FloorDiv(nsec, kNanosPerSecond));
  t.nsec_ = static_cast<std::int32_t>(FloorMod(nsec, kNanosPerSecond));
  t.zone_ = zone;
  return t;
}

Time Time::FromUnixNanos(std::int64_t ns) { return FromUnix(0, ns, Zone::Local()); }

Time Time::Now() {
  auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  return FromUnixNanos(now.time_since_epoch().count());
}

Time Time::FromCivil(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                     std::int64_t minute, std::int64_t second, std::int64_t nanosecond, Zone zone) {
  // Fold each field into the next larger one.
  std::int64_t m0 = month - 1;
  year = AddSat(year, FloorDiv(m0, 12));
  month = FloorMod(m0, 12) + 1;
  second = AddSat(second, FloorDiv(nanosecond, kNanosPerSecond));
  nanosecond = FloorMod(nanosecond, kNanosPerSecond);
  minute = AddSat(minute, FloorDiv(second, 60));
  second = FloorMod(second, 60);
  hour = AddSat(hour, FloorDiv(minute, 60));
  minute = FloorMod(minute, 60);
  day = AddSat(day, FloorDiv(hour, 24));
  hour = FloorMod(hour, 24);
  if (year > kMaxYear) year = kMaxYear;
  if (year < -kMaxYear) year = -kMaxYear;
  // Days are bounded so that the seconds below stay far inside 64 bits.
  constexpr std::int64_t kMaxDays = 366 * 2 * kMaxYear;
  if (day > kMaxDays) day = kMaxDays;
  if (day < -kMaxDays) day = -kMaxDays;

  date::sys_days first =
      date::year(static_cast<int>(year)) / date::month(static_cast<unsigned>(month)) / date::day(1);
  std::int64_t local =
      (first.time_since_epoch().count() + day - 1) * 86400 + hour * 3600 + minute * 60 + second;
  // A local reading skipped by a clock change uses the offset in force before it; one repeated
  // by a change takes the earlier instant. Both are the first period the zone reports.
  std::int64_t unix = local;
  if (const date::time_zone* tz = zone.tz()) {
    date::local_info info = tz->get_info(date::local_seconds(seconds(local)));
    unix = local - info.first.offset.count();
  }
  return FromUnix(unix, nanosecond, zone);
}

std::optional<std::int64_t> Time::UnixNanos() const {
  // Borrow a second for negative times so the product stays in range down to INT64_MIN.
  std::int64_t sec = sec_, nsec = nsec_;
  if (sec < 0 && nsec > 0) {
    sec += 1;
    nsec -= kNanosPerSecond;
  }
  std::int64_t ns;
  if (__builtin_mul_overflow(sec, kNanosPerSecond, &ns)) return std::nullopt;
  if (__builtin_add_overflow(ns, nsec, &ns)) return std::nullopt;
  return ns;
}

double Time::unixNanosAsDoubleBeyond() const {
  if (auto ns = UnixNanos()) return static_cast<double>(*ns);
  return static_cast<double>(sec_) * 1e9 + static_cast<double>(nsec_);
}

std::int64_t Time::UtcOffsetSeconds() const { return OffsetAt(zone_.tz(), sec_); }

Civil Time::ToCivil() const {
  // Instants beyond the civil range read as its first or last second, so that the date
  // library's day and year types never overflow.
  std::int64_t local =
      std::clamp(AddSat(sec_, UtcOffsetSeconds()), kMinCivilSeconds, kMaxCivilSeconds);
  std::int64_t days = FloorDiv(local, 86400);
  std::int64_t rem = FloorMod(local, 86400);
  date::sys_days sd{date::days(days)};
  date::year_month_day ymd(sd);
  date::year_month_day jan1 = ymd.year() / date::January / 1;
  Civil c;
  c.Year = static_cast<int>(ymd.year());
  c.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.Hour = static_cast<int>(rem / 3600);
  c.Minute = static_cast<int>(rem % 3600 / 60);
  c.Second = static_cast<int>(rem % 60);
  c.Nanosecond = nsec_;
  c.Weekday = static_cast<Weekday>(date::weekday(sd).c_encoding());
  c.YearDay = static_cast<int>((sd - date::sys_days(jan1)).count()) + 1;
  return c;
}

Time Time::Add(std::chrono::nanoseconds d) const {
  std::int64_t n = d.count();
  std::int64_t sec = AddSat(sec_, n / kNanosPerSecond);
  std::int64_t nsec = std::int64_t{nsec_} + n % kNanosPerSecond;
  return FromUnix(sec, nsec, zone_);
}

Time Time::AddDate(std::int64_t years, std::int64_t months, std::int64_t days) const {
  Civil c = ToCivil();
  return FromCivil(AddSat(c.Year, years), AddSat(c.Month, months), AddSat(c.Day, days), c.Hour,
                   c.Minute, c.Second, c.Nanosecond, zone_);
}

std::chrono::nanoseconds Time::Sub(const Time& u) const {
  std::int64_t dsec;
  if (__builtin_sub_overflow(sec_, u.sec_, &dsec)) dsec = sec_ > u.sec_ ? INT64_MAX : INT64_MIN;
  std::int64_t ns = AddSat(MulSat(dsec, kNanosPerSecond), std::int64_t{nsec_} - u.nsec_);
  return std::chrono::nanoseconds(ns);
}

std::string Time::Format(std::string_view layout) const {
  // Keep the instant inside the civil range, read as ToCivil reads it.
  std::int64_t offset = UtcOffsetSeconds();
  std::int64_t sec = std::clamp(AddSat(sec_, offset), kMinCivilSeconds, kMaxCivilSeconds) - offset;
  // Whole seconds: "%S" then prints two digits, as layouts expect.
  auto tp = Seconds(seconds(sec));
  std::string fmt(layout);
  try {
    if (const date::time_zone* tz = zone_.tz()) {
      return date::format(fmt, date::make_zoned(tz, tp));
    }
    return date::format(fmt, tp);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace chart::platform
