/*
 * Checks both directions of the UTF-8 conversion against hand-written byte strings. Malformed
 * input never fails: it turns into U+FFFD, one per bad byte when decoding and one per invalid
 * value when encoding.
 */
#include "chart/platform/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart::platform {
namespace {

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  // The loop has no step of its own: DecodeRune moves i forward by reference, and must do so even
  // on a bad byte or the loop would not end.
  for (std::size_t i = 0; i < s.size();) out.push_back(DecodeRune(s, i));
  return out;
}

TEST(Utf8, DecodesValidSequencesAndCountsEachBadByteAsReplacement) {
  constexpr char32_t R = kReplacementChar;
  struct Case {
    std::string bytes;
    std::vector<char32_t> runes;
  };
  for (const Case& c : std::vector<Case>{
           {"a\x7f", {U'a', 0x7F}},
           {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
           {"\xEF\xBF\xBD", {R}},               // U+FFFD itself is one character
           {"\xC0\x80", {R, R}},                // overlong NUL
           {"\xE0\x80\xAF", {R, R, R}},         // overlong slash
           {"\xED\xA0\x80", {R, R, R}},         // a surrogate
           {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond U+10FFFF
           {"\xE2\x82", {R, R}},                // cut short
           {"\x80x", {R, U'x'}},                // a lone continuation byte
           {"\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
           {"\xE2\x82x", {R, R, U'x'}},
       }) {
    EXPECT_EQ(Decode(c.bytes), c.runes) << c.bytes;
  }
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  std::string s;
  for (char32_t c : {char32_t{'A'}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600},
                     char32_t{0xD800}, char32_t{0x110000}}) {
    AppendUtf8(s, c);
  }
  // The surrogate 0xD800 and 0x110000, one past the last code point, each come out as EF BF BD.
  EXPECT_EQ(s, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace chart::platform
