/*
 * Tries the known kinds one after another and formats the first whose type matches exactly. No
 * conversion takes place in the match, so each integer type has its own line.
 */
#include "chart/value_text.hpp"

#include <cstdint>

#include "chart/math.hpp"
#include "chart/platform/format.hpp"

namespace chart {

std::string AnyToText(const std::any& value) {
  if (const auto* v = std::any_cast<double>(&value)) return platform::FormatShortest(*v);
  if (const auto* v = std::any_cast<float>(&value)) return platform::FormatShortest(*v);
  if (const auto* v = std::any_cast<int>(&value)) return platform::FormatInt(*v);
  if (const auto* v = std::any_cast<long>(&value)) return platform::FormatInt(*v);
  if (const auto* v = std::any_cast<long long>(&value)) return platform::FormatInt(*v);
  if (const auto* v = std::any_cast<short>(&value)) return platform::FormatInt(*v);
  if (const auto* v = std::any_cast<unsigned>(&value)) return platform::FormatInt(*v);
  if (const auto* v = std::any_cast<unsigned long>(&value)) {
    // The upper half of the unsigned range does not fit a signed 64-bit integer:
    // 9223372036854775808 would come out negative after the cast, so it is printed unsigned.
    return *v > static_cast<unsigned long>(INT64_MAX)
               ? std::to_string(*v)
               : platform::FormatInt(static_cast<std::int64_t>(*v));
  }
  if (const auto* v = std::any_cast<bool>(&value)) return *v ? "true" : "false";
  if (const auto* v = std::any_cast<std::string>(&value)) return *v;
  // A std::string cannot be built from a null pointer, so null becomes the empty text.
  if (const auto* v = std::any_cast<const char*>(&value)) return *v ? *v : "";
  if (const auto* v = std::any_cast<Time>(&value)) return v->Format("%Y-%m-%d %H:%M:%S");
  return {};
}

}  // namespace chart
