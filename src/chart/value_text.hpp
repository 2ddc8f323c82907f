// The "%v" text of a value of any kind: integers in decimal, floating-point numbers in their
// shortest round-trip form, text as it is, booleans as true or false, times in the default layout
// "%Y-%m-%d %H:%M:%S"; other kinds give the empty text.
#pragma once

#include <any>
#include <string>

namespace chart {

std::string AnyToText(const std::any& value);

}  // namespace chart
