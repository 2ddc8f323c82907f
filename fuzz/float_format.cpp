// The caller float format check and formatting: a format either is accepted and prints the value
// (never the empty text), or is rejected and gives the empty text; "%v" reads back as the value
// of its own type.
#include <any>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/platform/format.hpp"
#include "chart/value_formatter.hpp"
#include "fuzz/document_checks.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  fuzz::FuzzInput in(data, size);
  const std::uint8_t kind = in.Byte() % 5;
  const double d = in.Double();
  const std::string format = in.Text(64);
  std::any value;
  switch (kind) {
    case 0:
      value = d;
      break;
    case 1:
      value = static_cast<float>(d);
      break;
    case 2:
      value = static_cast<int>(in.Int(-2147483648LL, 2147483647LL));
      break;
    case 3:
      value = static_cast<long>(in.Int(-9223372036854775807LL - 1, 9223372036854775807LL));
      break;
    default:
      value = static_cast<long long>(in.Int(-9223372036854775807LL - 1, 9223372036854775807LL));
      break;
  }
  const bool accepted = platform::IsFloatFormat(format);
  const std::string text = FloatValueFormatterWithFormat(value, format);
  if (accepted == text.empty()) {
    fuzz::Fail("format \"" + format + "\" is " + (accepted ? "accepted" : "rejected") +
               " but prints \"" + text + "\"");
  }
  if (format == "%v" && std::isfinite(d)) {
    if (kind == 1) {
      const float f = static_cast<float>(d);
      if (std::isfinite(f) && std::strtof(text.c_str(), nullptr) != f) {
        fuzz::Fail("%v of a float does not read back: " + text);
      }
    } else if (kind == 0 && std::strtod(text.c_str(), nullptr) != d) {
      fuzz::Fail("%v of a double does not read back: " + text);
    }
  }
  return 0;
}
