// CHART_DEBUG_CHECK(condition): a check of the library's own invariants at places where a wrong
// value would silently corrupt the output or reach outside a buffer. Debug builds (no NDEBUG) and
// the sanitizer and fuzzing builds (CHART_DEBUG_CHECKS=1) print the condition and its place and
// abort; other builds do not evaluate it, so it costs nothing on hot paths.
#pragma once

#if !defined(NDEBUG) || CHART_DEBUG_CHECKS

#include <cstdio>
#include <cstdlib>

namespace chart::platform::detail {

[[noreturn]] inline void DebugCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace chart::platform::detail

#define CHART_DEBUG_CHECK(condition)  \
  ((condition) ? static_cast<void>(0) \
               : ::chart::platform::detail::DebugCheckFailed(#condition, __FILE__, __LINE__))

#else

// Not evaluated, but still compiled, so that it cannot rot and its names count as used.
#define CHART_DEBUG_CHECK(condition) static_cast<void>(sizeof((condition) ? 1 : 0))

#endif
