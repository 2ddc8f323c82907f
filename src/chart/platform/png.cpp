#include "chart/platform/png.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "chart/platform/debug_check.hpp"
#include "chart/platform/thread_buffers.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if CHART_PNG_LIBDEFLATE
#include <libdeflate.h>
#else
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#endif

namespace chart::platform {

namespace {

// One row of opaque pixels as RGB; returns whether every pixel was opaque (when not, the row
// written is of no use).
bool convertOpaqueRow(const std::uint8_t* src, int width, std::uint8_t* dst) {
  int x = 0;
  std::uint32_t alpha = 0xff;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels at a time: two words of eight bytes in, each giving six bytes out, stored as
    // eight that the next pixel's bytes overwrite (so a fifth pixel must follow).
    std::uint64_t all = ~std::uint64_t{0};
    for (; x + 5 <= width; x += 4, src += 16, dst += 12) {
      std::uint64_t p[2];
      std::memcpy(p, src, 16);
      all &= p[0] & p[1];
      const std::uint64_t w0 = (p[0] & 0xffffffu) | ((p[0] >> 8) & 0xffffff000000u);
      const std::uint64_t w1 = (p[1] & 0xffffffu) | ((p[1] >> 8) & 0xffffff000000u);
      std::memcpy(dst, &w0, 8);
      std::memcpy(dst + 6, &w1, 8);
    }
    alpha = static_cast<std::uint32_t>((all >> 24) & (all >> 56) & 0xff);
  }
  for (; x < width; ++x, src += 4, dst += 3) {
    std::memcpy(dst, src, 3);
    alpha &= src[3];
  }
  return alpha == 0xff;
}

// One image row in PNG form: RGB, or RGBA with each colour channel c of alpha a turned back into
// round(c * 255 / a), the exact inverse of premultiplying with rounding.
void convertRow(const std::uint8_t* src, int width, bool opaque, std::uint8_t* dst) {
  if (opaque) {
    convertOpaqueRow(src, width, dst);
    return;
  }
  for (int x = 0; x < width; ++x, src += 4, dst += 4) {
    const unsigned a = src[3];
    if (a == 255) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    } else if (a == 0) {
      dst[0] = dst[1] = dst[2] = 0;
    } else {
      for (int i = 0; i < 3; ++i) {
        const unsigned c = (src[i] * 255u + a / 2) / a;
        dst[i] = static_cast<std::uint8_t>(c > 255 ? 255 : c);
      }
    }
    dst[3] = static_cast<std::uint8_t>(a);
  }
}

// Whether every pixel is opaque: the bytes are and-ed together a few KiB at a time (a loop the
// compiler vectorises), and the alpha lanes of the result checked after each.
bool isOpaque(const RgbaImage& image) {
  const std::span<const std::uint8_t> pix = image.Pixels();
  const std::uint8_t* const p = pix.data();
  const std::size_t words = pix.size() / 8;
  constexpr std::size_t kChunk = 512;  // words
  for (std::size_t at = 0; at < words; at += kChunk) {
    std::uint64_t all = ~std::uint64_t{0};
    for (std::size_t i = at, end = std::min(words, at + kChunk); i < end; ++i) {
      std::uint64_t w;
      std::memcpy(&w, p + 8 * i, 8);
      all &= w;
    }
    std::uint8_t lanes[8];
    std::memcpy(lanes, &all, 8);
    if ((lanes[3] & lanes[7]) != 0xff) return false;
  }
  return pix.size() % 8 == 0 || pix[pix.size() - 1] == 255;
}

#if CHART_PNG_LIBDEFLATE
std::uint32_t crc32Of(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return libdeflate_crc32(crc, data, size);
}
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
  return libdeflate_adler32(adler, data, size);
}
#else
std::uint32_t crc32Of(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(adler32_z(adler, data, size));
}
#endif

// The filter type bytes of the PNG format, which PngFilter's first five values equal.
enum : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
static_assert(static_cast<int>(PngFilter::Sub) == kSub &&
              static_cast<int>(PngFilter::Paeth) == kPaeth);

#if CHART_PNG_LIBDEFLATE  // libpng filters the rows itself

inline std::uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Filters row cur (n bytes, bpp to a pixel) against prev, the row above (all zero above the first
// row), into out.
void filterRow(std::uint8_t type, const std::uint8_t* cur, const std::uint8_t* prev, std::size_t n,
               std::size_t bpp, std::uint8_t* out) {
  const std::size_t head = std::min(bpp, n);
  switch (type) {
    case kNone:
      std::memcpy(out, cur, n);
      break;
    case kSub:
      std::memcpy(out, cur, head);
      for (std::size_t i = bpp; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(cur[i] - cur[i - bpp]);
      break;
    case kUp:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
      break;
    case kAverage:
      for (std::size_t i = 0; i < head; ++i)
        out[i] = static_cast<std::uint8_t>(cur[i] - prev[i] / 2);
      for (std::size_t i = bpp; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(cur[i] - (cur[i - bpp] + prev[i]) / 2);
      }
      break;
    default:  // kPaeth; left of the first pixel, a and c are 0 and the predictor is b
      for (std::size_t i = 0; i < head; ++i) out[i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
      for (std::size_t i = bpp; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(cur[i] - paeth(cur[i - bpp], prev[i], prev[i - bpp]));
      }
      break;
  }
}

// How well a filtered row is likely to compress, as libpng judges it: the sum of its bytes taken
// as signed values, without sign. Smaller is better.
std::uint64_t filterCost(const std::uint8_t* row, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += row[i] < 128 ? row[i] : 256 - row[i];
  return sum;
}

// Fills raw with the image's rows, each after its filter type byte, filtered with filter.
void filterImage(const RgbaImage& image, bool opaque, PngFilter filter, std::uint8_t* raw) {
  const auto height = static_cast<std::size_t>(image.Height());
  const std::size_t bpp = opaque ? 3 : 4;
  const std::size_t n = static_cast<std::size_t>(image.Width()) * bpp;
  const std::size_t line = n + 1;
  if (filter == PngFilter::None) {
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* out = raw + y * line;
      out[0] = kNone;
      convertRow(image.Row(static_cast<int>(y)).data(), image.Width(), opaque, out + 1);
    }
    return;
  }
  // The unfiltered row and the one above it; then, for Adaptive, a row for each other filter.
  const bool adaptive = filter == PngFilter::Adaptive;
  std::vector<std::uint8_t> rows((adaptive ? 6 : 2) * n, 0);
  std::uint8_t* cur = rows.data();
  std::uint8_t* prev = cur + n;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* out = raw + y * line;
    convertRow(image.Row(static_cast<int>(y)).data(), image.Width(), opaque, cur);
    if (!adaptive) {
      out[0] = static_cast<std::uint8_t>(filter);
      filterRow(out[0], cur, prev, n, bpp, out + 1);
    } else {
      // As libpng does: the cheapest filter, None on a tie, then in the order of the types.
      std::uint8_t best = kNone;
      const std::uint8_t* best_row = cur;
      std::uint64_t best_cost = filterCost(cur, n);
      for (std::uint8_t type = kSub; type <= kPaeth; ++type) {
        std::uint8_t* candidate = rows.data() + (1 + type) * n;
        filterRow(type, cur, prev, n, bpp, candidate);
        const std::uint64_t cost = filterCost(candidate, n);
        if (cost < best_cost) {
          best = type;
          best_row = candidate;
          best_cost = cost;
        }
      }
      out[0] = best;
      std::memcpy(out + 1, best_row, n);
    }
    std::swap(cur, prev);
  }
}

#endif

std::uint8_t* putU32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
  return out + 4;
}

// Writes one chunk at out: length, type, data and the CRC of type and data; returns its end.
std::uint8_t* putChunk(std::uint8_t* out, const char (&type)[5], const std::uint8_t* data,
                       std::size_t size) {
  out = putU32(out, static_cast<std::uint32_t>(size));
  std::uint8_t* const start = out;
  std::memcpy(out, type, 4);
  if (size != 0) std::memcpy(out + 4, data, size);
  out += 4 + size;
  return putU32(out, crc32Of(0, start, 4 + size));
}

// The largest chunk the format allows is 2^31 - 1 bytes; longer data goes into several IDATs.
constexpr std::size_t kMaxChunk = 0x7fffffff;

// The PNG file of a width x height image whose filtered rows compressed to the zlib stream.
std::vector<std::uint8_t> pngFile(std::size_t width, std::size_t height, bool opaque,
                                  const std::uint8_t* zlib, std::size_t size) {
  const std::size_t idats = (size + kMaxChunk - 1) / kMaxChunk;
  std::vector<std::uint8_t> file(8 + (12 + 13) + 12 * idats + size + 12);
  std::uint8_t* out = file.data();
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::memcpy(out, signature, 8);
  out += 8;
  std::uint8_t ihdr[13] = {};
  putU32(ihdr, static_cast<std::uint32_t>(width));
  putU32(ihdr + 4, static_cast<std::uint32_t>(height));
  ihdr[8] = 8;               // bits per channel
  ihdr[9] = opaque ? 2 : 6;  // RGB or RGBA; compression, filter method and interlace stay 0
  out = putChunk(out, "IHDR", ihdr, sizeof ihdr);
  for (std::size_t at = 0; at < size; at += kMaxChunk) {
    out = putChunk(out, "IDAT", zlib + at, std::min(kMaxChunk, size - at));
  }
  putChunk(out, "IEND", nullptr, 0);
  return file;
}

// ---------------------------------------------------------------------------------------------
// Our own deflate compressor, made for chart images: large flat areas, thin lines, text. At each
// position it tries the previous pixel (runs), the pixel above (rows that repeat the row above)
// and the last two places where the same three bytes, one pixel, were seen (repeated glyphs and
// shapes), takes the longest match greedily and codes each block of matches with Huffman codes of
// its own, or stores the block when that is smaller (noise). Flat areas pass in steps of 258 bytes
// compared eight at a time. Measured on the example gallery and 1024x400 line, bar and pie charts:
// 2 to 3.5 times faster than libdeflate at level 1, files from 20% smaller to 2% larger than
// libdeflate's at level 6. (Hashing four bytes, or one place a hash, gave files up to 20% larger on
// text; lazy matching and smaller blocks gained nothing.)

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMinMatch = 3;
constexpr int kHashBits = 11;     // 16 KiB of places: chart images have few colours
constexpr std::size_t kWays = 2;  // places kept for each hash, the latest first
constexpr std::size_t kBlockSequences = std::size_t{1} << 15;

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

// The length slot (0..28, code 257 + slot) of each match length 0..258.
constexpr auto kLengthSlot = [] {
  std::array<std::uint8_t, kMaxMatch + 1> slot{};
  for (std::size_t len = kMinMatch; len <= kMaxMatch; ++len) {
    std::uint8_t s = 0;
    while (s + 1 < 29 && kLengthBase[s + 1] <= len) ++s;
    slot[len] = s;
  }
  return slot;
}();

// The distance slot (0..29) of distance d, 1..32768.
inline unsigned distanceSlot(std::size_t d) {
  CHART_DEBUG_CHECK(d >= 1 && d <= kWindow);
  const auto v = static_cast<unsigned>(d - 1);
  if (v < 4) return v;
  const unsigned k = static_cast<unsigned>(std::bit_width(v)) - 1;
  return 2 * k + ((v >> (k - 1)) & 1);
}

// A hash of the three bytes at p, one RGB pixel (p[3] is read, not used).
inline std::uint32_t hash3(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) {
    v &= 0xffffffu;
  } else {
    v >>= 8;
  }
  return (v * 0x9E3779B1u) >> (32 - kHashBits);
}

// How many bytes from a and b agree, up to max.
inline std::size_t matchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t max) {
  std::size_t n = 0;
  // Flat areas and repeated rows pass 32 bytes at a time.
#if defined(__SSE2__)
  while (n + 32 <= max) {
    const auto load = [](const std::uint8_t* p) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const auto same = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(load(a + n), load(b + n))) |
        (_mm_movemask_epi8(_mm_cmpeq_epi8(load(a + n + 16), load(b + n + 16))) << 16));
    if (same != 0xffffffffu) return n + static_cast<std::size_t>(std::countr_one(same));
    n += 32;
  }
#else
  while (n + 32 <= max) {
    std::uint64_t x[4], y[4];
    std::memcpy(x, a + n, 32);
    std::memcpy(y, b + n, 32);
    if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0) break;
    n += 32;
  }
#endif
  while (n + 8 <= max) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (const std::uint64_t diff = x ^ y; diff != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return n + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
      } else {
        return n + static_cast<std::size_t>(std::countl_zero(diff)) / 8;
      }
    }
    n += 8;
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

// Writes bits from the least significant up, as deflate packs them.
struct BitWriter {
  std::uint8_t* out;
  std::uint64_t bits = 0;
  unsigned count = 0;  // always below 32 between calls

  void put(std::uint32_t value, unsigned n) {  // n <= 32
    bits |= static_cast<std::uint64_t>(value) << count;
    count += n;
    if (count >= 32) {
      const auto word = static_cast<std::uint32_t>(bits);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, 4);
      } else {
        out[0] = static_cast<std::uint8_t>(word);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        out[2] = static_cast<std::uint8_t>(word >> 16);
        out[3] = static_cast<std::uint8_t>(word >> 24);
      }
      out += 4;
      bits >>= 32;
      count -= 32;
    }
  }
  // Pads with zero bits to a whole byte and writes out every pending byte.
  void flush() {
    while (count > 0) {
      *out++ = static_cast<std::uint8_t>(bits);
      bits >>= 8;
      count = count > 8 ? count - 8 : 0;
    }
    bits = 0;
  }
};

// Huffman code lengths for freq[0..n), none longer than limit; unused symbols get 0. Needs at
// least two used symbols. Frequencies are halved until the optimal code fits the limit.
void huffmanLengths(const std::uint32_t* freq, int n, int limit, std::uint8_t* lengths) {
  constexpr int kMax = 286;
  std::uint32_t f[kMax];
  std::copy(freq, freq + n, f);
  int leaves[kMax];
  std::uint32_t weight[2 * kMax];
  int parent[2 * kMax];
  std::uint8_t depth[2 * kMax];
  for (;;) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (f[i] != 0) leaves[m++] = i;
    }
    std::sort(leaves, leaves + m, [&](int a, int b) { return f[a] != f[b] ? f[a] < f[b] : a < b; });
    for (int k = 0; k < m; ++k) weight[k] = f[leaves[k]];
    // Two queues: the sorted leaves and the inner nodes, which are made in increasing weight.
    int leaf = 0, inner = m, next = m;
    auto smallest = [&] {
      if (leaf < m && (inner >= next || weight[leaf] <= weight[inner])) return leaf++;
      return inner++;
    };
    while (next < 2 * m - 1) {
      const int a = smallest();
      const int b = smallest();
      weight[next] = weight[a] + weight[b];
      parent[a] = parent[b] = next;
      ++next;
    }
    depth[2 * m - 2] = 0;
    int deepest = 0;
    for (int k = 2 * m - 3; k >= 0; --k) {
      depth[k] = static_cast<std::uint8_t>(depth[parent[k]] + 1);
      deepest = std::max<int>(deepest, depth[k]);
    }
    if (deepest <= limit) {
      std::fill(lengths, lengths + n, std::uint8_t{0});
      for (int k = 0; k < m; ++k) lengths[leaves[k]] = depth[k];
      return;
    }
    for (int i = 0; i < n; ++i) f[i] = (f[i] + 1) / 2;
  }
}

// Whether count[1..15] codes of each length make a complete prefix code (deflate allows no other
// here: each block has at least two symbols of each code).
bool isCompleteCode(const unsigned* count) {
  unsigned long space = 0;
  for (int bits = 1; bits < 16; ++bits) {
    space += static_cast<unsigned long>(count[bits]) << (15 - bits);
  }
  return space == 1ul << 15;
}

// The canonical codes of the lengths, bit-reversed for BitWriter.
void huffmanCodes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
  unsigned count[16] = {};
  for (int i = 0; i < n; ++i) {
    CHART_DEBUG_CHECK(lengths[i] <= 15);
    ++count[lengths[i]];
  }
  count[0] = 0;
  CHART_DEBUG_CHECK(isCompleteCode(count));
  unsigned next[16] = {};
  unsigned code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int i = 0; i < n; ++i) {
    const unsigned len = lengths[i];
    if (len == 0) continue;
    unsigned c = next[len]++;
    unsigned reversed = 0;
    for (unsigned b = 0; b < len; ++b, c >>= 1) reversed = (reversed << 1) | (c & 1);
    codes[i] = static_cast<std::uint16_t>(reversed);
  }
}

// Makes sure that at least two symbols of freq[0..n) are used, as a complete code needs.
void atLeastTwo(std::uint32_t* freq, int n) {
  int used = 0;
  for (int i = 0; i < n; ++i) used += freq[i] != 0;
  for (int i = 0; used < 2; ++i) {
    if (freq[i] == 0) {
      freq[i] = 1;
      ++used;
    }
  }
}

// A literal (distance 0, the byte in value) or a match (value bytes back distance bytes).
struct Sequence {
  std::uint16_t value;
  std::uint16_t distance;
};

struct Block {
  const Sequence* sequences;
  std::size_t count;
  std::uint32_t literals[286];  // frequencies, 256 the end of the block
  std::uint32_t distances[30];
};

// Writes the bytes in stored blocks, the last one final when final.
void putStored(BitWriter& bw, const std::uint8_t* data, std::size_t size, bool final) {
  do {
    const std::size_t part = std::min<std::size_t>(size, 65535);
    CHART_DEBUG_CHECK(part <= 65535);
    size -= part;
    bw.put(final && size == 0 ? 1 : 0, 3);
    bw.flush();
    const auto len = static_cast<std::uint16_t>(part);
    const auto nlen = static_cast<std::uint16_t>(~len);
    bw.out[0] = static_cast<std::uint8_t>(len);
    bw.out[1] = static_cast<std::uint8_t>(len >> 8);
    bw.out[2] = static_cast<std::uint8_t>(nlen);
    bw.out[3] = static_cast<std::uint8_t>(nlen >> 8);
    std::memcpy(bw.out + 4, data, part);
    bw.out += 4 + part;
    data += part;
  } while (size != 0);
}

// Writes the block of sequences that covers data[0..size) with its own Huffman codes, or stored
// when that is no larger.
void putBlock(BitWriter& bw, Block& block, const std::uint8_t* data, std::size_t size, bool final) {
  block.literals[256] = 1;
  atLeastTwo(block.literals, 286);
  atLeastTwo(block.distances, 30);
  std::uint8_t litLengths[286];
  std::uint8_t distLengths[30];
  huffmanLengths(block.literals, 286, 15, litLengths);
  huffmanLengths(block.distances, 30, 15, distLengths);
  int hlit = 286;
  while (hlit > 257 && litLengths[hlit - 1] == 0) --hlit;
  int hdist = 30;
  while (hdist > 1 && distLengths[hdist - 1] == 0) --hdist;
  std::uint8_t lengths[286 + 30];  // both sets of code lengths, as the block header gives them
  std::copy(litLengths, litLengths + hlit, lengths);
  std::copy(distLengths, distLengths + hdist, lengths + hlit);

  // The code lengths, run-length coded: 16 repeats the previous 3..6 times, 17 and 18 give 3..10
  // and 11..138 zeros.
  std::uint8_t rle[286 + 30];
  std::uint8_t rleExtra[286 + 30];
  int runs = 0;
  std::uint32_t clFreq[19] = {};
  const int total = hlit + hdist;
  for (int i = 0; i < total;) {
    const std::uint8_t len = lengths[i];
    int run = 1;
    while (i + run < total && lengths[i + run] == len) ++run;
    i += run;
    if (len == 0) {
      while (run >= 11) {
        const int take = std::min(run, 138);
        rle[runs] = 18;
        rleExtra[runs++] = static_cast<std::uint8_t>(take - 11);
        run -= take;
      }
      if (run >= 3) {
        rle[runs] = 17;
        rleExtra[runs++] = static_cast<std::uint8_t>(run - 3);
        run = 0;
      }
    } else {
      rle[runs] = len;
      rleExtra[runs++] = 0;
      --run;
      while (run >= 3) {
        const int take = std::min(run, 6);
        rle[runs] = 16;
        rleExtra[runs++] = static_cast<std::uint8_t>(take - 3);
        run -= take;
      }
    }
    for (; run > 0; --run) {
      rle[runs] = len;
      rleExtra[runs++] = 0;
    }
  }
  for (int k = 0; k < runs; ++k) ++clFreq[rle[k]];
  atLeastTwo(clFreq, 19);
  std::uint8_t clLengths[19];
  huffmanLengths(clFreq, 19, 7, clLengths);
  static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
  int hclen = 19;
  while (hclen > 4 && clLengths[kOrder[hclen - 1]] == 0) --hclen;

  // The exact size of both forms, in bits.
  std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(hclen);
  static constexpr std::uint8_t kClExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 2, 3, 7};
  for (int k = 0; k < 19; ++k) {
    if (clFreq[k] != 0) bits += std::uint64_t{clFreq[k]} * (clLengths[k] + kClExtra[k]);
  }
  for (int s = 0; s < 286; ++s) {
    const std::uint64_t extra = s > 256 ? kLengthExtra[s - 257] : 0;
    bits += std::uint64_t{block.literals[s]} * (litLengths[s] + extra);
  }
  for (int s = 0; s < 30; ++s) {
    bits += std::uint64_t{block.distances[s]} * (distLengths[s] + kDistanceExtra[s]);
  }
  const std::uint64_t storedBits =
      (static_cast<std::uint64_t>(size) + 5 * ((size + 65534) / 65535 + 1)) * 8;
  if (storedBits <= bits) {
    putStored(bw, data, size, final);
    return;
  }

  std::uint16_t litCodes[286];
  std::uint16_t distCodes[30];
  std::uint16_t clCodes[19];
  huffmanCodes(litLengths, 286, litCodes);
  huffmanCodes(distLengths, 30, distCodes);
  huffmanCodes(clLengths, 19, clCodes);
  bw.put(final ? 1 : 0, 1);
  bw.put(2, 2);  // dynamic Huffman codes
  bw.put(static_cast<std::uint32_t>(hlit - 257), 5);
  bw.put(static_cast<std::uint32_t>(hdist - 1), 5);
  bw.put(static_cast<std::uint32_t>(hclen - 4), 4);
  for (int k = 0; k < hclen; ++k) {
    CHART_DEBUG_CHECK(clLengths[kOrder[k]] <= 7);
    bw.put(clLengths[kOrder[k]], 3);
  }
  for (int k = 0; k < runs; ++k) {
    bw.put(clCodes[rle[k]], clLengths[rle[k]]);
    if (rle[k] >= 16) bw.put(rleExtra[k], kClExtra[rle[k]]);
  }
  for (std::size_t k = 0; k < block.count; ++k) {
    const Sequence s = block.sequences[k];
    if (s.distance == 0) {
      CHART_DEBUG_CHECK(s.value < 256 && litLengths[s.value] != 0);
      bw.put(litCodes[s.value], litLengths[s.value]);
      continue;
    }
    const unsigned ls = kLengthSlot[s.value];
    const unsigned ds = distanceSlot(s.distance);
    // Each length in its own code (258 only as 285), each distance within its code's extra bits.
    CHART_DEBUG_CHECK(
        s.value >= kMinMatch && s.value <= kMaxMatch && ls < 29 && s.value >= kLengthBase[ls] &&
        s.value <= (ls == 28 ? kMaxMatch : kLengthBase[ls + 1] - 1u) && litLengths[257 + ls] != 0);
    CHART_DEBUG_CHECK(static_cast<unsigned>(s.distance - kDistanceBase[ds]) <
                          (1u << kDistanceExtra[ds]) &&
                      distLengths[ds] != 0);
    bw.put(litCodes[257 + ls] | ((s.value - kLengthBase[ls]) << litLengths[257 + ls]),
           litLengths[257 + ls] + kLengthExtra[ls]);
    bw.put(distCodes[ds] | ((s.distance - kDistanceBase[ds]) << distLengths[ds]),
           distLengths[ds] + kDistanceExtra[ds]);
  }
  bw.put(litCodes[256], litLengths[256]);
}

// The working memory of deflateChart.
struct DeflateState {
  std::unique_ptr<std::uint32_t[]> head;  // by hash of three bytes: 1 + the last positions seen
  std::unique_ptr<Sequence[]> sequences;
  std::size_t made = 0;  // the literals and matches of the last stream
};

// The most bytes deflateChart writes for size bytes of input: stored blocks at worst, with the
// zlib header and checksum.
std::size_t deflateChartBound(std::size_t size) { return size + 5 * (size / 8192 + 4) + 16; }

// A match this long from the previous pixel or the pixel above is taken without a look elsewhere.
constexpr std::size_t kGood = 32;

// The most input bytes one block covers, so that the bytes of a block that is stored instead stay
// at hand in a window of modest size.
constexpr std::size_t kBlockSpan = std::size_t{256} << 10;

// The size of deflateChart's input window for rows of line bytes written strip bytes at most at a
// time: the block being made, the 32 KiB before it, a strip and a match ahead.
std::size_t deflateChartWindow(std::size_t strip) {
  return kBlockSpan + kWindow + kMaxMatch + strip + 64;
}

// Compresses size bytes into a zlib stream at out, which holds deflateChartBound(size) bytes;
// line is the distance to the row above, bpp to the previous pixel. The input is made as it is
// needed, into window (deflateChartWindow(strip) bytes), so that it is compressed while in the
// cache: fill(at, before) writes the next strip of input at at (1 to strip bytes), with the
// before bytes of input ahead of it still at hand, and returns its size, or 0 to give up. Returns
// the stream's size, or 0 when fill gave up.
template <class Fill>
std::size_t deflateChart(std::uint8_t* window, std::size_t strip, std::size_t size,
                         std::size_t line, std::size_t bpp, DeflateState& state, std::uint8_t* out,
                         Fill&& fill) {
  if (!state.head) state.head = std::make_unique_for_overwrite<std::uint32_t[]>(kWays << kHashBits);
  if (!state.sequences) {
    state.sequences = std::make_unique_for_overwrite<Sequence[]>(kBlockSequences);
  }
  std::uint32_t* const head = state.head.get();
  std::fill(head, head + (kWays << kHashBits), 0u);
  out[0] = 0x78;  // deflate with a 32 KiB window
  out[1] = 0x01;  // fastest compression, no dictionary; (0x78 << 8 | 0x01) % 31 == 0
  BitWriter bw{out + 2};
  const bool useLine = line <= kWindow;
  const std::size_t capacity = deflateChartWindow(strip);
  // Positions count from the start of the input; window[0] is at base, and the input is made up
  // to avail.
  std::size_t base = 0;
  std::size_t avail = 0;
  std::uint32_t adler = 1;

  // The longest match for the input from pos among the three places; 0 when none.
  auto find = [&](std::size_t pos, std::size_t& bestDistance) -> std::size_t {
    // The previous pixel and the row above are never beyond the 32 KiB kept before pos.
    const std::size_t max = std::min(kMaxMatch, avail - pos);
    if (max < kMinMatch) return 0;
    const std::uint8_t* const here = window + (pos - base);
    std::size_t bestLength = 0;
    if (pos >= bpp) {
      CHART_DEBUG_CHECK(bpp <= pos - base);  // each place compared is still in the window
      bestLength = matchLength(here, here - bpp, max);
      bestDistance = bpp;
    }
    if (bestLength < max && useLine && pos >= line) {
      CHART_DEBUG_CHECK(line <= pos - base);
      const std::size_t length = matchLength(here, here - line, max);
      if (length > bestLength) {
        bestLength = length;
        bestDistance = line;
      }
    }
    if (bestLength < kGood && max >= 4) {
      std::uint32_t* const bucket = head + kWays * hash3(here);
      for (std::size_t way = 0; way < kWays; ++way) {
        const std::size_t seen = bucket[way];
        if (seen != 0 && pos + 1 - seen <= kWindow && seen > base) {
          const std::size_t distance = pos + 1 - seen;
          CHART_DEBUG_CHECK(distance <= pos - base);
          const std::size_t length = matchLength(here, here - distance, max);
          if (length > bestLength) {
            bestLength = length;
            bestDistance = distance;
          }
        }
      }
      for (std::size_t way = kWays - 1; way > 0; --way) bucket[way] = bucket[way - 1];
      bucket[0] = static_cast<std::uint32_t>(pos + 1);
    }
    return bestLength;
  };

  Block block;
  block.sequences = state.sequences.get();
  state.made = 0;
  std::size_t pos = 0;
  do {
    const std::size_t start = pos;
    Sequence* seq = state.sequences.get();
    Sequence* const seqEnd = seq + kBlockSequences;
    std::fill(std::begin(block.literals), std::end(block.literals), 0u);
    std::fill(std::begin(block.distances), std::end(block.distances), 0u);
    auto literal = [&] {
      const std::uint8_t byte = window[pos - base];
      *seq++ = {byte, 0};
      ++block.literals[byte];
      ++pos;
    };
    while (pos < size && seq < seqEnd && pos - start < kBlockSpan) {
      // Keep a whole match and the next byte ahead made.
      while (avail < size && avail - pos <= kMaxMatch) {
        if (avail - base + strip > capacity) {
          // Keep the block so far and the 32 KiB before the position.
          const std::size_t keep = std::min(start, pos - std::min(pos, kWindow));
          std::memmove(window, window + (keep - base), avail - keep);
          base = keep;
        }
        CHART_DEBUG_CHECK(avail - base + strip <= capacity);  // room for the next strip
        const std::size_t made = fill(window + (avail - base), avail - base);
        if (made == 0) return 0;
        adler = adler32Of(adler, window + (avail - base), made);
        avail += made;
      }
      std::size_t distance = 0;
      const std::size_t length = find(pos, distance);
      if (length >= kMinMatch) {
        // Within the window, within the bytes made so far and still at hand.
        CHART_DEBUG_CHECK(distance >= 1 && distance <= kWindow && distance <= pos - base &&
                          length <= kMaxMatch && length <= avail - pos);
        *seq++ = {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
        ++block.literals[257 + kLengthSlot[length]];
        ++block.distances[distanceSlot(distance)];
        pos += length;
      } else {
        literal();
      }
    }
    block.count = static_cast<std::size_t>(seq - state.sequences.get());
    state.made += block.count;
    CHART_DEBUG_CHECK(start >= base && pos - base <= capacity);  // the block's bytes at hand
    putBlock(bw, block, window + (start - base), pos - start, pos == size);
  } while (pos < size);
  bw.flush();
  std::uint8_t* end = bw.out;
  end = putU32(end, adler);
  return static_cast<std::size_t>(end - out);
}

#if CHART_PNG_LIBDEFLATE
struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
#endif

// A buffer that only grows, holding no values between uses.
struct Buffer {
  using value_type = std::uint8_t;
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
  std::size_t capacity() const { return size; }
  std::uint8_t* reserve(std::size_t n) {
    if (size < n) {
      data.reset();  // first, so that the old and the new block are never held together
      size = 0;
      data = std::make_unique_for_overwrite<std::uint8_t[]>(n);
      size = n;
    }
    return data.get();
  }
};

// What an encoding needs besides its result: a large new block comes from the system page by
// page, zeroed, which costs a chart image about as much as compressing it. raw and zlib are
// taken from the thread's kept buffers for one encoding and given back after it.
struct Scratch {
  Buffer raw;   // the filtered rows, or the chart compressor's window on them
  Buffer zlib;  // the compressed stream
  DeflateState deflate;
#if CHART_PNG_LIBDEFLATE
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressors[10];  // by level
#endif
};
struct RawUse;
struct ZlibUse;
using KeptRaw = ThreadBuffers<Buffer, RawUse>;
using KeptZlib = ThreadBuffers<Buffer, ZlibUse>;

// The calling thread's scratch, kept for its next encoding; nullptr once the thread has destroyed
// it (at its exit, or for the main thread at exit(), before the statics), after which each
// encoding, from the destructor of a static or of another thread_local, uses a scratch of its own.
Scratch* keptScratch() { return ThreadKept<Scratch>::Get(); }

// The chart compressor leaves the rows unfiltered: its matches at the previous pixel and the pixel
// above do the work of the Sub and Up filters, and shapes and glyphs that repeat stay alike. (Up
// was measured 10 to 40% larger on the gallery's images.) Rows are converted a strip at a time
// into a window of a few hundred KiB, just before they are compressed: as RGB when every pixel is
// opaque, else as RGBA.
std::expected<std::vector<std::uint8_t>, Error> encodeChart(const RgbaImage& image, bool opaque,
                                                            Scratch& kept) {
  const auto width = static_cast<std::size_t>(image.Width());
  const auto height = static_cast<std::size_t>(image.Height());
  const std::size_t bpp = opaque ? 3 : 4;
  const std::size_t line = width * bpp + 1;
  const std::size_t size = line * height;
  const std::size_t rows = std::max<std::size_t>(1, 16384 / line);  // in a strip
  std::uint8_t* const window = kept.raw.reserve(deflateChartWindow(rows * line));
  std::size_t y = 0;
  auto fill = [&](std::uint8_t* at, std::size_t before) -> std::size_t {
    const std::size_t first = y;
    for (const std::size_t last = std::min(height, y + rows); y < last;
         ++y, at += line, before += line) {
      const std::uint8_t* row = image.Row(static_cast<int>(y)).data();
      at[0] = kNone;
      // A row like the one above (common in charts) is a copy of the row made from it.
      if (y > 0 && before >= line &&
          std::memcmp(row, image.Row(static_cast<int>(y - 1)).data(), width * 4) == 0) {
        std::memcpy(at + 1, at + 1 - line, line - 1);
      } else {
        convertRow(row, image.Width(), opaque, at + 1);
      }
    }
    return (y - first) * line;
  };
  std::uint8_t* const zlib = kept.zlib.reserve(deflateChartBound(size));
  const std::size_t zsize =
      deflateChart(window, rows * line, size, line, bpp, kept.deflate, zlib, fill);
  if (zsize == 0) return std::unexpected(Error("PNG encoding failed: compression failed"));
  return pngFile(width, height, opaque, zlib, zsize);
}

#if CHART_PNG_LIBDEFLATE

// The libdeflate compressor of level, made on first use; nullptr when it cannot be made.
libdeflate_compressor* compressorOf(int level, Scratch& kept) {
  auto& compressor = kept.compressors[level];
  if (compressor == nullptr) compressor.reset(libdeflate_alloc_compressor(level));
  return compressor.get();
}

// The general compressor: libdeflate, which compresses a whole buffer about twice as fast as zlib
// at the same level and size, around the same chunk writer.
std::expected<std::vector<std::uint8_t>, Error> encodeGeneral(const RgbaImage& image, bool opaque,
                                                              int level, PngFilter filter,
                                                              Scratch& kept) {
  const auto width = static_cast<std::size_t>(image.Width());
  const auto height = static_cast<std::size_t>(image.Height());
  const std::size_t line = width * (opaque ? 3 : 4) + 1;
  std::uint8_t* const raw = kept.raw.reserve(line * height);
  filterImage(image, opaque, filter, raw);
  libdeflate_compressor* const compressor = compressorOf(level, kept);
  if (compressor == nullptr) {
    return std::unexpected(Error("PNG encoding failed: cannot create the encoder"));
  }
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, line * height);
  std::uint8_t* const zlib = kept.zlib.reserve(bound);
  const std::size_t size = libdeflate_zlib_compress(compressor, raw, line * height, zlib, bound);
  if (size == 0) return std::unexpected(Error("PNG encoding failed: compression failed"));
  return pngFile(width, height, opaque, zlib, size);
}

// Whether the chart compressor is the one for the image, judged on a sample: up to eight strips
// spread over the image, each two rows of up to 512 pixels (the upper one for the lower to
// match), a few per cent of a chart. The chart compressor's time grows with the literals and
// matches it makes; where it makes more than one for each 16 bytes of the sample it is slower than
// libdeflate at level 1 (few colours in random order, smooth gradients across rows, photographs,
// noise), and where its sample is more than a tenth larger than level 1's it loses on size. Either
// way level 1 takes the whole image.
bool chartPays(const RgbaImage& image, bool opaque, Scratch& kept) {
  const auto width = static_cast<std::size_t>(image.Width());
  const auto height = static_cast<std::size_t>(image.Height());
  const std::size_t bpp = opaque ? 3 : 4;
  const std::size_t n = std::min<std::size_t>(width, 512);  // pixels in a sample's row
  const std::size_t line = n * bpp + 1;
  const std::size_t strips = std::clamp<std::size_t>((height + 24) / 25, 1, 8);
  const std::size_t pair = height >= 2 ? 2 : 1;
  const std::size_t size = strips * pair * line;
  std::uint8_t* const sample = kept.raw.reserve(size + deflateChartWindow(size));
  std::uint8_t* at = sample;
  for (std::size_t k = 0; k < strips; ++k) {
    const std::size_t y = std::max(pair - 1, (2 * k + 1) * height / (2 * strips));
    const std::size_t x = strips > 1 ? (k * 5 % strips) * (width - n) / (strips - 1) : 0;
    for (std::size_t r = y + 1 - pair; r <= y; ++r, at += line) {
      at[0] = kNone;
      convertRow(image.Row(static_cast<int>(r)).data() + 4 * x, static_cast<int>(n), opaque,
                 at + 1);
    }
  }
  libdeflate_compressor* const general = compressorOf(1, kept);
  if (general == nullptr) return true;
  const std::size_t bound =
      std::max(deflateChartBound(size), libdeflate_zlib_compress_bound(general, size));
  std::uint8_t* const zlib = kept.zlib.reserve(bound);
  auto fill = [&](std::uint8_t* to, std::size_t) -> std::size_t {
    std::memcpy(to, sample, size);
    return size;
  };
  const std::size_t chartSize =
      deflateChart(sample + size, size, size, line, bpp, kept.deflate, zlib, fill);
  if (kept.deflate.made * 16 > size) return false;
  const std::size_t generalSize = libdeflate_zlib_compress(general, sample, size, zlib, bound);
  return generalSize == 0 || chartSize * 10 <= generalSize * 11;
}

#else  // libpng

// Plain data shared with the libpng callbacks, which may longjmp.
struct Sink {
  std::vector<std::uint8_t>* out;
};

struct ErrorText {
  char text[200];
};

void onError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message != nullptr ? message : "");
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    sink->out->insert(sink->out->end(), data, data + size);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void onFlush(png_structp) {}

int libpngFilters(PngFilter filter) {
  switch (filter) {
    case PngFilter::None:
      return PNG_FILTER_NONE;
    case PngFilter::Sub:
      return PNG_FILTER_SUB;
    case PngFilter::Up:
      return PNG_FILTER_UP;
    case PngFilter::Average:
      return PNG_FILTER_AVG;
    case PngFilter::Paeth:
      return PNG_FILTER_PAETH;
    case PngFilter::Adaptive:
      break;
  }
  return PNG_ALL_FILTERS;
}

// Every libpng call, with libpng's setjmp recovery. Nothing in this frame needs a destructor, so
// the longjmp out of libpng on an error skips none. Returns false with error->text set on failure.
bool writePng(const std::uint8_t* pixels, std::size_t stride, int width, int height, bool opaque,
              int level, int filters, std::uint8_t* row, Sink* sink, ErrorText* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, onError, onWarning);
  if (png == nullptr) {
    std::snprintf(error->text, sizeof error->text, "cannot create the encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error->text, sizeof error->text, "cannot create the encoder");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, onWrite, onFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    convertRow(pixels + static_cast<std::size_t>(y) * stride, width, opaque, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::expected<std::vector<std::uint8_t>, Error> encodeGeneral(const RgbaImage& image, bool opaque,
                                                              int level, PngFilter filter,
                                                              Scratch&) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * (opaque ? 3 : 4));
  std::vector<std::uint8_t> out;
  Sink sink{&out};
  ErrorText error{};
  if (!writePng(image.Pixels().data(), image.Stride(), image.Width(), image.Height(), opaque, level,
                libpngFilters(filter), row.data(), &sink, &error)) {
    return std::unexpected(Error(std::string("PNG encoding failed: ") + error.text));
  }
  return out;
}

#endif

std::expected<std::vector<std::uint8_t>, Error> encode(const RgbaImage& image,
                                                       const PngOptions& options) {
  Scratch* const kept = keptScratch();
  Scratch own;  // used once the thread's kept scratch is gone
  Scratch& scratch = kept != nullptr ? *kept : own;
  scratch.raw = KeptRaw::Take();
  scratch.zlib = KeptZlib::Take();
  struct GiveBack {  // on every way out
    Scratch& scratch;
    ~GiveBack() {
      KeptRaw::Give(scratch.raw);
      KeptZlib::Give(scratch.zlib);
    }
  } giveBack{scratch};
  const bool opaque = isOpaque(image);
  if (options.Compressor != PngCompressor::General) {
#if CHART_PNG_LIBDEFLATE
    if (options.Compressor == PngCompressor::Chart && !chartPays(image, opaque, scratch)) {
      return encodeGeneral(image, opaque, 1, PngFilter::None, scratch);
    }
#endif
    return encodeChart(image, opaque, scratch);
  }
  return encodeGeneral(image, opaque, options.CompressionLevel, options.Filter, scratch);
}

}  // namespace

std::expected<std::vector<std::uint8_t>, Error> EncodePng(const RgbaImage& image,
                                                          const PngOptions& options) {
  if (image.Empty()) {
    return std::unexpected(Error("PNG encoding failed: the image has no pixels (" +
                                 std::to_string(image.Width()) + "x" +
                                 std::to_string(image.Height()) + ")"));
  }
  if (options.CompressionLevel < 0 || options.CompressionLevel > 9) {
    return std::unexpected(Error("PNG encoding failed: compression level " +
                                 std::to_string(options.CompressionLevel) + " is outside 0..9"));
  }
  try {
    return encode(image, options);
  } catch (const std::bad_alloc&) {
    return std::unexpected(Error("PNG encoding failed: out of memory"));
  }
}

void ReleasePngThreadBuffers() {
  KeptRaw::Release();
  KeptZlib::Release();
  ThreadKept<Scratch>::Release();
}

std::expected<void, Error> WriteBytes(std::ostream& out, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max())) {
    return std::unexpected(Error("write to stream failed"));
  }
  if (out) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
  }
  if (!out) return std::unexpected(Error("write to stream failed"));
  return {};
}

}  // namespace chart::platform
