// The zone reader against the C library, which applies the rule string at a zone file's end and
// reads the TZ variable: every zone file of the system, slim zone files made here with zic, rule
// strings, and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/platform/time.hpp"
#include "chart/platform/zone_file.hpp"

namespace chart::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo";
constexpr std::int64_t k1901 = -2177452800;  // 1901-01-01T00:00:00Z
constexpr std::int64_t k1971 = 31536000;     // 1971-01-01T00:00:00Z
constexpr std::int64_t k2201 = 7289654400;   // 2201-01-01T00:00:00Z
constexpr std::int64_t kStep = 37 * 86400 + 3600;

// The C library's reading of a TZ value, set for the object's life (the old value is restored).
class LibcZone {
 public:
  explicit LibcZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  ~LibcZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  LibcZone(const LibcZone&) = delete;
  LibcZone& operator=(const LibcZone&) = delete;

  LocalType At(std::int64_t unix_seconds) const {
    const std::time_t t = unix_seconds;
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return LocalType{tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_zone != nullptr ? tm.tm_zone : ""};
  }

 private:
  std::optional<std::string> old_;
};

struct Differences {
  std::int64_t instants = 0;  // instants whose offset or abbreviation differ
  std::int64_t locals = 0;    // local readings near clock changes whose offset differs
  std::int64_t local_checks = 0;
};

// Compares `rules` with the C library's reading of `tz` at instants every 37 days and an hour
// from `from` to `to`, and the local readings around each clock change found between two of them
// (just before the gap or repeat, inside it, just after it). The C library is the oracle in both
// directions: a local reading is held by the periods whose offset the C library gives at the
// reading less that offset; the earliest counts, and in a gap the offset before the change.
Differences CompareWithLibc(const ZoneRules& rules, const std::string& tz, std::int64_t from,
                            std::int64_t to, const std::string& label) {
  Differences d;
  LibcZone libc(tz);
  auto report = [&](std::int64_t count, const std::string& what) {
    if (count <= 3) ADD_FAILURE() << label << ": " << what;
  };
  std::optional<std::int64_t> previous;
  for (std::int64_t t = from; t <= to; t += kStep) {
    const LocalType want = libc.At(t);
    const LocalType& got = rules.TypeAt(t);
    if (got.offset != want.offset || got.abbrev != want.abbrev) {
      report(++d.instants, "at " + std::to_string(t) + " reads " + std::to_string(got.offset) +
                               " " + got.abbrev + ", the C library " + std::to_string(want.offset) +
                               " " + want.abbrev);
    } else if (previous && rules.Offset(*previous) != got.offset &&
               rules.Offset(*previous) == libc.At(*previous).offset) {
      // A change between the two: its instant by this reader, confirmed by the C library.
      std::int64_t lo = *previous, hi = t;
      const std::int64_t o1 = rules.Offset(lo);
      while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (rules.Offset(mid) == o1 ? lo : hi) = mid;
      }
      const std::int64_t c = hi, o2 = rules.Offset(c);
      if (libc.At(c - 1).offset != o1 || libc.At(c).offset != o2) {
        report(++d.instants, "the change at " + std::to_string(c) + " differs");
      } else {
        for (std::int64_t local :
             {c + std::min(o1, o2) - 1, c + (o1 + o2) / 2, c + std::max(o1, o2)}) {
          // In a gap: the offset before the change that skipped it.
          std::int64_t expected = libc.At(local - std::max(o1, o2)).offset;
          bool held = false;
          for (std::int64_t o : {o1, o2}) {
            if (libc.At(local - o).offset == o && (!held || o > expected)) {
              expected = o;
              held = true;
            }
          }
          ++d.local_checks;
          const std::int64_t offset = rules.FirstLocalOffset(local);
          if (offset != expected) {
            report(++d.locals, "local reading " + std::to_string(local) + " takes offset " +
                                   std::to_string(offset) + ", expected " +
                                   std::to_string(expected));
          }
        }
      }
    }
    previous = t;
  }
  return d;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsZoneFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

// Every zone file of the system (right/, whose zones count leap seconds, left out; posix/ repeats
// the others) from 1901 to 2200: before the change, every instant after 2037 in a zone with
// daylight saving read one offset for ever.
TEST(Zone, EveryZoneFileAgreesWithTheCLibrary) {
  Zone::Local();  // resolved before TZ changes below
  std::vector<std::string> names;
  for (auto it = fs::recursive_directory_iterator(kZoneDirectory);
       it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), kZoneDirectory).string();
    if (it->is_directory()) {
      if (name == "right" || name == "posix") it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsZoneFile(it->path())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  ASSERT_GT(names.size(), 400u);
  Differences total;
  for (const std::string& name : names) {
    auto zone = Zone::Load(name);
    ASSERT_TRUE(zone) << zone.error().message();
    EXPECT_EQ(zone->Name(), name);
    ASSERT_NE(zone->Data(), nullptr) << name;
    const Differences d = CompareWithLibc(
        zone->Data()->rules, ":" + std::string(kZoneDirectory) + "/" + name, k1901, k2201, name);
    total.instants += d.instants;
    total.locals += d.locals;
    total.local_checks += d.local_checks;
  }
  EXPECT_EQ(total.instants, 0);
  EXPECT_EQ(total.locals, 0);
  EXPECT_GT(total.local_checks, 100000);
  // The public path agrees: New York's summer of 2040 is daylight time.
  const Zone ny = *Zone::Load("America/New_York");
  const Time july2040 = Time::FromUnix(2225361600, 0, ny);  // 2040-07-08T12:00:00Z
  EXPECT_EQ(july2040.UtcOffsetSeconds(), -4 * 3600);
  EXPECT_EQ(july2040.Format("%F %T %Z %z"), "2040-07-08 08:00:00 EDT -0400");
  EXPECT_TRUE(Time::FromCivil(2040, 7, 8, 8, 0, 0, 0, ny).Equal(july2040));
}

// A scratch directory, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "zone_test.XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  fs::path path_;
};

// TZDIR for the object's life.
class ZoneDirectoryVariable {
 public:
  explicit ZoneDirectoryVariable(const std::string& dir) {
    if (const char* old = std::getenv("TZDIR")) old_ = old;
    ::setenv("TZDIR", dir.c_str(), 1);
  }
  ~ZoneDirectoryVariable() {
    if (old_) {
      ::setenv("TZDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TZDIR");
    }
  }

 private:
  std::optional<std::string> old_;
};

// Zone files compiled slim list no clock change after the rule string takes over (here from 1996
// in the north and 2007 in the south), so the rule string gives every change of today's dates.
TEST(Zone, SlimZoneFilesReadThroughTzdir) {
  Zone::Local();
  ScratchDir dir;
  const std::string source = dir.Write("rules.txt",
                                       "Rule EU 1977 1980 - Apr Sun>=1 1:00u 1:00 S\n"
                                       "Rule EU 1977 1995 - Sep lastSun 1:00u 0 -\n"
                                       "Rule EU 1981 max - Mar lastSun 1:00u 1:00 S\n"
                                       "Rule EU 1996 max - Oct lastSun 1:00u 0 -\n"
                                       "Zone Test/North 0:50 - LMT 1920\n"
                                       "  1:00 - CET 1978\n"
                                       "  1:00 EU CE%sT\n"
                                       "Rule NZ 2006 max - Apr Sun>=1 2:00s 0 S\n"
                                       "Rule NZ 2007 max - Sep lastSun 2:00s 1:00 D\n"
                                       "Zone Test/South 11:30 - LMT 1950\n"
                                       "  12:00 - NZST 2007\n"
                                       "  12:00 NZ NZ%sT\n");
  const std::string zones = (dir.path() / "zones").string();
  const std::string command = "zic -b slim -d '" + zones + "' '" + source + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_FALSE(Zone::Load("Test/North"));  // not in the system's directory
  ZoneDirectoryVariable tzdir(zones);
  struct Case {
    const char* name;
    std::int64_t summer;  // an instant of summer 2026
    std::int64_t offset;
    const char* abbrev;
  };
  for (const Case& c : {Case{"Test/North", 1782907200, 7200, "CEST"},      // 2026-07-01T12:00Z
                        Case{"Test/South", 1767268800, 46800, "NZDT"}}) {  // 2026-01-01T12:00Z
    SCOPED_TRACE(c.name);
    auto zone = Zone::Load(c.name);
    ASSERT_TRUE(zone) << zone.error().message();
    EXPECT_EQ(zone->Name(), c.name);
    const Time summer = Time::FromUnix(c.summer, 0, *zone);
    EXPECT_EQ(summer.UtcOffsetSeconds(), c.offset);
    EXPECT_EQ(summer.Format("%Z"), c.abbrev);
    const Differences d =
        CompareWithLibc(zone->Data()->rules, ":" + zones + "/" + c.name, k1901, k2201, c.name);
    EXPECT_EQ(d.instants, 0);
    EXPECT_EQ(d.locals, 0);
    EXPECT_GT(d.local_checks, 300);
  }
}

// Rule strings read as the C library reads the TZ variable, valid and malformed. The C library
// computes rule-string changes of the years before 1971 as those of 1970, so the comparison
// starts in 1971.
TEST(Zone, RuleStringsAgreeWithTheCLibrary) {
  Zone::Local();
  struct Case {
    const char* tz;
    bool valid;  // as a zone file's footer must be
  };
  for (const Case& c : {
           Case{"CET-1CEST,M3.5.0,M10.5.0/3", true},
           Case{"<+0330>-3:30", true},
           Case{"EST5EDT,M3.2.0,M11.1.0", true},
           Case{"NZST-12NZDT,M9.5.0,M4.1.0/3", true},
           Case{"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", true},  // rule times of version 3
           Case{"IST-2IDT,M3.4.4/26,M10.5.0", true},
           Case{"AAA3BBB,J60/-1,J300/25", true},  // Julian days, Feb 29 never counted
           Case{"XXX-5:30YYY-6:30:15,59/0,299/1:30", true},
           // Malformed: no end date; glibc takes the US one.
           Case{"CET-1CEST,M3.5.0", false},
           // Malformed: the end's weekday is missing; glibc keeps the fields it read (November,
           // week 1) with weekday 0 and time 0:00.
           Case{"EST5EDT,M3.2.0,M11.1", false},
           // Malformed: an unterminated quoted name; glibc reads offset 0 with abbreviation "".
           Case{"<+0330", false},
           // Malformed: the daylight name is too short; glibc reads the dates as zero and ends
           // up on its empty daylight time, offset 0, for all but five hours of each year.
           Case{"EST5xx", false},
       }) {
    SCOPED_TRACE(c.tz);
    EXPECT_EQ(ParseTzRule(c.tz).has_value(), c.valid);
    const ZoneRules rules = ZoneRules::FromRule(ReadTzVariable(c.tz));
    const Differences d = CompareWithLibc(rules, c.tz, k1971, k2201, c.tz);
    EXPECT_EQ(d.instants, 0);
    EXPECT_EQ(d.locals, 0);
  }
  // Daylight time all year, as a zone file's footer writes it. (The C library, which computes
  // the changes of an instant's UTC year, reads standard time in the first five hours of each
  // UTC year here.)
  const ZoneRules all_year = ZoneRules::FromRule(*ParseTzRule("EST5EDT4,0/0,J365/25"));
  for (std::int64_t t : {1767225600 + 3600, 1767225600 + 5 * 3600, 1782907200, 1798761599}) {
    EXPECT_EQ(all_year.TypeAt(t).abbrev, "EDT") << t;  // 2026
  }
  EXPECT_EQ(all_year.FirstLocalOffset(1767225600), -4 * 3600);
  // Footers that are not rule strings as written.
  for (const char* text : {"EST", "EST5EDT,M3.2.0", "EST5EDT,M13.1.0,M11.1.0", "EST5 ", "<AB>5",
                           "EST5EDT,M3.2.0/168,M11.1.0", "EST25", "EST5EDT,J0,J365", "EST5:60"}) {
    EXPECT_FALSE(ParseTzRule(text)) << text;
  }
}

// A zone file as bytes: an empty version 1 block, then the 64-bit data and the footer.
struct Tzif {
  std::vector<std::int64_t> at;
  std::vector<std::uint8_t> type_at;
  struct Type {
    std::int32_t offset;
    std::uint8_t dst, abbrev;
  };
  std::vector<Type> types = {{0, 0, 0}};
  std::string chars = std::string("UTC\0", 4);
  std::string footer = "\nUTC0\n";
  std::uint32_t timecnt_override = 0;

  static void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
  }
  static std::string Header(char version, std::uint32_t timecnt, std::uint32_t typecnt,
                            std::uint32_t charcnt) {
    std::string h = "TZif";
    h.push_back(version);
    h.append(15, '\0');
    for (std::uint32_t c : {0u, 0u, 0u, timecnt, typecnt, charcnt}) Put(h, c, 4);
    return h;
  }
  std::string Bytes() const {
    std::string out = Header('2', 0, 1, 1);
    out.append(6, '\0');  // one type: UTC
    out.push_back('\0');  // its abbreviation
    const auto timecnt =
        timecnt_override != 0 ? timecnt_override : static_cast<std::uint32_t>(at.size());
    out += Header('2', timecnt, static_cast<std::uint32_t>(types.size()),
                  static_cast<std::uint32_t>(chars.size()));
    for (std::int64_t t : at) Put(out, static_cast<std::uint64_t>(t), 8);
    for (std::uint8_t i : type_at) out.push_back(static_cast<char>(i));
    for (const Type& t : types) {
      Put(out, static_cast<std::uint32_t>(t.offset), 4);
      out.push_back(static_cast<char>(t.dst));
      out.push_back(static_cast<char>(t.abbrev));
    }
    out += chars;
    out += footer;
    return out;
  }
};

// Damaged files give an error from Zone::Load, never a crash, a hang, a huge allocation or a read
// past the data; a file the C library reads from its 32-bit data alone reads the same.
TEST(Zone, DamagedZoneFilesAreErrors) {
  ScratchDir dir;
  const std::string ny = ReadFile(fs::path(kZoneDirectory) / "America/New_York");
  ASSERT_GT(ny.size(), 1000u);
  const Tzif extremes{.at = {INT64_MIN, 0, INT64_MAX},
                      .type_at = {1, 0, 1},
                      .types = {{0, 0, 0}, {3600, 1, 4}},
                      .chars = std::string("UTC\0ONE\0", 8),
                      .footer = "\n\n"};
  Tzif no_types = extremes;
  no_types.types.clear();
  Tzif bad_index = extremes;
  bad_index.type_at = {1, 0, 7};
  Tzif unsorted = extremes;
  unsorted.at = {0, INT64_MIN, INT64_MAX};
  Tzif huge = extremes;
  huge.timecnt_override = 0x7fffffff;
  Tzif bad_footer = extremes;
  bad_footer.footer = "\nEST5EDT,M3.2.0\n";
  Tzif no_footer = extremes;
  no_footer.footer = "";
  Tzif bad_abbrev = extremes;
  bad_abbrev.types[1].abbrev = 8;
  struct Case {
    const char* label;
    std::string zone;   // the name Zone::Load is given
    const char* error;  // a part of the message
  };
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero");
  fs::create_symlink(fs::path(kZoneDirectory) / "zone.tab", dir.path() / "zone.tab");
  fs::create_symlink(fs::path(kZoneDirectory) / "right/UTC", dir.path() / "right_UTC");
  fs::create_directory(dir.path() / "sub");
  // Zone::Load reads names below the zone directory: the files are loaded by their names in it.
  ZoneDirectoryVariable tzdir(dir.path().string());
  auto name = [&](const std::string& path) {
    return fs::path(path).lexically_relative(dir.path()).string();
  };
  const std::vector<Case> cases = {
      {"empty", name(dir.Write("empty", "")), "not a zone file"},
      {"short", name(dir.Write("short", ny.substr(0, 10))), "truncated"},
      {"header only", name(dir.Write("header", ny.substr(0, 44))), "truncated"},
      {"cut in the 64-bit data", name(dir.Write("cut", ny.substr(0, ny.size() - 200))),
       "truncated"},
      {"cut in the footer", name(dir.Write("footer", ny.substr(0, ny.size() - 1))), "truncated"},
      {"not TZif", "zone.tab", "no TZif header"},
      {"a link to /dev/zero", "zero", "not a regular file"},
      {"a FIFO", "fifo", "not a regular file"},
      {"a directory", "sub", "not a regular file"},
      {"missing", "missing", "no zone file"},
      {"no types", name(dir.Write("no_types", no_types.Bytes())), "without local time types"},
      {"type index out of range", name(dir.Write("bad_index", bad_index.Bytes())), "out of range"},
      {"unsorted transitions", name(dir.Write("unsorted", unsorted.Bytes())), "unsorted"},
      {"a count of 2^31-1", name(dir.Write("huge", huge.Bytes())), "truncated"},
      {"malformed rule string", name(dir.Write("bad_footer", bad_footer.Bytes())),
       "malformed rule"},
      {"no rule string", name(dir.Write("no_footer", no_footer.Bytes())), "no rule string"},
      {"abbreviation index out of range", name(dir.Write("bad_abbrev", bad_abbrev.Bytes())),
       "malformed local time type"},
      {"leap seconds", "right_UTC", "leap seconds"},
      {"an absolute path", (fs::path(kZoneDirectory) / "America/New_York").string(),
       "not a name below the zone directory"},
      {"a name leaving the directory", "../" + dir.path().filename().string() + "/extremes",
       "not a name below the zone directory"},
      {"a '..' part inside", "sub/../zero", "not a name below the zone directory"},
      {"a '.' part", "./fifo", "not a name below the zone directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto zone = Zone::Load(c.zone);
    ASSERT_FALSE(zone);
    EXPECT_NE(zone.error().message().find(c.error), std::string::npos) << zone.error().message();
  }

  // Transitions at the ends of the 64-bit range read without overflow, both ways.
  auto zone = Zone::Load(name(dir.Write("extremes", extremes.Bytes())));
  ASSERT_TRUE(zone) << zone.error().message();
  EXPECT_EQ(Time::FromUnix(-1, 0, *zone).Format("%H:%M %Z"), "00:59 ONE");
  EXPECT_EQ(Time::FromUnix(0, 0, *zone).Format("%H:%M %Z"), "00:00 UTC");
  EXPECT_EQ(Time::FromUnix(INT64_MAX, 0, *zone).UtcOffsetSeconds(), 3600);
  EXPECT_EQ(Time::FromUnix(INT64_MIN, 0, *zone).UtcOffsetSeconds(), 3600);
  EXPECT_EQ(Time::FromCivil(1970, 1, 1, 0, 30, 0, 0, *zone).UnixSeconds(), -1800);
  EXPECT_EQ(Time::FromCivil(-30000, 1, 1, 0, 0, 0, 0, *zone).ToCivil().Year, -30000);

  // Version 1: New York's 32-bit data alone, read as the C library reads it.
  std::string v1 = ny;
  v1[4] = '\0';
  const std::string v1_path = dir.Write("v1", v1);
  auto old = Zone::Load(name(v1_path));
  ASSERT_TRUE(old) << old.error().message();
  const Differences d = CompareWithLibc(old->Data()->rules, ":" + v1_path, k1901, k2201, "v1");
  EXPECT_EQ(d.instants, 0);
  EXPECT_EQ(d.locals, 0);
}

}  // namespace
}  // namespace chart::platform
