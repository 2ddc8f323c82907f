#include "chart/platform/zone_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace chart::platform {
namespace {

// A loader that fails its first two calls, then loads the real zone; it counts its calls.
std::atomic<int> flakyCalls{0};
std::expected<Zone, Error> FlakyLoad(std::string_view name) {
  // fetch_add returns the count before the call, so calls seeing 0 and 1 fail and the one seeing 2
  // loads.
  if (flakyCalls.fetch_add(1) < 2) return std::unexpected(Error("database busy"));
  return Zone::Load(name);
}

TEST(ZoneCache, FailedLoadIsRetriedAndSuccessIsKept) {
  flakyCalls = 0;
  static ZoneCache cache("America/New_York", &FlakyLoad);  // its zone is kept for good
  auto first = cache.Get();
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error().message(), "database busy");
  EXPECT_FALSE(cache.Get());
  auto third = cache.Get();
  ASSERT_TRUE(third) << third.error().message();
  EXPECT_EQ(third->Name(), "America/New_York");
  EXPECT_EQ(flakyCalls, 3);
  EXPECT_EQ(*cache.Get(), *third);
  EXPECT_EQ(flakyCalls, 3);  // no further loads
}

TEST(ZoneCache, ManyThreadsSeeOneZoneAndOneSuccessfulLoad) {
  flakyCalls = 0;
  static ZoneCache cache("America/New_York", &FlakyLoad);  // its zone is kept for good
  constexpr int kThreads = 8;
  std::vector<std::expected<Zone, Error>> results(kThreads * 100);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) results[t * 100 + i] = cache.Get();
    });
  }
  for (auto& th : threads) th.join();
  // Two failures, then exactly one successful load that every later call reuses.
  EXPECT_EQ(flakyCalls, 3);
  int failures = 0;
  for (const auto& r : results) {
    if (!r) {
      ++failures;
      continue;
    }
    EXPECT_EQ(r->Name(), "America/New_York");
  }
  EXPECT_EQ(failures, 2);
}

TEST(ZoneCache, UnknownZoneIsAnErrorEveryTime) {
  ZoneCache cache("Not/A_Zone");
  for (int i = 0; i < 2; ++i) {
    auto z = cache.Get();
    ASSERT_FALSE(z);
    EXPECT_NE(z.error().message().find("Not/A_Zone"), std::string::npos);
  }
}

}  // namespace
}  // namespace chart::platform
