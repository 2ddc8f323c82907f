// The reader of compiled zone files (TZif, RFC 8536) and of POSIX TZ rule strings, and the rules
// of one zone they give: the offset and abbreviation at an instant, and the offset of a local
// reading. Used by chart/platform/time.cpp; tests and the fuzz target reach the readers here
// without files.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/platform/error.hpp"

namespace chart::platform {

// A POSIX TZ rule string, "std offset [dst [offset] [,start[/time],end[/time]]]", with the
// extensions of TZif version 3 (rule times from -167 to 167 hours). Offsets are seconds east of
// UTC, as the zone files keep them (the string writes them west).
struct TzRule {
  // The day and local time of a change, as the string gives it.
  struct Change {
    enum Kind : std::uint8_t {
      kJulian,     // Jn: day n of 1 to 365, 29 February never counted
      kDayOfYear,  // n: day n of 0 to 365, 29 February counted
      kMonthWeek,  // Mm.w.d: weekday d of week w (5: the last) of month m
    };
    Kind kind = kDayOfYear;
    std::uint16_t month = 0;  // m
    std::uint16_t week = 0;   // w
    std::uint16_t day = 0;    // n, or the weekday d (0 Sunday)
    std::int64_t time = 0;    // seconds after local midnight, in the time in force before it
  };

  std::string std_name;
  std::int64_t std_offset = 0;
  // Without daylight time the standard time holds for ever, and the fields below are unused.
  bool has_dst = false;
  std::string dst_name;
  std::int64_t dst_offset = 0;
  Change start;  // daylight time begins
  Change end;    // daylight time ends
};

// Reads a rule string exactly as it must be written (a zone file's footer): nullopt for anything
// else.
std::optional<TzRule> ParseTzRule(std::string_view text);
// Reads the TZ variable as the GNU C library reads it when it names no zone file: the longest
// part that reads as a rule counts, and what is missing or malformed takes glibc's values (a name
// that cannot be read is "" with offset 0; a missing daylight offset is an hour ahead of
// standard time; missing change dates are the US ones, M3.2.0 and M11.1.0, at 2:00; the fields
// of a malformed change read before the fault are kept, the rest are zero). Never fails.
TzRule ReadTzVariable(std::string_view text);

// A local time type: offset, daylight flag, abbreviation.
struct LocalType {
  std::int64_t offset = 0;  // seconds east of UTC
  bool dst = false;
  std::string abbrev;
};

// The rules of one zone: a table of transitions, then a rule string for every instant from the
// last transition on.
class ZoneRules {
 public:
  // UTC.
  ZoneRules();

  // Reads the bytes of a compiled zone file: version 1 from its 32-bit data, version 2 and later
  // from the 64-bit data and the rule string. Zones with leap seconds are refused. Every fault
  // of the data (truncated, counts beyond the data, unsorted transitions, type indexes out of
  // range, a malformed rule string) is an error; nothing is read past the bytes and nothing is
  // allocated beyond their size.
  static std::expected<ZoneRules, Error> FromFile(std::span<const std::uint8_t> bytes);
  // The zone a rule string alone describes.
  static ZoneRules FromRule(const TzRule& rule);

  // The local time type in force at the instant.
  const LocalType& TypeAt(std::int64_t unix_seconds) const;
  std::int64_t Offset(std::int64_t unix_seconds) const { return TypeAt(unix_seconds).offset; }

  // The offset of the first period that holds the local reading (seconds since 1970, offset
  // applied): of the period before a clock change that skips it, of the earlier of the two
  // periods that repeat it.
  std::int64_t FirstLocalOffset(std::int64_t local) const;

 private:
  struct Event;
  const LocalType& ruleTypeAt(std::int64_t unix_seconds) const;
  bool ruleDstAt(std::int64_t unix_seconds) const;
  // The instants in (from, to] at which the rule string changes between standard and daylight
  // time, ascending, with the daylight flag after each.
  std::vector<std::pair<std::int64_t, bool>> ruleChanges(std::int64_t from, std::int64_t to) const;
  void setRule(const TzRule& rule);
  // The instant daylight time begins (start) or ends in `year`.
  std::int64_t changeInstant(bool start, std::int64_t year) const;
  void findOffsetRange();

  std::vector<std::int64_t> at_;       // transition instants, strictly ascending
  std::vector<std::uint8_t> type_at_;  // the type in force from each transition on
  std::vector<LocalType> types_;       // never empty; types_[0] holds before the first
  std::optional<TzRule> rule_;         // from the last transition on (everywhere without any)
  LocalType rule_types_[2];            // the rule's standard and daylight types
  std::int64_t rule_first_year_ = 0;   // the first year of rule_years_
  std::vector<std::array<std::int64_t, 2>> rule_years_;  // begin and end of a range of years
  std::int64_t min_offset_ = 0, max_offset_ = 0;         // over every type
};

// A zone as the library keeps it: one object per zone file, never destroyed.
struct ZoneData {
  std::string name;
  ZoneRules rules;
};

}  // namespace chart::platform
