// Points in time with nanosecond precision and a time zone. Zones are read from the system's
// compiled zone files; the date library does the calendar arithmetic and the formatting. The zero
// value is the instant 0001-01-01 00:00:00 UTC, which lies outside the range of 64-bit nanoseconds
// since 1970; it means "unset" wherever a time is optional.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "chart/export.hpp"
#include "chart/platform/error.hpp"

namespace chart::platform {

// A zone's rules, read from its zone file; defined where they are used.
struct ZoneData;

// A time zone read from a compiled zone file (the rule string at its end included, so that the
// clock changes after the file's last listed one are right), or UTC. Cheap to copy; zones live
// as long as the process. The zone directory is TZDIR where set and not empty, else
// /usr/share/zoneinfo.
class CHART_EXPORT Zone {
 public:
  // UTC.
  Zone() = default;

  static Zone UTC() { return Zone(); }
  // The process's local zone, with TZ read as the C library reads it: a leading ':' is dropped;
  // empty means UTC; a name is a zone file below the zone directory, an absolute path that file;
  // a value that gives no zone file is a POSIX rule string such as "CET-1CEST,M3.5.0,M10.5.0/3"
  // (malformed ones read as glibc reads them). Without TZ, /etc/localtime, else UTC. Resolved
  // once per process, with TZ and TZDIR as they are at the first call.
  static Zone Local();
  // The zone of a zone file: a name such as "America/New_York" below the zone directory (TZDIR
  // is read on each call). The name may come from outside the program: an absolute path or a
  // "." or ".." part is refused, so it never reaches another file. An error when the file is
  // missing, is no zone file or is damaged, or holds leap seconds (the right/ zones). Each file is
  // read once; loads of one file give the same zone, and a failed load is tried again on the
  // next call.
  static std::expected<Zone, Error> Load(std::string_view name);

  // The zone's name: as loaded; for the local zone, the path below the zone directory of a TZ or
  // /etc/localtime that names a file inside it, else the path or the rule string ("UTC" for
  // UTC).
  std::string Name() const;
  // The zone's rules; nullptr for UTC.
  const ZoneData* Data() const { return data_; }

  friend bool operator==(const Zone&, const Zone&) = default;

 private:
  explicit Zone(const ZoneData* data) : data_(data) {}
  const ZoneData* data_ = nullptr;  // nullptr: UTC; one object per zone name, never destroyed
};

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Civil fields of a time in its zone.
struct Civil {
  std::int64_t Year = 1;
  int Month = 1;  // 1-12
  int Day = 1;    // 1-31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Nanosecond = 0;
  chart::platform::Weekday Weekday = Weekday::Monday;
  int YearDay = 1;  // 1-366
};

class CHART_EXPORT Time {
 public:
  // The zero instant, 0001-01-01 00:00:00 UTC.
  Time() = default;

  // sec seconds and nsec nanoseconds after the Unix epoch (nsec may be any value; it is folded
  // into seconds), in `zone`.
  static Time FromUnix(std::int64_t sec, std::int64_t nsec, Zone zone);
  // ns nanoseconds after the Unix epoch, in the local zone.
  static Time FromUnixNanos(std::int64_t ns);
  // The civil time in `zone`; fields outside their usual ranges are normalised (month 13 is
  // January of the next year, day 0 the last day of the previous month, and so on). A civil time
  // skipped by a clock change is read with the offset in force before the change; one repeated by
  // a change takes the earlier instant.
  static Time FromCivil(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                        std::int64_t minute, std::int64_t second, std::int64_t nanosecond,
                        Zone zone);
  // The current time in the local zone.
  static Time Now();

  bool IsZero() const { return sec_ == kZeroSeconds && nsec_ == 0; }

  std::int64_t UnixSeconds() const { return sec_; }
  // Nanoseconds within the second, 0 to 999,999,999.
  std::int32_t Nanosecond() const { return nsec_; }
  // Nanoseconds since the Unix epoch; no value when the count does not fit 64 bits.
  std::optional<std::int64_t> UnixNanos() const;
  // Nanoseconds since the Unix epoch as the nearest double (defined for every time). Inline for
  // the times of about 290 years either side of 1970, whose count fits 64 bits: a chart converts
  // every point of a time series, twice.
  double UnixNanosAsDouble() const {
    if (sec_ > -kSafeSeconds && sec_ < kSafeSeconds) {
      return static_cast<double>(sec_ * 1'000'000'000 + nsec_);
    }
    return unixNanosAsDoubleBeyond();
  }

  Zone GetZone() const { return zone_; }
  // The same instant in another zone.
  Time In(Zone zone) const {
    Time t = *this;
    t.zone_ = zone;
    return t;
  }

  // Civil fields in the time's zone. Instants beyond the years -30000 to 30000 read as the first
  // or last second of that range.
  Civil ToCivil() const;
  // The zone's offset from UTC at this instant, in seconds.
  std::int64_t UtcOffsetSeconds() const;

  // The instant d later (earlier when negative); saturates at the ends of the representable range.
  Time Add(std::chrono::nanoseconds d) const;
  // Calendar arithmetic in the time's zone, with normalisation as FromCivil.
  Time AddDate(std::int64_t years, std::int64_t months, std::int64_t days) const;
  // The duration from u to this time, saturating at the limits of 64-bit nanoseconds.
  std::chrono::nanoseconds Sub(const Time& u) const;

  bool Before(const Time& u) const { return sec_ < u.sec_ || (sec_ == u.sec_ && nsec_ < u.nsec_); }
  bool After(const Time& u) const { return u.Before(*this); }
  // Same instant, whatever the zones.
  bool Equal(const Time& u) const { return sec_ == u.sec_ && nsec_ == u.nsec_; }

  // Formats in the time's zone with a strftime-style layout of the date library ("%Y-%m-%d").
  // Instants beyond the civil range print as ToCivil reads them.
  std::string Format(std::string_view layout) const;

  // Same instant and same zone.
  friend bool operator==(const Time&, const Time&) = default;

 private:
  static constexpr std::int64_t kZeroSeconds = -62135596800;  // 0001-01-01T00:00:00Z
  // Seconds whose nanoseconds (plus under a second) surely fit 64 bits: 2^63 / 1e9 less one.
  static constexpr std::int64_t kSafeSeconds = 9'223'372'035;
  double unixNanosAsDoubleBeyond() const;
  std::int64_t sec_ = kZeroSeconds;
  std::int32_t nsec_ = 0;
  Zone zone_;
};

}  // namespace chart::platform
