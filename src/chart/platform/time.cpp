#include "chart/platform/time.hpp"

#include <date/date.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "chart/platform/floor_div.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/zone_file.hpp"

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

std::int64_t MulSat(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) {
    return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                : std::numeric_limits<std::int64_t>::max();
  }
  return r;
}

constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo";

// The zone directory: TZDIR where set and not empty, as the C library reads it; read on each load.
std::string ZoneDirectory() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string(kZoneDirectory);
}

// The name a zone file goes by: its path below the zone directory, else the path itself.
std::string NameOf(const std::string& path, std::string_view dir) {
  if (path.size() > dir.size() + 1 && path.starts_with(dir) && path[dir.size()] == '/') {
    return path.substr(dir.size() + 1);
  }
  return path;
}

// Zone files are a few kilobytes; anything much larger is no zone file.
constexpr std::size_t kMaxZoneFileSize = 1 << 20;

// The bytes of a regular file. Opened without blocking, so that a FIFO or a device is refused
// rather than waited on.
std::expected<std::vector<std::uint8_t>, Error> ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::unexpected(Error("no zone file " + path));
    return std::unexpected(Error("cannot open " + path + ": " + std::strerror(error)));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::unexpected(Error(path + " is not a regular file"));
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxZoneFileSize) {
    return std::unexpected(Error(path + " is too large for a zone file"));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(Error("cannot read " + path + ": " + std::strerror(errno)));
    if (n == 0) break;  // the file shrank while read
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// One ZoneData per zone file path, for the life of the process (never destroyed, so that statics
// may use zones while the process ends). A failed load is not kept: the next one tries again.
std::mutex& ZonesLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}
std::map<std::string, const ZoneData*, std::less<>>& Zones() {
  static auto& zones = *new std::map<std::string, const ZoneData*, std::less<>>;
  return zones;
}

// The zone of the file at `path`, read on first use.
std::expected<const ZoneData*, Error> LoadZoneFile(const std::string& path, std::string name) {
  std::lock_guard<std::mutex> guard(ZonesLock());
  if (auto found = Zones().find(path); found != Zones().end()) return found->second;
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto rules = ZoneRules::FromFile(*bytes);
  if (!rules) return std::unexpected(Error(path + ": " + rules.error().message()));
  const ZoneData* kept = new ZoneData{std::move(name), std::move(*rules)};
  Zones().emplace(path, kept);
  return kept;
}

// The zone of a name: a path below the zone directory, or an absolute path.
std::expected<const ZoneData*, Error> LoadNamedZone(std::string_view name) {
  const std::string dir = ZoneDirectory();
  std::string path = name.starts_with('/') ? std::string(name) : dir + "/" + std::string(name);
  std::string shown = NameOf(path, dir);
  return LoadZoneFile(path, std::move(shown));
}

// The zone /etc/localtime holds. Named after the zone file it links to, so that it is the zone
// Zone::Load gives for that name; else "/etc/localtime".
const ZoneData* LocaltimeZone() {
  constexpr std::string_view kLocaltime = "/etc/localtime";
  char target[4096];
  const ssize_t size = ::readlink(kLocaltime.data(), target, sizeof target);
  if (size > 0 && static_cast<std::size_t>(size) < sizeof target) {
    std::string path(target, static_cast<std::size_t>(size));
    if (!path.starts_with('/')) path = "/etc/" + path;
    std::string name = NameOf(path, kZoneDirectory);
    if (name != path) {
      if (auto zone = LoadZoneFile(path, std::move(name))) return *zone;
    }
  }
  auto zone = LoadZoneFile(std::string(kLocaltime), std::string(kLocaltime));
  return zone ? *zone : nullptr;
}

std::int64_t OffsetAt(const ZoneData* zone, std::int64_t unix_seconds) {
  return zone == nullptr ? 0 : zone->rules.Offset(unix_seconds);
}

}  // namespace

Zone Zone::Local() {
  static const Zone local = [] {
    const char* env = std::getenv("TZ");
    if (env == nullptr) return Zone(LocaltimeZone());
    std::string_view tz = env;
    if (tz.starts_with(':')) tz.remove_prefix(1);
    if (tz.empty() || tz == "UTC") return Zone();
    if (auto zone = LoadNamedZone(tz)) return Zone(*zone);
    // As the C library: a TZ that gives no zone file is a rule string.
    return Zone(new ZoneData{std::string(tz), ZoneRules::FromRule(ReadTzVariable(tz))});
  }();
  return local;
}

namespace {

// Whether a name stays below the zone directory: a relative path none of whose parts is "." or
// "..". Zone names often come from outside a program (a user's choice of zone), and such a name
// must not reach any other file; the C library holds TZ to the same rule in a privileged program.
bool StaysInZoneDirectory(std::string_view name) {
  if (name.starts_with('/')) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash - start);
    if (part == "." || part == "..") return false;
    if (slash == name.npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::expected<Zone, Error> Zone::Load(std::string_view name) {
  if (name == "UTC" || name.empty()) return Zone();
  const std::string shown(name);
  if (name.find('\0') != name.npos) return std::unexpected(Error("time zone name holds a NUL"));
  if (!StaysInZoneDirectory(name)) {
    return std::unexpected(
        Error("unknown time zone " + shown + ": not a name below the zone directory"));
  }
  auto zone = LoadNamedZone(name);
  if (!zone)
    return std::unexpected(Error("unknown time zone " + shown + ": " + zone.error().message()));
  return Zone(*zone);
}

std::string Zone::Name() const { return data_ == nullptr ? "UTC" : data_->name; }

Time Time::FromUnix(std::int64_t sec, std::int64_t nsec, Zone zone) {
  Time t;
  t.sec_ = SatAdd(sec, FloorDiv(nsec, kNanosPerSecond));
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
  year = SatAdd(year, FloorDiv(m0, 12));
  month = FloorMod(m0, 12) + 1;
  second = SatAdd(second, FloorDiv(nanosecond, kNanosPerSecond));
  nanosecond = FloorMod(nanosecond, kNanosPerSecond);
  minute = SatAdd(minute, FloorDiv(second, 60));
  second = FloorMod(second, 60);
  hour = SatAdd(hour, FloorDiv(minute, 60));
  minute = FloorMod(minute, 60);
  day = SatAdd(day, FloorDiv(hour, 24));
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
  if (const ZoneData* data = zone.Data()) unix = local - data->rules.FirstLocalOffset(local);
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
      std::clamp(SatAdd(sec_, UtcOffsetSeconds()), kMinCivilSeconds, kMaxCivilSeconds);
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
  std::int64_t sec = SatAdd(sec_, n / kNanosPerSecond);
  std::int64_t nsec = std::int64_t{nsec_} + n % kNanosPerSecond;
  return FromUnix(sec, nsec, zone_);
}

Time Time::AddDate(std::int64_t years, std::int64_t months, std::int64_t days) const {
  Civil c = ToCivil();
  return FromCivil(SatAdd(c.Year, years), SatAdd(c.Month, months), SatAdd(c.Day, days), c.Hour,
                   c.Minute, c.Second, c.Nanosecond, zone_);
}

std::chrono::nanoseconds Time::Sub(const Time& u) const {
  std::int64_t dsec;
  if (__builtin_sub_overflow(sec_, u.sec_, &dsec)) dsec = sec_ > u.sec_ ? INT64_MAX : INT64_MIN;
  std::int64_t ns = SatAdd(MulSat(dsec, kNanosPerSecond), std::int64_t{nsec_} - u.nsec_);
  return std::chrono::nanoseconds(ns);
}

std::string Time::Format(std::string_view layout) const {
  // The zone's type at this instant; the reading is kept inside the civil range, as ToCivil
  // keeps it. Whole seconds: "%S" then prints two digits, as layouts expect.
  const ZoneData* data = zone_.Data();
  const LocalType* type = data != nullptr ? &data->rules.TypeAt(sec_) : nullptr;
  const std::int64_t offset = type != nullptr ? type->offset : 0;
  const std::int64_t local = std::clamp(SatAdd(sec_, offset), kMinCivilSeconds, kMaxCivilSeconds);
  std::string fmt(layout);
  try {
    if (type == nullptr) return date::format(fmt, Seconds(seconds(local)));
    // As the date library formats a zoned time.
    const seconds offset_seconds(offset);
    std::ostringstream os;
    os.exceptions(std::ios::failbit | std::ios::badbit);
    date::to_stream(os, fmt.c_str(), date::local_seconds(seconds(local)), &type->abbrev,
                    &offset_seconds);
    return os.str();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace chart::platform
