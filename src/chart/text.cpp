/*
 * Splits text into lines that fit a given width and measures the block that such lines make.
 * WrapFit picks a splitter from the style. Both splitters write the style to the renderer before
 * measuring, because widths come from its current settings, and then grow a line one decoded rune
 * at a time. MeasureLines takes a finished list and writes the text options again itself.
 */
#include "chart/text.hpp"

#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/utf8.hpp"

namespace chart::Text {
namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The width of a + b + c as r measures it; scratch is reused between calls.
std::int64_t MeasureWidth(Renderer& r, std::string& scratch, std::string_view a, std::string_view b,
                          std::string_view c) {
  scratch.assign(a);
  scratch += b;
  scratch += c;
  return r.MeasureText(scratch).Width();
}

}  // namespace

std::vector<std::string> WrapFit(Renderer& r, std::string_view value, std::int64_t width,
                                 const chart::Style& style) {
  switch (style.TextWrap) {
    case TextWrapWord:
      return WrapFitWord(r, value, width, style);
    case TextWrapRune:
      return WrapFitRune(r, value, width, style);
    default:
      // Without a wrap mode the text stays one line, line feeds included.
      return {std::string(value)};
  }
}

// Keeps the settled part in line and the word being read in word. With one unit per rune and width
// 8, "hello world" overflows at the "o" of "wo": "hello" is output and the started word moves on,
// which gives "hello" and "world".
std::vector<std::string> WrapFitWord(Renderer& r, std::string_view value, std::int64_t width,
                                     const chart::Style& style) {
  style.WriteToRenderer(r);
  std::vector<std::string> output;
  std::string line;
  std::string word;
  std::string c;
  std::string scratch;
  for (std::size_t i = 0; i < value.size();) {
    char32_t rune = platform::DecodeRune(value, i);
    if (rune == U'\n') {
      output.push_back(Trim(line + word));
      line.clear();
      word.clear();
      continue;
    }
    c.clear();
    platform::AppendUtf8(c, rune);
    if (MeasureWidth(r, scratch, line, word, c) >= width) {
      output.push_back(Trim(line));
      line = std::move(word);
      word = c;
    } else if (rune == U' ' || rune == U'\t') {
      line += word;
      line += c;
      word.clear();
    } else {
      word += c;
    }
  }
  output.push_back(Trim(line + word));
  return output;
}

std::vector<std::string> WrapFitRune(Renderer& r, std::string_view value, std::int64_t width,
                                     const chart::Style& style) {
  style.WriteToRenderer(r);
  std::vector<std::string> output;
  std::string line;
  std::string c;
  std::string scratch;
  for (std::size_t i = 0; i < value.size();) {
    char32_t rune = platform::DecodeRune(value, i);
    if (rune == U'\n') {
      output.push_back(std::move(line));
      // A moved-from string has no specified content, so it is emptied before reuse.
      line.clear();
      continue;
    }
    c.clear();
    platform::AppendUtf8(c, rune);
    // A line must stay narrower than the width: at one unit per rune and width 3, "abcd" gives
    // "ab" and "cd".
    if (MeasureWidth(r, scratch, line, c, {}) < width) {
      line += c;
    } else {
      output.push_back(std::move(line));
      line = c;
    }
  }
  // The rest is a line of its own: joining it onto the line before would lose a line feed or
  // make that line wider than the width.
  output.push_back(std::move(line));
  return output;
}

std::string Trim(std::string_view value) {
  std::size_t begin = 0;
  std::size_t end = value.size();
  while (begin < end && IsTrimmed(value[begin])) ++begin;
  while (end > begin && IsTrimmed(value[end - 1])) --end;
  return std::string(value.substr(begin, end - begin));
}

Box MeasureLines(Renderer& r, std::span<const std::string> lines, const chart::Style& style) {
  style.WriteTextOptionsToRenderer(r);
  Box size;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Box line = r.MeasureText(lines[i]);
    size.Right = Math::MaxInt({line.Right, size.Right});
    size.Bottom = platform::SatAdd(size.Bottom, line.Height());
    if (i + 1 < lines.size()) {
      size.Bottom = platform::SatAdd(size.Bottom, style.GetTextLineSpacing());
    }
  }
  return size;
}

}  // namespace chart::Text
