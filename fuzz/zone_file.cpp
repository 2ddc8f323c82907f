// The zone-file and rule-string readers on any bytes: the first byte chooses a zone file (even)
// or a rule string (odd) from the rest. Reading and every lookup stay defined (the sanitizers
// check for overflow and reads past the data) and end; a rule string read as a footer must be
// read the same as the TZ variable, and a zone file's rules answer lookups anywhere in time.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "chart/platform/zone_file.hpp"
#include "fuzz/document_checks.hpp"

namespace {

using chart::platform::TzRule;
using chart::platform::ZoneRules;

bool SameChange(const TzRule::Change& a, const TzRule::Change& b) {
  return a.kind == b.kind && a.month == b.month && a.week == b.week && a.day == b.day &&
         a.time == b.time;
}

void Exercise(const ZoneRules& rules, std::span<const std::uint8_t> extra) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t instants[16] = {
      kMin,       kMin + 1,   -(std::int64_t{1} << 40), -2208988800, -1,  0, 1, 2147483647,
      2208988800, 4102444800, std::int64_t{1} << 40,    kMax - 1,    kMax};
  std::size_t n = 13;
  // A few instants from the input's last bytes.
  for (std::size_t i = 0; i + 8 <= extra.size() && n < 16; i += 8) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < 8; ++k) v = (v << 8) | extra[extra.size() - 1 - i - k];
    instants[n++] = static_cast<std::int64_t>(v);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t t = instants[i];
    const std::int64_t offset = rules.Offset(t);
    if (offset != rules.TypeAt(t).offset) chart::fuzz::Fail("two lookups of one instant differ");
    // Local readings within the years a civil time can hold, as FromCivil asks them.
    constexpr std::int64_t kCivil = std::int64_t{30001} * 366 * 86400;
    std::int64_t local = t;
    if (local < -kCivil) local = -kCivil;
    if (local > kCivil) local = kCivil;
    rules.FirstLocalOffset(local);
    rules.FirstLocalOffset(local + offset / 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    auto rules = ZoneRules::FromFile(rest);
    if (rules) Exercise(*rules, rest);
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const TzRule lenient = chart::platform::ReadTzVariable(text);
  if (auto strict = chart::platform::ParseTzRule(text)) {
    if (strict->std_name != lenient.std_name || strict->std_offset != lenient.std_offset ||
        strict->has_dst != lenient.has_dst ||
        (strict->has_dst &&
         (strict->dst_name != lenient.dst_name || strict->dst_offset != lenient.dst_offset ||
          !SameChange(strict->start, lenient.start) || !SameChange(strict->end, lenient.end)))) {
      chart::fuzz::Fail("a well-formed rule string reads otherwise as the TZ variable: " +
                        std::string(text));
    }
    Exercise(ZoneRules::FromRule(*strict), rest);
  }
  Exercise(ZoneRules::FromRule(lenient), rest);
  return 0;
}
