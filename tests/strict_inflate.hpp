// A strict reader of zlib streams (RFC 1950 and 1951) and of the PNG files that hold them, written
// for the tests and the fuzz targets from the formats alone. It rejects whatever the formats do not
// allow, also what common decoders let pass: a length of 258 sent as code 284, the length codes
// 286 and 287 and the distance codes 30 and 31, code-length headers for more than 286 or 30 codes,
// over-subscribed and incomplete Huffman codes (except the single one-bit code the format allows),
// a stored block whose NLEN is not the complement of LEN, a distance back past the first byte,
// bytes after the checksum, and more output than the caller expects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace chart::strict {

// What a stream was made of.
struct InflateStats {
  std::size_t stored_blocks = 0;
  std::size_t fixed_blocks = 0;
  std::size_t dynamic_blocks = 0;
  std::size_t literals = 0;
  std::size_t matches = 0;
  unsigned longest_code = 0;  // bits, over the codes of every block
  std::size_t longest_distance = 0;
  std::size_t largest_block = 0;  // bytes of output of one block
};

struct Inflated {
  std::vector<std::uint8_t> data;
  std::string error;  // empty when the stream is sound
  InflateStats stats;
  bool Ok() const { return error.empty(); }
};

namespace detail {

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr int kMaxBits = 15;

// Bits from the least significant up. Reads past the end give zero bits and set overrun.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next n bits (n <= 24) without consuming them.
  std::uint32_t Peek(unsigned n) {
    while (count_ < n) {
      const std::uint32_t byte = at_ < size_ ? data_[at_] : 0;
      ++at_;
      bits_ |= byte << count_;
      count_ += 8;
    }
    return bits_ & ((std::uint32_t{1} << n) - 1);
  }
  void Drop(unsigned n) {
    bits_ >>= n;
    count_ -= n;
  }
  std::uint32_t Get(unsigned n) {
    if (n == 0) return 0;
    const std::uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // Drops the bits up to the next byte boundary.
  void Align() { Drop(count_ % 8); }
  // Bytes consumed so far, counting a partly read byte as read.
  std::size_t Position() const { return at_ - count_ / 8; }
  bool Overrun() const { return Position() > size_; }
  // Takes the next n bytes, once aligned; nullptr when fewer remain.
  const std::uint8_t* Bytes(std::size_t n) {
    const std::size_t at = Position();
    if (at > size_ || size_ - at < n) return nullptr;
    bits_ = 0;
    count_ = 0;
    at_ = at + n;
    return data_ + at;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint32_t bits_ = 0;
  unsigned count_ = 0;
};

// A canonical Huffman code as a table of every 15-bit pattern: the symbol and its length, or
// kNoCode for patterns that start no code.
struct Code {
  static constexpr std::uint16_t kNoCode = 0xffff;
  std::vector<std::uint16_t> table =
      std::vector<std::uint16_t>(std::size_t{1} << kMaxBits, kNoCode);
  int used = 0;  // symbols with a code

  // Builds the code of lengths[0..n); the error text, or empty. An incomplete code is allowed only
  // when allow_single and it is a single code of one bit (or, with allow_none, no code at all).
  std::string Build(const std::uint8_t* lengths, int n, bool allow_single, bool allow_none) {
    int count[kMaxBits + 1] = {};
    for (int i = 0; i < n; ++i) {
      if (lengths[i] > kMaxBits) return "a code longer than 15 bits";
      ++count[lengths[i]];
    }
    used = n - count[0];
    count[0] = 0;
    if (used == 0) return allow_none ? "" : "a code without symbols";
    long left = 1;  // unused patterns at each length, as in the Kraft sum
    for (int bits = 1; bits <= kMaxBits; ++bits) {
      left = 2 * left - count[bits];
      if (left < 0) return "an over-subscribed code";
    }
    if (left > 0 && !(allow_single && used == 1 && count[1] == 1)) return "an incomplete code";
    unsigned next[kMaxBits + 1] = {};
    unsigned code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
      code = (code + static_cast<unsigned>(count[bits - 1])) << 1;
      next[bits] = code;
    }
    for (int s = 0; s < n; ++s) {
      const unsigned len = lengths[s];
      if (len == 0) continue;
      unsigned c = next[len]++;
      unsigned reversed = 0;
      for (unsigned b = 0; b < len; ++b, c >>= 1) reversed = (reversed << 1) | (c & 1);
      const auto entry = static_cast<std::uint16_t>(s | (len << 9));
      for (std::size_t k = reversed; k < table.size(); k += std::size_t{1} << len) table[k] = entry;
    }
    return "";
  }
};

inline std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  while (size > 0) {
    const std::size_t n = size < 5552 ? size : 5552;
    for (std::size_t i = 0; i < n; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    data += n;
    size -= n;
  }
  return b << 16 | a;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The symbols of one block with the codes lit and dist, up to and with the end of the block.
inline std::string InflateCodes(BitReader& in, const Code& lit, const Code& dist,
                                std::size_t max_output, Inflated& result) {
  std::vector<std::uint8_t>& out = result.data;
  for (;;) {
    const std::uint16_t entry = lit.table[in.Peek(kMaxBits)];
    if (entry == Code::kNoCode) return "bits that start no literal/length code";
    in.Drop(entry >> 9);
    const unsigned symbol = entry & 0x1ff;
    if (in.Overrun()) return "the stream ends inside a block";
    if (symbol < 256) {
      if (out.size() >= max_output) return "more data than expected";
      out.push_back(static_cast<std::uint8_t>(symbol));
      ++result.stats.literals;
      continue;
    }
    if (symbol == 256) return "";
    if (symbol > 285) return "length code " + std::to_string(symbol);
    const unsigned slot = symbol - 257;
    const std::uint32_t extra = in.Get(kLengthExtra[slot]);
    if (symbol == 284 && extra == 31) return "length 258 as code 284";
    const std::size_t length = kLengthBase[slot] + extra;
    const std::uint16_t dentry = dist.table[in.Peek(kMaxBits)];
    if (dentry == Code::kNoCode) return "bits that start no distance code";
    in.Drop(dentry >> 9);
    const unsigned dsym = dentry & 0x1ff;
    if (dsym > 29) return "distance code " + std::to_string(dsym);
    const std::size_t distance = kDistanceBase[dsym] + in.Get(kDistanceExtra[dsym]);
    if (in.Overrun()) return "the stream ends inside a block";
    if (distance > out.size()) {
      return "distance " + std::to_string(distance) + " back from byte " +
             std::to_string(out.size());
    }
    if (distance > 32768) return "distance " + std::to_string(distance) + " beyond the window";
    if (max_output - out.size() < length) return "more data than expected";
    const std::size_t from = out.size() - distance;
    for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
    ++result.stats.matches;
    if (distance > result.stats.longest_distance) result.stats.longest_distance = distance;
  }
}

inline std::string InflateBlocks(BitReader& in, std::size_t max_output, Inflated& result) {
  bool final = false;
  Code lit, dist, lengthsCode;
  while (!final) {
    const std::size_t before = result.data.size();
    final = in.Get(1) != 0;
    const unsigned type = in.Get(2);
    if (in.Overrun()) return "the stream ends before its last block";
    std::string error;
    if (type == 0) {
      in.Align();
      const std::uint8_t* head = in.Bytes(4);
      if (head == nullptr) return "the stream ends inside a stored block's header";
      const unsigned len = head[0] | head[1] << 8;
      const unsigned nlen = head[2] | head[3] << 8;
      if ((len ^ 0xffffu) != nlen) return "a stored block whose NLEN is not ~LEN";
      const std::uint8_t* bytes = in.Bytes(len);
      if (bytes == nullptr) return "the stream ends inside a stored block";
      if (max_output - result.data.size() < len) return "more data than expected";
      result.data.insert(result.data.end(), bytes, bytes + len);
      ++result.stats.stored_blocks;
    } else if (type == 1) {
      std::uint8_t lengths[288 + 32];
      for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      for (int i = 0; i < 32; ++i) lengths[288 + i] = 5;
      lit = Code{};
      dist = Code{};
      lit.Build(lengths, 288, false, false);
      dist.Build(lengths + 288, 32, false, false);
      if (result.stats.longest_code < 9) result.stats.longest_code = 9;
      error = InflateCodes(in, lit, dist, max_output, result);
      ++result.stats.fixed_blocks;
    } else if (type == 2) {
      const int hlit = static_cast<int>(in.Get(5)) + 257;
      const int hdist = static_cast<int>(in.Get(5)) + 1;
      const int hclen = static_cast<int>(in.Get(4)) + 4;
      if (hlit > 286) return "a header for " + std::to_string(hlit) + " literal/length codes";
      if (hdist > 30) return "a header for " + std::to_string(hdist) + " distance codes";
      static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
      std::uint8_t clLengths[19] = {};
      for (int k = 0; k < hclen; ++k) clLengths[kOrder[k]] = static_cast<std::uint8_t>(in.Get(3));
      lengthsCode = Code{};
      if (error = lengthsCode.Build(clLengths, 19, false, false); !error.empty()) {
        return "code-length code: " + error;
      }
      std::uint8_t lengths[286 + 30] = {};
      for (int i = 0; i < hlit + hdist;) {
        const std::uint16_t entry = lengthsCode.table[in.Peek(kMaxBits)];
        if (entry == Code::kNoCode) return "bits that start no code-length code";
        in.Drop(entry >> 9);
        const unsigned symbol = entry & 0x1ff;
        int repeat = 1;
        std::uint8_t value = static_cast<std::uint8_t>(symbol);
        if (symbol == 16) {
          if (i == 0) return "code-length repeat with no length before";
          value = lengths[i - 1];
          repeat = 3 + static_cast<int>(in.Get(2));
        } else if (symbol == 17) {
          value = 0;
          repeat = 3 + static_cast<int>(in.Get(3));
        } else if (symbol == 18) {
          value = 0;
          repeat = 11 + static_cast<int>(in.Get(7));
        }
        if (in.Overrun()) return "the stream ends inside a block header";
        if (i + repeat > hlit + hdist) return "code lengths past the header's count";
        for (; repeat > 0; --repeat) lengths[i++] = value;
      }
      if (lengths[256] == 0) return "a block without an end-of-block code";
      lit = Code{};
      dist = Code{};
      if (error = lit.Build(lengths, hlit, true, false); !error.empty()) {
        return "literal/length code: " + error;
      }
      if (error = dist.Build(lengths + hlit, hdist, true, true); !error.empty()) {
        return "distance code: " + error;
      }
      for (int i = 0; i < hlit + hdist; ++i) {
        if (lengths[i] > result.stats.longest_code) result.stats.longest_code = lengths[i];
      }
      error = InflateCodes(in, lit, dist, max_output, result);
      ++result.stats.dynamic_blocks;
    } else {
      return "block type 3";
    }
    if (!error.empty()) return error;
    const std::size_t made = result.data.size() - before;
    if (made > result.stats.largest_block) result.stats.largest_block = made;
  }
  return "";
}

}  // namespace detail

// Inflates a whole zlib stream: the two-byte header (deflate, a window of at most 32 KiB, no
// dictionary), the blocks, and the Adler-32 of the data right after the last one, with nothing
// after it. Gives up with an error once the data would pass max_output bytes.
inline Inflated InflateZlib(const std::uint8_t* data, std::size_t size,
                            std::size_t max_output = SIZE_MAX) {
  Inflated result;
  if (max_output <= (std::size_t{1} << 26)) result.data.reserve(max_output);
  if (size < 2) {
    result.error = "no zlib header";
    return result;
  }
  const unsigned cmf = data[0], flg = data[1];
  if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7) {
    result.error = "not deflate with a window of at most 32 KiB";
  } else if ((cmf << 8 | flg) % 31 != 0) {
    result.error = "a zlib header whose check bits are wrong";
  } else if ((flg & 0x20) != 0) {
    result.error = "a preset dictionary";
  }
  if (!result.error.empty()) return result;
  detail::BitReader in(data + 2, size - 2);
  result.error = detail::InflateBlocks(in, max_output, result);
  if (!result.error.empty()) return result;
  in.Align();
  const std::uint8_t* adler = in.Bytes(4);
  if (adler == nullptr) {
    result.error = "the stream ends before its checksum";
  } else if (detail::BigEndian32(adler) !=
             detail::Adler32(result.data.data(), result.data.size())) {
    result.error = "a wrong Adler-32";
  } else if (in.Position() != size - 2) {
    result.error = std::to_string(size - 2 - in.Position()) + " bytes after the checksum";
  }
  return result;
}

struct PngFile {
  std::string error;  // empty when the file is sound
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int color_type = -1;
  std::vector<std::uint8_t> stream;  // the zlib stream, the IDAT chunks' data joined
  Inflated rows;                     // the filtered rows, each after its filter type byte
  bool Ok() const { return error.empty(); }
};

// Reads a non-interlaced PNG file: the signature, IHDR first, every chunk's CRC, a palette where
// the colour type needs one, the IDAT chunks one after another, IEND last with nothing after it,
// and a zlib stream (read as InflateZlib does) of exactly the rows of the image, each with a
// filter type of 0 to 4.
inline PngFile ReadPng(const std::uint8_t* file, std::size_t size) {
  PngFile png;
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(file, kSignature, 8) != 0) {
    png.error = "no PNG signature";
    return png;
  }
  std::vector<std::uint8_t>& stream = png.stream;
  bool ihdr = false, plte = false, idat = false, idatDone = false, iend = false;
  std::size_t at = 8;
  while (at < size && png.error.empty()) {
    if (iend) {
      png.error = "bytes after IEND";
      break;
    }
    if (size - at < 12) {
      png.error = "a cut chunk";
      break;
    }
    const std::uint32_t length = detail::BigEndian32(file + at);
    if (length > 0x7fffffffu || size - at - 12 < length) {
      png.error = "a chunk longer than the file";
      break;
    }
    const std::uint8_t* type = file + at + 4;
    const std::uint8_t* data = type + 4;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (detail::Crc32(type, 4 + length) != detail::BigEndian32(data + length)) {
      png.error = "a wrong CRC in " + name;
      break;
    }
    if (!ihdr && name != "IHDR") {
      png.error = "a first chunk other than IHDR";
    } else if (name == "IHDR") {
      if (ihdr || length != 13) {
        png.error = "a second or misshapen IHDR";
        break;
      }
      ihdr = true;
      png.width = detail::BigEndian32(data);
      png.height = detail::BigEndian32(data + 4);
      png.bit_depth = data[8];
      png.color_type = data[9];
      const int d = png.bit_depth;
      const bool depthOk = png.color_type == 0   ? (d == 1 || d == 2 || d == 4 || d == 8 || d == 16)
                           : png.color_type == 3 ? (d == 1 || d == 2 || d == 4 || d == 8)
                                                 : (png.color_type == 2 || png.color_type == 4 ||
                                                    png.color_type == 6) &&
                                                       (d == 8 || d == 16);
      if (png.width == 0 || png.height == 0 || png.width > 0x7fffffffu ||
          png.height > 0x7fffffffu) {
        png.error = "a size of 0 or above 2^31 - 1";
      } else if (!depthOk) {
        png.error = "a colour type and bit depth that do not go together";
      } else if (data[10] != 0 || data[11] != 0) {
        png.error = "an unknown compression or filter method";
      } else if (data[12] != 0) {
        png.error = "an interlaced image (not read here)";
      }
    } else if (name == "PLTE") {
      plte = true;
      if (idat || length == 0 || length % 3 != 0 || length > 768) png.error = "a misplaced PLTE";
    } else if (name == "IDAT") {
      if (idatDone) png.error = "IDAT chunks that are not consecutive";
      idat = true;
      stream.insert(stream.end(), data, data + length);
    } else if (name == "IEND") {
      iend = true;
      if (length != 0) png.error = "an IEND with data";
    } else if ((type[0] & 0x20) == 0) {
      png.error = "an unknown critical chunk " + name;
    }
    if (idat && name != "IDAT") idatDone = true;
    at += 12 + length;
  }
  if (png.error.empty() && !iend) png.error = "no IEND";
  if (png.error.empty() && !idat) png.error = "no IDAT";
  if (png.error.empty() && png.color_type == 3 && !plte) png.error = "a palette image without PLTE";
  if (!png.error.empty()) return png;
  const int channels = png.color_type == 2   ? 3
                       : png.color_type == 4 ? 2
                       : png.color_type == 6 ? 4
                                             : 1;
  const std::uint64_t line = (std::uint64_t{png.width} * channels * png.bit_depth + 7) / 8 + 1;
  const std::uint64_t expected = line * png.height;
  if (expected > SIZE_MAX / 4) {
    png.error = "an image too large to read here";
    return png;
  }
  png.rows = InflateZlib(stream.data(), stream.size(), static_cast<std::size_t>(expected));
  if (!png.rows.Ok()) {
    png.error = "image data: " + png.rows.error;
    return png;
  }
  if (png.rows.data.size() != expected) {
    png.error = "image data of " + std::to_string(png.rows.data.size()) + " bytes, not " +
                std::to_string(expected);
    return png;
  }
  for (std::uint64_t y = 0; y < png.height; ++y) {
    if (png.rows.data[y * line] > 4) {
      png.error = "row " + std::to_string(y) + " has filter type " +
                  std::to_string(png.rows.data[y * line]);
      break;
    }
  }
  return png;
}

}  // namespace chart::strict
