// Number formatting: the shortest round-trip form ("%v"), fixed decimals, and caller-supplied
// printf formats holding exactly one floating-point conversion. Non-finite values print as "NaN",
// "+Inf" and "-Inf" in every form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chart::platform {

// The shortest decimal that reads back to v; exponent form ("1e+06", "1.5e-05") when the decimal
// exponent is below -4 or at least 6.
std::string FormatShortest(double v);

// An integer in decimal.
std::string FormatInt(std::int64_t v);

// v rounded to the nearest value with `decimals` digits after the point (as "%.Nf").
std::string FormatFixed(double v, int decimals);

// Appends FormatShortest / FormatFixed of v to out, without a temporary string.
void AppendShortest(std::string& out, double v);
void AppendFixed(std::string& out, double v, int decimals);

// True when `format` holds literal text, any number of "%%" and exactly one conversion
// "%[flags][width][.precision]C": flags from "-+ #0", width and precision each at most 100, C one
// of f F e E g G a A, or v for the shortest round-trip form. No length modifier, no '*'.
bool IsFloatFormat(std::string_view format);

// Formats v with a caller's printf format; the empty text when IsFloatFormat(format) is false.
std::string FormatWithFloatFormat(std::string_view format, double v);

}  // namespace chart::platform
