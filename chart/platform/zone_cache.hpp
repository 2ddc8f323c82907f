// A time zone loaded from the system database on first use and kept for the life of the process,
// for zones that many calls need (the market hours count in US Eastern time).
#pragma once

#include <atomic>
#include <expected>
#include <mutex>
#include <string_view>

#include "chart/platform/error.hpp"
#include "chart/platform/time.hpp"

namespace chart::platform {

// Safe to use from any thread. A load that fails is not kept: the next Get tries again. A cache
// is constant-initialised, so one at namespace scope is ready before any code runs.
class ZoneCache {
 public:
  using Loader = std::expected<Zone, Error> (*)(std::string_view name);

  // `name` must outlive the cache (a string literal). `load` reads the zone; the system database
  // unless a caller substitutes its own.
  constexpr explicit ZoneCache(std::string_view name, Loader load = &Zone::Load) noexcept
      : name_(name), load_(load) {}
  ZoneCache(const ZoneCache&) = delete;
  ZoneCache& operator=(const ZoneCache&) = delete;

  // The zone, or the loader's error. Once a load has succeeded this takes no lock.
  std::expected<Zone, Error> Get();

 private:
  std::string_view name_;
  Loader load_;
  std::atomic<bool> loaded_{false};
  Zone zone_;  // written once, under lock_, before loaded_ is set
  std::mutex lock_;
};

}  // namespace chart::platform
