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
// The shortest decimal that reads back to the same float, in the same two forms: 0.1f gives
// "0.1", where its value as a double gives "0.10000000149011612".
std::string FormatShortestFloat(float v);

// An integer in decimal.
std::string FormatInt(std::int64_t v);

// v rounded to the nearest value with `decimals` digits after the point (as "%.Nf").
std::string FormatFixed(double v, int decimals);

// Appends FormatShortest / FormatFixed / FormatInt of v to out, without a temporary string.
void AppendShortest(std::string& out, double v);
void AppendFixed(std::string& out, double v, int decimals);
void AppendInt(std::string& out, std::int64_t v);

// True when `format` holds literal text, any number of "%%" and exactly one conversion
// "%[flags][width][.precision][l]C": flags from "-+ #0", width and precision each at most 100,
// the length modifier l (which printf ignores for these) or none, C one of f F e E g G a A, or v
// for the shortest round-trip form. No other length modifier, no '*', no NUL byte.
bool IsFloatFormat(std::string_view format);

// Formats v with a caller's printf format; the empty text when IsFloatFormat(format) is false.
// The float form prints "%v" as the shortest text of the float; the other conversions print its
// exact value.
std::string FormatWithFloatFormat(std::string_view format, double v);
std::string FormatFloatWithFloatFormat(std::string_view format, float v);

}  // namespace chart::platform
