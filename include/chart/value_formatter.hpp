// Value formatters: functions that turn a data value of any kind into the text of a tick label.
// The float formatters print numbers through a printf format holding one floating-point
// conversion; the time formatters print points in time with a date layout ("%Y-%m-%d").
//
// Kinds accepted (every other kind, an empty std::any included, gives the empty text):
//   kind                    Float...                Time...
//   double                  printed as is           truncated to nanoseconds since 1970, then
//                                                   as long long
//   float                   printed as its value    empty
//                           ("%v": shortest float)
//   int                     printed as a double     empty
//   long, long long         printed as a double     nanoseconds since 1970 in the local zone
//   chart::Time             empty                   printed in its own zone
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "chart/export.hpp"

namespace chart {

// A function from a value of any kind to label text; an empty function means none is chosen.
using ValueFormatter = std::function<std::string(const std::any&)>;

// FloatValueFormatterWithFormat(v, "%.2f").
CHART_EXPORT std::string FloatValueFormatter(const std::any& v);
// v printed with floatFormat, which must hold exactly one floating-point conversion
// "%[flags][width][.precision][l]C" (flags from "-+ #0", width and precision at most 100, C one
// of f F e E g G a A, or v for the shortest text that reads back as the same value of v's own
// type) and otherwise only literal text and "%%". Any other format (another conversion or length
// modifier, '*', "%n", a NUL byte, none or two conversions) gives the empty text, so a caller's
// format never reaches printf unchecked.
CHART_EXPORT std::string FloatValueFormatterWithFormat(const std::any& v,
                                                       std::string_view floatFormat);

// TimeValueFormatterWithFormat(v, "%Y-%m-%d").
CHART_EXPORT std::string TimeValueFormatter(const std::any& v);
// v printed with a strftime-style layout of the date library. A double that is NaN, infinite or
// outside the 64-bit range of nanoseconds (about the years 1678 to 2262) gives the empty text.
CHART_EXPORT std::string TimeValueFormatterWithFormat(const std::any& v,
                                                      std::string_view dateFormat);

}  // namespace chart
