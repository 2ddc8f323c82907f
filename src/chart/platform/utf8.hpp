// UTF-8 decoding and encoding. Text is read as Unicode code points; a byte that does not begin a
// valid shortest-form sequence of a Unicode scalar value counts as one character, U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chart::platform {

inline constexpr char32_t kReplacementChar = 0xFFFD;

namespace detail {
char32_t DecodeMultiByte(std::string_view s, std::size_t& i);
}

// The character that starts at s[i] (i < s.size()); i moves past it: one byte for an invalid one.
inline char32_t DecodeRune(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  return detail::DecodeMultiByte(s, i);
}

// Appends c in UTF-8; surrogates and values beyond U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace chart::platform
