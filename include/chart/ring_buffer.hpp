// A growable first-in, first-out queue of values of any kind in a circular array, with the
// mean, population variance and standard deviation of the doubles it holds. The Bollinger band
// series keeps its moving window in one.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/export.hpp"

namespace chart {

class CHART_EXPORT RingBuffer {
 public:
  // An empty buffer of capacity 4.
  RingBuffer() : RingBuffer(4) {}
  // An empty buffer of the given capacity; a negative capacity counts as 0.
  explicit RingBuffer(std::int64_t capacity);

  std::int64_t Len() const { return static_cast<std::int64_t>(size_); }
  std::int64_t Capacity() const { return static_cast<std::int64_t>(array_.size()); }

  // Appends at the back, doubling the storage (at least +4) when it is full.
  void Enqueue(std::any object);
  // Removes and returns the oldest item; the empty value when there is none.
  std::any Dequeue();
  // The oldest and the newest item, not removed; the empty value when there is none.
  std::any Peek() const;
  std::any PeekBack() const;
  // Removes every item; the capacity stays.
  void Clear();
  // The items, oldest first.
  std::vector<std::any> AsSlice() const;
  // Calls consumer once per item, oldest first.
  void Each(const std::function<void(const std::any&)>& consumer) const;
  // The items printed in their shortest form, oldest first, joined by " <= ".
  std::string String() const;

  // Statistics over the items that hold a double; other items count in Len only.
  // Average of an empty buffer is NaN; Variance and StdDev of an empty buffer are 0.
  double Average() const;
  double Variance() const;
  double StdDev() const;

 private:
  void setCapacity(std::size_t capacity);
  template <class F>
  void forEach(F&& f) const;

  std::vector<std::any> array_;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  std::size_t size_ = 0;
};

inline RingBuffer NewRingBuffer() { return RingBuffer(); }
inline RingBuffer NewRingBufferWithCapacity(std::int64_t capacity) { return RingBuffer(capacity); }

}  // namespace chart
