/*
 * Converts between UTF-8 bytes and code points, substituting U+FFFD for bad input in both
 * directions. The inline DecodeRune handles ASCII and passes other bytes to DecodeMultiByte, which
 * advances the index on every path, so a scanning loop always progresses.
 */
#include "chart/platform/utf8.hpp"

namespace chart::platform {
namespace detail {

char32_t DecodeMultiByte(std::string_view s, std::size_t& i) {
  auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  std::size_t length = 0;
  char32_t c = 0;
  // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the last branch, as do
  // stray continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++i;
    return kReplacementChar;
  }
  // Must precede the loop, since byte() does no bounds check.
  if (s.size() - i < length) {
    ++i;
    return kReplacementChar;
  }
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) {
      // Skips only the lead byte: E2 41 yields U+FFFD, then 'A'.
      ++i;
      return kReplacementChar;
    }
    // E2 82 AC: 0x2, 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  i += length;
  return c;
}

}  // namespace detail

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so U+FFFD is written as three bytes.
  if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace chart::platform
