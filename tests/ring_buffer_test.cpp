/*
 * Checks a first-in, first-out buffer of std::any values: order, growth, traversal, text form and
 * statistics. Values are added at the back and taken from the front, and the tests track length
 * and capacity as they go. One test makes the contents wrap round the end of the storage before
 * reading and growing it. Reading an empty buffer must give an empty std::any, not an exception.
 */
#include "chart/ring_buffer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

// Throws std::bad_any_cast when the value is absent or not exactly an int, which fails the calling
// test.
int AsInt(const std::any& v) { return std::any_cast<int>(v); }

TEST(RingBuffer, GrowsAndKeepsOrder) {
  RingBuffer b = NewRingBuffer();
  for (int i = 1; i <= 8; ++i) {
    b.Enqueue(i);
    EXPECT_EQ(b.Len(), i);
    EXPECT_EQ(AsInt(b.Peek()), 1);
    EXPECT_EQ(AsInt(b.PeekBack()), i);
    // The fifth value finds the four slots full and doubles the capacity.
    EXPECT_EQ(b.Capacity(), i <= 4 ? 4 : 8);
  }
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(AsInt(b.Dequeue()), i);
    EXPECT_EQ(b.Len(), 8 - i);
    if (i < 8) {
      EXPECT_EQ(AsInt(b.Peek()), i + 1);
      EXPECT_EQ(AsInt(b.PeekBack()), 8);
    }
  }
  EXPECT_FALSE(b.Peek().has_value());
  EXPECT_FALSE(b.PeekBack().has_value());
  EXPECT_FALSE(b.Dequeue().has_value());
  EXPECT_EQ(b.Len(), 0);
}

TEST(RingBuffer, WrappedContentsAndTraversal) {
  RingBuffer b = NewRingBufferWithCapacity(4);
  for (int i = 1; i <= 4; ++i) b.Enqueue(i);
  // Frees two slots at the front, so 5 and 6 fit without growth and the order has to survive the
  // wrap.
  b.Dequeue();
  b.Dequeue();
  b.Enqueue(5);
  b.Enqueue(6);
  EXPECT_EQ(b.Capacity(), 4);
  std::vector<int> seen;
  b.Each([&seen](const std::any& v) { seen.push_back(AsInt(v)); });
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6}));
  std::vector<int> slice;
  for (const auto& v : b.AsSlice()) slice.push_back(AsInt(v));
  EXPECT_EQ(slice, seen);
  EXPECT_EQ(AsInt(b.PeekBack()), 6);
  b.Enqueue(7);  // grows while wrapped
  EXPECT_EQ(b.String(), "3 <= 4 <= 5 <= 6 <= 7");

  RingBuffer full;
  for (int i = 1; i <= 16; ++i) full.Enqueue(i);
  int calls = 0;
  full.Each([&calls](const std::any& v) { EXPECT_EQ(AsInt(v), ++calls); });
  EXPECT_EQ(calls, 16);
  full.Clear();
  EXPECT_EQ(full.Len(), 0);
  EXPECT_FALSE(full.Peek().has_value());
  // Clear drops the values but keeps the storage.
  EXPECT_EQ(full.Capacity(), 16);
}

TEST(RingBuffer, ZeroAndNegativeCapacity) {
  for (std::int64_t capacity : {0, -5}) {
    RingBuffer b = NewRingBufferWithCapacity(capacity);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_FALSE(b.Dequeue().has_value());
    EXPECT_FALSE(b.PeekBack().has_value());
    b.Clear();
    b.Enqueue(1);
    EXPECT_EQ(b.Capacity(), 4);
    EXPECT_EQ(AsInt(b.Peek()), 1);
  }
}

TEST(RingBuffer, TextAndStatistics) {
  RingBuffer ints;
  for (int i = 1; i <= 3; ++i) ints.Enqueue(i);
  EXPECT_EQ(ints.String(), "1 <= 2 <= 3");
  RingBuffer floats;
  floats.Enqueue(1.5);
  floats.Enqueue(2.0);
  EXPECT_EQ(floats.String(), "1.5 <= 2");
  EXPECT_EQ(RingBuffer().String(), "");

  RingBuffer mixed;
  mixed.Enqueue(1.0);
  mixed.Enqueue(2);
  // The int adds nothing to the sum but still counts in the divisor: 1.0 / 2 = 0.5.
  EXPECT_EQ(mixed.Average(), 0.5);

  RingBuffer v;
  for (double d : {1.0, 2.0, 3.0, 4.0}) v.Enqueue(d);
  // The mean is 2.5 and the squared deviations add up to 5; dividing by all 4 values gives 1.25.
  EXPECT_EQ(v.Variance(), 1.25);
  EXPECT_DOUBLE_EQ(v.StdDev(), 1.118033988749895);
  EXPECT_TRUE(std::isnan(RingBuffer().Average()));
  EXPECT_EQ(RingBuffer().Variance(), 0);
  EXPECT_EQ(RingBuffer().StdDev(), 0);
}

}  // namespace
}  // namespace chart
