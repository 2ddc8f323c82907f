#include "chart/platform/zone_file.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "chart/platform/floor_div.hpp"
#include "chart/platform/numeric.hpp"

namespace chart::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Days from 1970-01-01 to the civil date (proleptic Gregorian), for years far beyond the date
// library's range.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The civil year of a day since 1970.
std::int64_t YearOfDay(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Rule strings are evaluated for instants within about half a billion years of 1970; beyond,
// the rule reads as at that bound, so that no year arithmetic can overflow.
constexpr std::int64_t kRuleReach = std::int64_t{1} << 54;

std::int64_t YearOf(std::int64_t unix_seconds) {
  return YearOfDay(FloorDiv(std::clamp(unix_seconds, -kRuleReach, kRuleReach), kSecondsPerDay));
}

// The instant of a change in `year`, given the offset in force before it.
std::int64_t ChangeInstant(const TzRule::Change& c, std::int64_t year, std::int64_t offset) {
  std::int64_t day = DaysFromCivil(year, 1, 1);
  switch (c.kind) {
    case TzRule::Change::kJulian:
      day += std::int64_t{c.day} - 1 + (c.day >= 60 && IsLeap(year) ? 1 : 0);
      break;
    case TzRule::Change::kDayOfYear:
      day += c.day;
      break;
    case TzRule::Change::kMonthWeek: {
      // A month out of range is left only by a malformed TZ variable; it reads as the nearest.
      const unsigned m = std::clamp<unsigned>(c.month, 1, 12);
      const std::int64_t first = DaysFromCivil(year, m, 1);
      const int length = kMonthDays[m - 1] + (m == 2 && IsLeap(year) ? 1 : 0);
      const std::int64_t weekday = (first % 7 + 11) % 7;  // 1970-01-01 was a Thursday
      // As glibc counts: the first such weekday, then a week more for each week after the
      // first while it stays in the month.
      std::int64_t d = std::int64_t{c.day} - weekday;
      if (d < 0) d += 7;
      for (unsigned i = 1; i < c.week; ++i) {
        if (d + 7 >= length) break;
        d += 7;
      }
      day = first + d;
      break;
    }
  }
  return day * kSecondsPerDay + c.time - offset;
}

// ---------------------------------------------------------------------------------------------
// Rule strings.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads a rule string front to back. Strict: the grammar exactly (a zone file's footer). Lenient:
// the GNU C library's reading of the TZ variable, step for step, so that a malformed string
// reads as glibc reads it.
class RuleReader {
 public:
  RuleReader(std::string_view text, bool strict) : s_(text), strict_(strict) {}

  // The rule and whether the string was read to its end without a fault.
  std::pair<TzRule, bool> Read() {
    TzRule r;
    bool ok = false;
    if (name(r.std_name) && offset(r, false)) {
      if (peek() != '\0') {
        // What follows names daylight time; glibc reads the dates even when the name fails.
        // Without dates it takes the US ones (after consulting the zone directory's
        // "posixrules", which this reader does not).
        r.has_dst = true;
        const bool named = name(r.dst_name);
        if (named) offset(r, true);
        if (rule(r.start, true)) ok = rule(r.end, false) && named && !fault_ && peek() == '\0';
      } else {
        ok = !fault_;
      }
    }
    return {r, ok};
  }

 private:
  char peek(std::size_t ahead = 0) const { return p_ + ahead < s_.size() ? s_[p_ + ahead] : '\0'; }

  bool name(std::string& out) {
    std::size_t q = p_;
    while (IsAlpha(q < s_.size() ? s_[q] : '\0')) ++q;
    if (q - p_ >= 3) {
      out = std::string(s_.substr(p_, q - p_));
      p_ = q;
      return true;
    }
    if (peek() != '<') return false;
    q = p_ + 1;
    auto quoted = [&](char c) { return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-'; };
    while (q < s_.size() && quoted(s_[q])) ++q;
    const std::size_t len = q - (p_ + 1);
    if (q >= s_.size() || s_[q] != '>' || len < 3) return false;
    out = std::string(s_.substr(p_ + 1, len));
    p_ = q + 1;
    return true;
  }

  // One unsigned number as glibc's sscanf("%hu") reads it: white space and a sign allowed, the
  // value taken modulo 2^16. Strict: digits only, at most `max`.
  bool number(std::uint16_t& out, unsigned max) {
    std::size_t q = p_;
    bool negative = false;
    if (!strict_) {
      while (q < s_.size() && IsSpace(s_[q])) ++q;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) negative = s_[q++] == '-';
    }
    if (q >= s_.size() || !IsDigit(s_[q])) return false;
    std::uint64_t v = 0;
    bool overflow = false;
    for (; q < s_.size() && IsDigit(s_[q]); ++q) {
      if (__builtin_mul_overflow(v, 10u, &v) || __builtin_add_overflow(v, s_[q] - '0', &v)) {
        overflow = true;
      }
    }
    if (overflow) v = std::numeric_limits<std::uint64_t>::max();
    if (negative) v = 0 - v;
    if (strict_ && v > max) return false;
    out = static_cast<std::uint16_t>(v);
    p_ = q;
    return true;
  }

  // "hh[:mm[:ss]]" as sscanf("%hu%n:%hu%n:%hu%n") reads it: the fields read before a fault are
  // kept, and the position stays after the last one read. The number of fields read.
  int clock(std::uint16_t& hh, std::uint16_t& mm, std::uint16_t& ss, unsigned max_hours) {
    if (!number(hh, max_hours)) return 0;
    if (peek() != ':') return 1;
    const std::size_t colon = p_++;
    if (!number(mm, 59)) {
      p_ = colon;
      if (strict_) fault_ = true;
      return 1;
    }
    if (peek() != ':') return 2;
    const std::size_t colon2 = p_++;
    if (!number(ss, 59)) {
      p_ = colon2;
      if (strict_) fault_ = true;
      return 2;
    }
    return 3;
  }

  bool offset(TzRule& r, bool dst) {
    const char c = peek();
    if (!dst && (c == '\0' || (c != '+' && c != '-' && !IsDigit(c)))) return false;
    std::int64_t sign = -1;  // written west of UTC, kept east
    if (c == '+' || c == '-') {
      sign = c == '-' ? 1 : -1;
      ++p_;
    }
    std::uint16_t hh = 0, mm = 0, ss = 0;
    if (clock(hh, mm, ss, 24) > 0) {
      const std::int64_t v = std::min<std::int64_t>(ss, 59) + std::min<std::int64_t>(mm, 59) * 60 +
                             std::min<std::int64_t>(hh, 24) * 3600;
      (dst ? r.dst_offset : r.std_offset) = sign * v;
      return true;
    }
    if (!dst) {
      r.std_offset = 0;
      return false;
    }
    if (strict_ && (c == '+' || c == '-' || IsDigit(c))) fault_ = true;
    r.dst_offset = r.std_offset + 3600;
    return true;
  }

  bool rule(TzRule::Change& c, bool start) {
    const bool comma = peek() == ',';
    if (comma) ++p_;
    const char k = peek();
    // Strict: both dates, each after a comma, or neither.
    if (strict_ && (k == '\0' ? comma || (!start && !no_dates_) : !comma)) return false;
    if (k == 'J' || IsDigit(k)) {
      c.kind = k == 'J' ? TzRule::Change::kJulian : TzRule::Change::kDayOfYear;
      if (k == 'J') {
        ++p_;
        if (!IsDigit(peek())) return false;
      }
      std::uint64_t d = 0;
      while (IsDigit(peek())) {
        d = std::min<std::uint64_t>(d * 10 + static_cast<unsigned>(peek() - '0'), 1000);
        ++p_;
      }
      if (d > 365 || (k == 'J' && d == 0)) return false;
      c.day = static_cast<std::uint16_t>(d);
    } else if (k == 'M') {
      c.kind = TzRule::Change::kMonthWeek;
      ++p_;
      // sscanf("M%hu.%hu.%hu%n"): each field read is kept, even when a later one fails.
      if (!number(c.month, 12)) return false;
      if (peek() != '.') return false;
      ++p_;
      if (!number(c.week, 5)) return false;
      if (peek() != '.') return false;
      ++p_;
      if (!number(c.day, 6)) return false;
      if (c.month < 1 || c.month > 12 || c.week < 1 || c.week > 5 || c.day > 6) return false;
    } else if (k == '\0') {
      no_dates_ = true;
      c.kind = TzRule::Change::kMonthWeek;
      c.month = start ? 3 : 11;
      c.week = start ? 2 : 1;
      c.day = 0;
    } else {
      return false;
    }
    const char after = peek();
    if (after != '\0' && after != '/' && after != ',') return false;
    if (after == '/') {
      ++p_;
      if (peek() == '\0') return false;
      const bool negative = peek() == '-';
      if (negative || (strict_ && peek() == '+')) ++p_;
      std::uint16_t hh = 2, mm = 0, ss = 0;
      if (clock(hh, mm, ss, 167) == 0 && strict_) fault_ = true;
      c.time = (negative ? -1 : 1) * (std::int64_t{hh} * 3600 + std::int64_t{mm} * 60 + ss);
    } else {
      c.time = 2 * 3600;
    }
    return true;
  }

  std::string_view s_;
  std::size_t p_ = 0;
  bool strict_;
  bool fault_ = false;     // strict: a field that glibc would pass over
  bool no_dates_ = false;  // the start date was missing
};

}  // namespace

std::optional<TzRule> ParseTzRule(std::string_view text) {
  if (text.find('\0') != text.npos) return std::nullopt;
  auto [rule, ok] = RuleReader(text, true).Read();
  if (!ok) return std::nullopt;
  return rule;
}

TzRule ReadTzVariable(std::string_view text) {
  // A C string ends at its first NUL.
  text = text.substr(0, text.find('\0'));
  return RuleReader(text, false).Read().first;
}

// ---------------------------------------------------------------------------------------------
// Zone rules.

ZoneRules::ZoneRules() : types_{LocalType{0, false, "UTC"}} {}

ZoneRules ZoneRules::FromRule(const TzRule& rule) {
  ZoneRules z;
  z.setRule(rule);
  z.types_ = {z.rule_types_[0]};
  z.findOffsetRange();
  return z;
}

void ZoneRules::setRule(const TzRule& rule) {
  rule_ = rule;
  rule_types_[0] = LocalType{rule.std_offset, false, rule.std_name};
  rule_types_[1] = rule.has_dst ? LocalType{rule.dst_offset, true, rule.dst_name} : rule_types_[0];
  // The changes of the years a chart most often asks about, from the last transition (or 1960)
  // to 2200, worked out once.
  rule_years_.clear();
  if (!rule.has_dst) return;
  rule_first_year_ = at_.empty() ? 1960 : std::max<std::int64_t>(YearOf(at_.back()) - 2, 1800);
  for (std::int64_t year = rule_first_year_; year <= 2201; ++year) {
    rule_years_.push_back({ChangeInstant(rule.start, year, rule.std_offset),
                           ChangeInstant(rule.end, year, rule.dst_offset)});
  }
}

std::int64_t ZoneRules::changeInstant(bool start, std::int64_t year) const {
  const std::int64_t i = year - rule_first_year_;
  if (i >= 0 && i < static_cast<std::int64_t>(rule_years_.size())) {
    return rule_years_[static_cast<std::size_t>(i)][start ? 0 : 1];
  }
  const TzRule& r = *rule_;
  return start ? ChangeInstant(r.start, year, r.std_offset)
               : ChangeInstant(r.end, year, r.dst_offset);
}

void ZoneRules::findOffsetRange() {
  min_offset_ = max_offset_ = types_[0].offset;
  auto take = [&](const LocalType& t) {
    min_offset_ = std::min(min_offset_, t.offset);
    max_offset_ = std::max(max_offset_, t.offset);
  };
  for (const LocalType& t : types_) take(t);
  if (rule_) {
    take(rule_types_[0]);
    take(rule_types_[1]);
  }
}

namespace {

// Reads the bytes of a zone file front to back; every read is checked against the end.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
  std::size_t Left() const { return b_.size() - at_; }
  std::size_t At() const { return at_; }
  const std::uint8_t* Take(std::size_t n) {
    const std::uint8_t* p = b_.data() + at_;
    at_ += n;
    return p;
  }
  void Seek(std::size_t at) { at_ = at; }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

std::int64_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

struct Header {
  char version = 0;
  std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

  // The bytes of the data block that follows, with times of `time_size` bytes.
  std::uint64_t DataSize(std::uint64_t time_size) const {
    return timecnt * time_size + timecnt + typecnt * 6 + charcnt + leapcnt * (time_size + 4) +
           isstdcnt + isutcnt;
  }
};

std::expected<Header, Error> ReadHeader(Bytes& in) {
  if (in.Left() < 4) return std::unexpected(Error("not a zone file (shorter than its header)"));
  const std::uint8_t* magic = in.Take(4);
  if (std::memcmp(magic, "TZif", 4) != 0) {
    return std::unexpected(Error("not a zone file (no TZif header)"));
  }
  if (in.Left() < 40) return std::unexpected(Error("truncated zone file header"));
  Header h;
  h.version = static_cast<char>(*in.Take(1));
  in.Take(15);
  std::uint64_t* counts[] = {&h.isutcnt, &h.isstdcnt, &h.leapcnt,
                             &h.timecnt, &h.typecnt,  &h.charcnt};
  for (std::uint64_t* c : counts) *c = static_cast<std::uint32_t>(BigEndian(in.Take(4), 4));
  return h;
}

}  // namespace

std::expected<ZoneRules, Error> ZoneRules::FromFile(std::span<const std::uint8_t> bytes) {
  auto fail = [](std::string message) { return std::unexpected(Error(std::move(message))); };
  Bytes in(bytes);
  auto header = ReadHeader(in);
  if (!header) return std::unexpected(header.error());
  Header h = *header;
  std::uint64_t time_size = 4;
  if (h.version != '\0') {
    // Version 2 and later: skip the 32-bit data to the second header and its 64-bit data.
    if (h.DataSize(4) > in.Left()) return fail("truncated zone file (version 1 data)");
    in.Take(static_cast<std::size_t>(h.DataSize(4)));
    header = ReadHeader(in);
    if (!header) return fail("truncated zone file (no second header): " + header.error().message());
    h = *header;
    time_size = 8;
  }
  if (h.DataSize(time_size) > in.Left()) return fail("truncated zone file (data)");
  if (h.typecnt == 0) return fail("zone file without local time types");
  if (h.typecnt > 256) return fail("zone file with more than 256 local time types");
  if (h.leapcnt != 0) return fail("zone files with leap seconds (right/) are not supported");
  if ((h.isstdcnt != 0 && h.isstdcnt != h.typecnt) || (h.isutcnt != 0 && h.isutcnt != h.typecnt)) {
    return fail("zone file with inconsistent counts");
  }

  ZoneRules z;
  const auto timecnt = static_cast<std::size_t>(h.timecnt);
  const auto typecnt = static_cast<std::size_t>(h.typecnt);
  const auto charcnt = static_cast<std::size_t>(h.charcnt);
  z.at_.resize(timecnt);
  const std::uint8_t* times = in.Take(timecnt * time_size);
  for (std::size_t i = 0; i < timecnt; ++i) {
    z.at_[i] = BigEndian(times + i * time_size, static_cast<int>(time_size));
    if (i > 0 && z.at_[i] <= z.at_[i - 1]) return fail("zone file with unsorted transitions");
  }
  const std::uint8_t* indexes = in.Take(timecnt);
  z.type_at_.assign(indexes, indexes + timecnt);
  for (std::uint8_t index : z.type_at_) {
    if (index >= typecnt) return fail("zone file with a local time type index out of range");
  }
  const std::uint8_t* types = in.Take(typecnt * 6);
  const std::uint8_t* chars = in.Take(charcnt);
  z.types_.clear();
  for (std::size_t i = 0; i < typecnt; ++i) {
    const std::uint8_t* t = types + 6 * i;
    const std::int64_t offset = BigEndian(t, 4);
    if (offset == std::numeric_limits<std::int32_t>::min() || t[4] > 1 || t[5] >= charcnt) {
      return fail("zone file with a malformed local time type");
    }
    const auto* first = reinterpret_cast<const char*>(chars) + t[5];
    const void* nul = std::memchr(first, '\0', charcnt - t[5]);
    if (nul == nullptr) return fail("zone file with an unterminated abbreviation");
    z.types_.push_back(
        LocalType{offset, t[4] == 1, std::string(first, static_cast<const char*>(nul))});
  }
  in.Take(static_cast<std::size_t>(h.isstdcnt + h.isutcnt));

  if (time_size == 8) {
    // The footer: the rule string between two newlines.
    if (in.Left() == 0 || *in.Take(1) != '\n') return fail("truncated zone file (no rule string)");
    const auto* rest = reinterpret_cast<const char*>(in.Take(0));
    const std::string_view tail(rest, in.Left());
    const std::size_t newline = tail.find('\n');
    if (newline == tail.npos) return fail("truncated zone file (unterminated rule string)");
    const std::string_view text = tail.substr(0, newline);
    if (!text.empty()) {
      std::optional<TzRule> rule = ParseTzRule(text);
      if (!rule)
        return fail("zone file with a malformed rule string \"" + std::string(text) + "\"");
      z.setRule(*rule);
    }
  }
  z.findOffsetRange();
  return z;
}

// ---------------------------------------------------------------------------------------------
// Lookups.

// A change of the rule string: its instant, the year it belongs to and whether daylight time
// begins. Changes at one instant apply in the order (year, begin before end): one year's begin
// and end at the same instant cancel, and a daylight time that ends at the instant the next
// year's begins goes on (the idiom of daylight time all year).
struct ZoneRules::Event {
  std::int64_t at;
  std::int64_t year;
  bool begins;
  friend bool operator<(const Event& a, const Event& b) {
    if (a.at != b.at) return a.at < b.at;
    if (a.year != b.year) return a.year < b.year;
    return a.begins > b.begins;
  }
};

bool ZoneRules::ruleDstAt(std::int64_t unix_seconds) const {
  const std::int64_t t = std::clamp(unix_seconds, -kRuleReach, kRuleReach);
  // A change lies within a week and a day of its year (rule times reach 167 hours), so the
  // years around t hold the last change at or before it.
  const std::int64_t y = YearOf(t);
  std::array<Event, 8> events;
  std::size_t n = 0;
  for (std::int64_t year = y - 2; year <= y + 1; ++year) {
    events[n++] = {changeInstant(true, year), year, true};
    events[n++] = {changeInstant(false, year), year, false};
  }
  std::sort(events.begin(), events.end());
  bool dst = !events[0].begins;
  for (const Event& e : events) {
    if (e.at > t) break;
    dst = e.begins;
  }
  return dst;
}

const LocalType& ZoneRules::ruleTypeAt(std::int64_t unix_seconds) const {
  if (!rule_->has_dst) return rule_types_[0];
  return rule_types_[ruleDstAt(unix_seconds) ? 1 : 0];
}

std::vector<std::pair<std::int64_t, bool>> ZoneRules::ruleChanges(std::int64_t from,
                                                                  std::int64_t to) const {
  std::vector<std::pair<std::int64_t, bool>> changes;
  if (!rule_->has_dst || from >= to) return changes;
  std::vector<Event> events;
  for (std::int64_t year = YearOf(from) - 1; year <= YearOf(to) + 1; ++year) {
    events.push_back({changeInstant(true, year), year, true});
    events.push_back({changeInstant(false, year), year, false});
  }
  std::sort(events.begin(), events.end());
  bool dst = ruleDstAt(from);
  for (std::size_t i = 0; i < events.size();) {
    // The changes at one instant leave the state of the last.
    std::size_t j = i;
    while (j + 1 < events.size() && events[j + 1].at == events[i].at) ++j;
    const Event& e = events[j];
    if (e.at > from && e.at <= to && e.begins != dst) {
      dst = e.begins;
      changes.emplace_back(e.at, dst);
    }
    i = j + 1;
  }
  return changes;
}

const LocalType& ZoneRules::TypeAt(std::int64_t unix_seconds) const {
  if (rule_ && (at_.empty() || unix_seconds >= at_.back())) return ruleTypeAt(unix_seconds);
  if (at_.empty() || unix_seconds < at_.front()) return types_[0];
  const auto next = std::upper_bound(at_.begin(), at_.end(), unix_seconds);
  return types_[type_at_[static_cast<std::size_t>(next - at_.begin()) - 1]];
}

std::int64_t ZoneRules::FirstLocalOffset(std::int64_t local) const {
  // Period i runs from change i - 1 to change i; in local time each is shifted by its offset.
  // The first period whose local end lies after the reading holds it, unless the reading falls
  // before its local start, in a gap the change into it skipped: then the period before counts.
  // Periods that end at or before `from` end, in local time, at or before the reading, and the
  // one that holds instant `from` starts early enough to hold it; the first change after `to`
  // ends a period after it. So only the changes in (from, to] need a look.
  const std::int64_t from = SatAdd(local, -max_offset_);
  const std::int64_t to = SatAdd(local, -min_offset_);
  std::int64_t offset = Offset(from);
  bool has_start = false;
  std::int64_t start = 0, previous = 0;
  // The period in force ends at `at`, and `next` holds after it: the result, or nullopt to go on.
  auto feed = [&](std::int64_t at, std::int64_t next) -> std::optional<std::int64_t> {
    if (local < SatAdd(at, offset)) {
      if (has_start && local < SatAdd(start, offset)) return previous;
      return offset;
    }
    previous = offset;
    offset = next;
    start = at;
    has_start = true;
    return std::nullopt;
  };
  for (auto it = std::upper_bound(at_.begin(), at_.end(), from); it != at_.end() && *it <= to;
       ++it) {
    const auto i = static_cast<std::size_t>(it - at_.begin());
    const std::int64_t next =
        rule_ && i + 1 == at_.size() ? ruleTypeAt(*it).offset : types_[type_at_[i]].offset;
    if (auto found = feed(*it, next)) return *found;
  }
  if (rule_) {
    const std::int64_t rule_from = at_.empty() ? from : std::max(from, at_.back());
    for (const auto& [at, dst] : ruleChanges(rule_from, to)) {
      if (auto found = feed(at, rule_types_[dst ? 1 : 0].offset)) return *found;
    }
  }
  if (has_start && local < SatAdd(start, offset)) return previous;
  return offset;
}

}  // namespace chart::platform
