// Reads the values of a fuzz case from its bytes, front to back. Every read succeeds: once the
// bytes run out, reads give zeros, empty texts and the low end of each range, so any input
// decodes to some record.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace chart::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::size_t Remaining() const { return size_ - std::min(at_, size_); }

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }

  // Little-endian bytes of a 64-bit word; missing bytes are zeros.
  std::uint64_t Word(int bytes = 8) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t{Byte()} << (8 * i);
    return v;
  }

  // A value in [lo, hi], read from as few bytes as the span needs.
  std::int64_t Int(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    int bytes = 1;
    while (bytes < 8 && (span >> (8 * bytes)) != 0) ++bytes;
    std::uint64_t v = Word(bytes);
    if (span != std::numeric_limits<std::uint64_t>::max()) v %= span + 1;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + v);
  }

  // Any double, ordinary ones most often: small integers and fractions, the values that break
  // arithmetic (NaN, infinities, the extremes, subnormals, negative zero) and raw bit patterns.
  double Double() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (Byte() % 24) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return kInf;
      case 2:
        return -kInf;
      case 3:
        return std::numeric_limits<double>::max();
      case 4:
        return std::numeric_limits<double>::lowest();
      case 5:
        return std::numeric_limits<double>::denorm_min();
      case 6:
        return -0.0;
      case 7:
        return std::bit_cast<double>(Word());
      case 8:
        return static_cast<double>(Int(-9223372036854775807LL - 1, 9223372036854775807LL));
      case 9:
        return static_cast<double>(Int(-32768, 32767)) * 1e15;
      case 10:
        return static_cast<double>(Int(-32768, 32767)) * 1e-9;
      case 11:
        return 0.0;
      default:
        return static_cast<double>(Int(-32768, 32767)) / static_cast<double>(Int(1, 256));
    }
  }

  // A double in [lo, hi] most of the time, else any double.
  double Size(double lo, double hi) {
    if (Byte() % 8 == 0) return Double();
    return lo + (hi - lo) * static_cast<double>(Word(2)) / 65535.0;
  }

  // Up to max bytes, any bytes.
  std::string Text(std::size_t max) {
    std::size_t n = static_cast<std::size_t>(Int(0, static_cast<std::int64_t>(max)));
    n = std::min(n, Remaining());
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }

  std::vector<double> Doubles(std::size_t max) {
    std::vector<double> v(static_cast<std::size_t>(Int(0, static_cast<std::int64_t>(max))));
    for (double& d : v) d = Double();
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace chart::fuzz
