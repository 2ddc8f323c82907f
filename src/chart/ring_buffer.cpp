/*
 * Keeps a first-in, first-out queue of std::any values in a circular array that grows when full.
 * The item i places from the front is at (head_ + i) modulo the array size, and tail_ is the slot
 * for the next item. head_ equals tail_ both when empty and when full, so size_ alone tells the
 * two apart.
 */
#include "chart/ring_buffer.hpp"

#include <cmath>
#include <limits>

#include "chart/value_text.hpp"

namespace chart {

RingBuffer::RingBuffer(std::int64_t capacity)
    : array_(capacity > 0 ? static_cast<std::size_t>(capacity) : 0) {}

template <class F>
void RingBuffer::forEach(F&& f) const {
  // The modulo is not reached while the array has no slots, because size_ is then 0.
  for (std::size_t i = 0; i < size_; ++i) f(array_[(head_ + i) % array_.size()]);
}

// The capacity must be at least size_. Items are moved to the front in queue order, and tail_
// wraps to 0 when they fill the new array.
void RingBuffer::setCapacity(std::size_t capacity) {
  std::vector<std::any> storage(capacity);
  for (std::size_t i = 0; i < size_; ++i)
    storage[i] = std::move(array_[(head_ + i) % array_.size()]);
  array_ = std::move(storage);
  head_ = 0;
  tail_ = size_ == capacity ? 0 : size_;
}

void RingBuffer::Enqueue(std::any object) {
  if (size_ == array_.size()) {
    // Doubles, but adds at least 4 slots: 0 becomes 4, 3 becomes 7, 10 becomes 20.
    std::size_t capacity = array_.size() * 2;
    if (capacity < array_.size() + 4) capacity = array_.size() + 4;
    setCapacity(capacity);
  }
  array_[tail_] = std::move(object);
  tail_ = (tail_ + 1) % array_.size();
  ++size_;
}

std::any RingBuffer::Dequeue() {
  if (size_ == 0) return {};
  std::any item = array_[head_];
  head_ = (head_ + 1) % array_.size();
  --size_;
  return item;
}

std::any RingBuffer::Peek() const { return size_ == 0 ? std::any() : array_[head_]; }

std::any RingBuffer::PeekBack() const {
  if (size_ == 0) return {};
  return array_[tail_ == 0 ? array_.size() - 1 : tail_ - 1];
}

void RingBuffer::Clear() {
  for (std::size_t i = 0; i < size_; ++i) array_[(head_ + i) % array_.size()].reset();
  head_ = tail_ = size_ = 0;
}

std::vector<std::any> RingBuffer::AsSlice() const {
  std::vector<std::any> out;
  out.reserve(size_);
  forEach([&out](const std::any& v) { out.push_back(v); });
  return out;
}

void RingBuffer::Each(const std::function<void(const std::any&)>& consumer) const {
  forEach([&consumer](const std::any& v) { consumer(v); });
}

std::string RingBuffer::String() const {
  std::string out;
  bool first = true;
  forEach([&](const std::any& v) {
    if (!first) out += " <= ";
    first = false;
    out += AnyToText(v);
  });
  return out;
}

double RingBuffer::Average() const {
  if (size_ == 0) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0;
  forEach([&sum](const std::any& v) {
    // Only a stored double adds to the sum, yet every item counts in the divisor: 2.0, a string
    // and 4.0 average 2.
    if (const double* d = std::any_cast<double>(&v)) sum += *d;
  });
  return sum / static_cast<double>(size_);
}

double RingBuffer::Variance() const {
  if (size_ == 0) return 0;
  double mean = Average();
  double sum = 0;
  forEach([&](const std::any& v) {
    if (const double* d = std::any_cast<double>(&v)) sum += (*d - mean) * (*d - mean);
  });
  // Divides by the full count, not one less: 1.0 and 3.0 give 1.
  return sum / static_cast<double>(size_);
}

double RingBuffer::StdDev() const { return std::pow(Variance(), 0.5); }

}  // namespace chart
