// A value loaded on first use and kept for the life of the process (the default font, the zone
// of market hours), with the loader's error passed on and tried again on the next use.
#pragma once

#include <atomic>
#include <expected>
#include <mutex>
#include <tuple>
#include <utility>

#include "chart/platform/error.hpp"

namespace chart::platform {

// Safe to use from any thread: once a load has succeeded, Get takes no lock; until then loads run
// one at a time under a mutex. A load that fails is not kept. The loaded value is never freed, so
// it stays usable from the destructors of statics: a cache belongs in static storage. It is
// constant-initialised, so one at namespace scope is ready before any code runs.
template <typename T, typename... Args>
class LoadOnce {
 public:
  using Loader = std::expected<T, Error> (*)(Args...);

  // `load` is called with `args` (which must stay valid as long as the cache) on each Get until
  // it succeeds.
  constexpr explicit LoadOnce(Loader load, Args... args) noexcept
      : load_(load), args_(std::move(args)...) {}
  LoadOnce(const LoadOnce&) = delete;
  LoadOnce& operator=(const LoadOnce&) = delete;

  // The value, or the loader's error.
  std::expected<T, Error> Get() {
    if (const T* value = value_.load(std::memory_order_acquire)) return *value;
    std::lock_guard<std::mutex> guard(lock_);
    if (const T* value = value_.load(std::memory_order_relaxed)) return *value;
    std::expected<T, Error> loaded = std::apply(load_, args_);
    if (!loaded) return loaded;
    const T* value = new T(std::move(*loaded));
    value_.store(value, std::memory_order_release);
    return *value;
  }

 private:
  Loader load_;
  std::tuple<Args...> args_;
  std::atomic<const T*> value_{nullptr};
  std::mutex lock_;
};

}  // namespace chart::platform
