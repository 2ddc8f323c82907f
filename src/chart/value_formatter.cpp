/*
 * Turns a value of unknown kind into number or date text. The short forms pass a default layout to
 * the WithFormat forms, which first look for the kind they can format directly and otherwise
 * convert to a double or to nanoseconds. A kind that neither conversion knows gives an empty
 * string, not an error.
 */
#include "chart/value_formatter.hpp"

#include <cstdint>
#include <optional>

#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {
namespace {

constexpr std::string_view kDefaultFloatFormat = "%.2f";
constexpr std::string_view kDefaultDateFormat = "%Y-%m-%d";

// The numeric kinds other than float, as a double.
std::optional<double> AsFloat(const std::any& v) {
  // any_cast matches the exact type and gives null otherwise, so int, long and long long each need
  // their own test.
  if (const double* d = std::any_cast<double>(&v)) return *d;
  if (const int* i = std::any_cast<int>(&v)) return static_cast<double>(*i);
  if (const long* l = std::any_cast<long>(&v)) return static_cast<double>(*l);
  if (const long long* l = std::any_cast<long long>(&v)) return static_cast<double>(*l);
  return std::nullopt;
}

// Reads a number as Unix nanoseconds. An int or a float is not taken and gives no value.
std::optional<std::int64_t> AsNanos(const std::any& v) {
  // Doubles near 1.7e18 lie 256 apart, so the last nanosecond digits may be lost; a date does not
  // show this.
  if (const double* d = std::any_cast<double>(&v)) return platform::TruncToInt64(*d);
  if (const long* l = std::any_cast<long>(&v)) return static_cast<std::int64_t>(*l);
  if (const long long* l = std::any_cast<long long>(&v)) return static_cast<std::int64_t>(*l);
  return std::nullopt;
}

}  // namespace

std::string FloatValueFormatter(const std::any& v) {
  return FloatValueFormatterWithFormat(v, kDefaultFloatFormat);
}

std::string FloatValueFormatterWithFormat(const std::any& v, std::string_view floatFormat) {
  // A float keeps its kind, so that "%v" gives its own shortest form.
  if (const float* single = std::any_cast<float>(&v)) {
    return platform::FormatFloatWithFloatFormat(floatFormat, *single);
  }
  std::optional<double> f = AsFloat(v);
  if (!f) return {};
  return platform::FormatWithFloatFormat(floatFormat, *f);
}

std::string TimeValueFormatter(const std::any& v) {
  return TimeValueFormatterWithFormat(v, kDefaultDateFormat);
}

std::string TimeValueFormatterWithFormat(const std::any& v, std::string_view dateFormat) {
  if (const Time* t = std::any_cast<Time>(&v)) return t->Format(dateFormat);
  std::optional<std::int64_t> ns = AsNanos(v);
  if (!ns) return {};
  return Time::FromUnixNanos(*ns).Format(dateFormat);
}

}  // namespace chart
