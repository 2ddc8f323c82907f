// A time zone loaded from its zone file on first use and kept for the life of the process,
// for zones that many calls need (the market hours count in US Eastern time).
#pragma once

#include <string_view>

#include "chart/platform/load_once.hpp"
#include "chart/platform/time.hpp"

namespace chart::platform {

// Safe to use from any thread. A load that fails is not kept: the next Get tries again.
class ZoneCache : public LoadOnce<Zone, std::string_view> {
 public:
  // `name` must outlive the cache (a string literal). `load` reads the zone; Zone::Load unless a
  // caller substitutes its own.
  constexpr explicit ZoneCache(std::string_view name, Loader load = &Zone::Load) noexcept
      : LoadOnce(load, name) {}
};

}  // namespace chart::platform
