#include "chart/platform/thread_buffers.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace chart::platform {
namespace {

struct TestUse;
using Pool = ThreadBuffers<std::vector<char>, TestUse, 2>;

std::vector<char> WithRoom(std::size_t bytes) {
  std::vector<char> v;
  v.reserve(bytes);
  return v;
}

// Gives back buffers of these many bytes in turn, then takes with each of takes, and returns the
// capacities taken (0: nothing kept fitted).
std::vector<std::size_t> GiveAndTake(const std::vector<std::size_t>& gives,
                                     const std::vector<std::size_t>& takes) {
  std::vector<std::size_t> taken;
  std::thread([&] {
    Pool::Take();  // makes the thread's kept buffers
    for (const std::size_t bytes : gives) {
      std::vector<char> v = WithRoom(bytes);
      Pool::Give(v);
      EXPECT_EQ(v.capacity(), 0u);  // always taken from the giver
    }
    for (const std::size_t size : takes) taken.push_back(Pool::Take(size).capacity());
  }).join();
  return taken;
}

TEST(ThreadBuffers, KeepsTheLargestWithinTheLimit) {
  constexpr std::size_t kLimit = kKeptBufferLimit;
  struct Case {
    std::vector<std::size_t> gives;
    std::vector<std::size_t> takes;
    std::vector<std::size_t> taken;
  };
  const Case cases[] = {
      // The two largest are kept; each take has the smallest that fits.
      {{1000, 8000, 4000}, {5000, 0, 0}, {8000, 4000, 0}},
      {{4000, 8000}, {9000, 0, 0}, {0, 4000, 8000}},
      // Up to the limit, and not one byte more.
      {{kLimit + 1, 100}, {0, 0}, {100, 0}},
      {{kLimit, 100}, {200}, {kLimit}},
      // A buffer no larger than both kept ones is freed.
      {{4000, 8000, 2000, 4000}, {0, 0, 0}, {4000, 8000, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(GiveAndTake(c.gives, c.takes), c.taken);
}

TEST(ThreadBuffers, TakenBufferKeepsItsStorageAndContents) {
  std::thread([] {
    using Strings = ThreadBuffers<std::string, TestUse>;
    Strings::Take();
    std::string s(5000, 'x');
    const char* const at = s.data();
    Strings::Give(s);
    EXPECT_TRUE(s.empty());
    const std::string taken = Strings::Take();
    EXPECT_EQ(taken.data(), at);
    EXPECT_EQ(taken, std::string(5000, 'x'));
    EXPECT_EQ(Strings::Bytes(std::string()), 0u);  // the room inside a string is not storage
  }).join();
}

TEST(ThreadBuffers, GivingBackNeverMakesTheKeptBuffers) {
  std::size_t taken = 1;
  std::thread([&taken] {
    std::vector<char> v = WithRoom(4000);
    Pool::Give(v);  // the thread has no kept buffers yet: freed
    taken = Pool::Take().capacity();
  }).join();
  EXPECT_EQ(taken, 0u);
}

// A thread_local made before the thread's kept buffers is destroyed after them, at the thread's
// exit: what it gives back then is freed (the sanitizer build checks the freeing).
struct GiveAtExit {
  std::vector<char> buffer;
  std::size_t* left;
  std::size_t* taken;
  ~GiveAtExit() {
    Pool::Give(buffer);
    *left = buffer.capacity();
    *taken = Pool::Take().capacity();
  }
};

TEST(ThreadBuffers, GivingBackAfterTheKeptBuffersAreGoneFrees) {
  std::size_t left = 1;
  std::size_t taken = 1;
  std::thread([&] {
    thread_local GiveAtExit late{{}, &left, &taken};
    Pool::Take();
    late.buffer = WithRoom(4000);
  }).join();
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(taken, 0u);
}

}  // namespace
}  // namespace chart::platform
