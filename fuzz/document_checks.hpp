// Checks of what a render wrote, for the fuzz targets: a failed check prints what is wrong and
// aborts, which the fuzzer reports as a crash with the input that caused it.
#pragma once

#include <string_view>

namespace chart::fuzz {

// Stops the run with message on stderr.
[[noreturn]] void Fail(std::string_view message);

// The document must be well-formed XML (libxml2, no network, no entity loading) whose root is an
// svg element.
void CheckSvg(std::string_view document);

// The bytes must decode as a PNG image (libpng) of width x height pixels.
void CheckPng(std::string_view bytes, long width, long height);

}  // namespace chart::fuzz
