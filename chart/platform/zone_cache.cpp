/*
 * Loads the zone under a lock; the release store then publishes zone_ to callers that skip the
 * lock.
 */
#include "chart/platform/zone_cache.hpp"

namespace chart::platform {

std::expected<Zone, Error> ZoneCache::Get() {
  if (loaded_.load(std::memory_order_acquire)) return zone_;
  std::lock_guard<std::mutex> guard(lock_);
  // Another thread may have loaded it meanwhile.
  if (loaded_.load(std::memory_order_relaxed)) return zone_;
  std::expected<Zone, Error> zone = load_(name_);
  if (!zone) return zone;
  zone_ = *zone;
  loaded_.store(true, std::memory_order_release);
  return zone_;
}

}  // namespace chart::platform
