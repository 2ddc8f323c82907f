#include "chart/platform/time.hpp"

#include <date/date.h>
#include <date/tz.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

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

// A zone's rules: read from its compiled zone file where the name plainly names one, else the
// date library's zone of that name. The date library lists the whole database (a stat of each of
// its hundreds of files) before it reads any zone, which costs a one-chart process more than its
// chart; reading the one file needed gives the same offsets and abbreviations.
struct ZoneData {
  struct Type {
    std::int64_t offset = 0;  // seconds east of UTC
    std::string abbrev;
  };
  std::string name;
  const date::time_zone* db = nullptr;  // the database's zone, when not read here
  std::vector<std::int64_t> at;         // transition instants, ascending
  std::vector<std::size_t> type_at;     // the type in force from each transition on
  std::vector<Type> types;
  std::size_t before = 0;  // the type in force before the first transition

  const Type& TypeAt(std::int64_t unix_seconds) const {
    const auto next = std::upper_bound(at.begin(), at.end(), unix_seconds);
    if (next == at.begin()) return types[before];
    return types[type_at[static_cast<std::size_t>(next - at.begin()) - 1]];
  }

  std::int64_t Offset(std::int64_t unix_seconds) const {
    if (db != nullptr) return db->get_info(Seconds(seconds(unix_seconds))).offset.count();
    return TypeAt(unix_seconds).offset;
  }

  // The offset of the first period that holds the local reading: of the period before a clock
  // change that skips it, of the earlier of the two periods that repeat it.
  std::int64_t FirstLocalOffset(std::int64_t local) const {
    if (db != nullptr) {
      return db->get_info(date::local_seconds(seconds(local))).first.offset.count();
    }
    // Period i runs from at[i - 1] (period 0 from the beginning) to at[i] (the last to the end);
    // in local time each is shifted by its offset. The first period whose local end lies after
    // the reading holds it, unless the reading falls before its local start, in a gap the change
    // into it skipped: then the period before counts.
    auto typeOf = [&](std::size_t i) -> const Type& {
      return i == 0 ? types[before] : types[type_at[i - 1]];
    };
    const std::size_t periods = at.size() + 1;
    for (std::size_t i = 0; i < periods; ++i) {
      const std::int64_t offset = typeOf(i).offset;
      if (i + 1 < periods && !(local < at[i] + offset)) continue;
      if (i > 0 && local < at[i - 1] + offset) return typeOf(i - 1).offset;
      return offset;
    }
    return typeOf(periods - 1).offset;
  }

  std::string Format(const std::string& layout, std::int64_t unix_seconds) const {
    if (db != nullptr)
      return date::format(layout, date::make_zoned(db, Seconds(seconds(unix_seconds))));
    const Type& type = TypeAt(unix_seconds);
    const seconds offset(type.offset);
    // As the date library formats a zoned time.
    std::ostringstream os;
    os.exceptions(std::ios::failbit | std::ios::badbit);
    date::to_stream(os, layout.c_str(), date::local_seconds(seconds(unix_seconds) + offset),
                    &type.abbrev, &offset);
    return os.str();
  }
};

namespace {

constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo/";

// A name the database holds as the zone file of that name: a relative path without empty, "."
// or ".." parts, outside the posix/ and right/ trees and not "Factory" or "posixrules", which the
// database leaves out.
bool IsPlainZoneName(std::string_view name) {
  if (name.empty() || name == "Factory" || name == "posixrules" || name.starts_with("posix/") ||
      name.starts_with("right/")) {
    return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != part.npos) return false;
    if (slash == name.npos) return true;
    start = slash + 1;
  }
}

std::int64_t BigEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

// Reads a compiled zone file (version 2 or later, 64-bit data, no leap seconds) into data; false
// for anything else, which is left to the date library.
bool ReadZoneFile(const std::string& path, ZoneData& data) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20)) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const unsigned char*>(file.data());
  const std::size_t size = file.size();
  auto counts = [&](std::size_t at, std::int64_t(&c)[6]) {
    if (at + 44 > size || file.compare(at, 4, "TZif") != 0) return false;
    for (int i = 0; i < 6; ++i) c[i] = BigEndian(b + at + 20 + 4 * i, 4);
    return std::all_of(std::begin(c), std::end(c), [](std::int64_t v) { return v >= 0; });
  };
  std::int64_t c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
  if (!counts(0, c) || b[4] < '2') return false;
  const std::int64_t v1 = c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0];
  const std::size_t second = 44 + static_cast<std::size_t>(v1);
  if (!counts(second, c) || c[2] != 0 || c[4] == 0) return false;
  const auto timecnt = static_cast<std::size_t>(c[3]);
  const auto typecnt = static_cast<std::size_t>(c[4]);
  const auto charcnt = static_cast<std::size_t>(c[5]);
  std::size_t p = second + 44;
  if (p + timecnt * 9 + typecnt * 6 + charcnt > size) return false;
  for (std::size_t i = 0; i < timecnt; ++i) data.at.push_back(BigEndian(b + p + 8 * i, 8));
  p += timecnt * 8;
  for (std::size_t i = 0; i < timecnt; ++i) {
    if (b[p + i] >= typecnt) return false;
    data.type_at.push_back(b[p + i]);
  }
  p += timecnt;
  const char* chars = file.data() + p + typecnt * 6;
  for (std::size_t i = 0; i < typecnt; ++i) {
    const unsigned char* t = b + p + 6 * i;
    const std::size_t abbrind = t[5];
    if (abbrind >= charcnt) return false;
    const std::string_view rest(chars + abbrind, charcnt - abbrind);
    data.types.push_back({BigEndian(t, 4), std::string(rest.substr(0, rest.find('\0')))});
  }
  if (!std::is_sorted(data.at.begin(), data.at.end())) return false;
  data.before = 0;
  return true;
}

// One ZoneData per name, for the life of the process (never destroyed, so that statics may use
// zones while the process ends).
std::mutex& ZonesLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}
std::map<std::string, const ZoneData*, std::less<>>& Zones() {
  static auto& zones = *new std::map<std::string, const ZoneData*, std::less<>>;
  return zones;
}

// The zone of that name read from its file, or null when the name or the file is not one this
// reads (the caller then asks the database).
const ZoneData* FileZone(std::string_view name) {
  std::lock_guard<std::mutex> guard(ZonesLock());
  if (auto found = Zones().find(name); found != Zones().end()) return found->second;
  if (!IsPlainZoneName(name)) return nullptr;
  auto data = std::make_unique<ZoneData>();
  data->name = std::string(name);
  if (!ReadZoneFile(std::string(kZoneDirectory).append(name), *data)) return nullptr;
  const ZoneData* kept = data.release();
  Zones().emplace(std::string(name), kept);
  return kept;
}

// The database's zone as a ZoneData: the file's when its name reads as one, so that each name
// has one zone however it was found.
const ZoneData* DatabaseZone(const date::time_zone* tz) {
  if (const ZoneData* file = FileZone(tz->name())) return file;
  std::lock_guard<std::mutex> guard(ZonesLock());
  const ZoneData*& zone = Zones()[std::string(tz->name())];
  if (zone == nullptr) {
    auto* data = new ZoneData;
    data->name = std::string(tz->name());
    data->db = tz;
    zone = data;
  }
  return zone;
}

// The zone of that name; throws as date::locate_zone does for a name the database lacks.
const ZoneData* LocateZone(std::string_view name) {
  if (const ZoneData* file = FileZone(name)) return file;
  return DatabaseZone(date::locate_zone(name));
}

// The zone /etc/localtime names: read alone when it links straight to a zone file (not to a
// further link), else as the date library finds it.
const ZoneData* CurrentZone() {
  char target[4096];
  const ssize_t size = ::readlink("/etc/localtime", target, sizeof target);
  if (size > 0 && static_cast<std::size_t>(size) < sizeof target) {
    const std::string_view path(target, static_cast<std::size_t>(size));
    struct stat st {};
    if (path.starts_with(kZoneDirectory) && ::lstat(std::string(path).c_str(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
      if (const ZoneData* file = FileZone(path.substr(kZoneDirectory.size()))) return file;
    }
  }
  return DatabaseZone(date::current_zone());
}

std::int64_t OffsetAt(const ZoneData* zone, std::int64_t unix_seconds) {
  return zone == nullptr ? 0 : zone->Offset(unix_seconds);
}

}  // namespace

Zone Zone::Local() {
  static const Zone local = [] {
    try {
      if (auto name = ZoneNameFromEnvironment()) {
        if (name->empty() || *name == "UTC") return Zone();
        return Zone(LocateZone(*name));
      }
      return Zone(CurrentZone());
    } catch (const std::exception&) {
      return Zone();
    }
  }();
  return local;
}

std::expected<Zone, Error> Zone::Load(std::string_view name) {
  if (name == "UTC" || name.empty()) return Zone();
  try {
    return Zone(LocateZone(name));
  } catch (const std::exception& e) {
    return std::unexpected(Error("unknown time zone " + std::string(name) + ": " + e.what()));
  }
}

std::string Zone::Name() const { return data_ == nullptr ? "UTC" : data_->name; }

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
  if (const ZoneData* data = zone.Data()) unix = local - data->FirstLocalOffset(local);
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

std::int64_t Time::UtcOffsetSeconds() const { return OffsetAt(zone_.Data(), sec_); }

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
    if (const ZoneData* data = zone_.Data()) return data->Format(fmt, sec);
    return date::format(fmt, tp);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace chart::platform
