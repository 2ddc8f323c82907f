// The bytes the process has allocated and not yet freed, as the allocator in use counts them:
// AddressSanitizer's in a sanitizer build (glibc's counts do not see its allocations), glibc's
// otherwise.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define CHART_TEST_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHART_TEST_ASAN_ALLOCATOR 1
#endif
#endif

#if defined(CHART_TEST_ASAN_ALLOCATOR)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // in the sanitizer's runtime
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace chart::fixtures {

// nullopt where the allocator gives no count.
inline std::optional<std::size_t> AllocatedBytes() {
#if defined(CHART_TEST_ASAN_ALLOCATOR)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  const struct mallinfo2 info = mallinfo2();  // summed over all arenas
  return info.uordblks + info.hblkhd;         // in use in the arenas, and in blocks of their own
#else
  return std::nullopt;
#endif
}

}  // namespace chart::fixtures
