// Text wrapping and the measuring of line blocks: titles, category labels and axis labels that
// must fit a width are broken into lines by words or by characters, measured with the renderer
// that will draw them, and a block of lines is sized for layout. Text is read as Unicode code
// points from UTF-8 (an invalid byte is one character, U+FFFD, and is written back as U+FFFD).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"

namespace chart::Text {

// Breaks value into lines as style.TextWrap asks: by words for TextWrapWord, by characters for
// TextWrapRune; for any other value, the one line [value] unchanged, without touching r.
CHART_EXPORT std::vector<std::string> WrapFit(Renderer& r, std::string_view value,
                                              std::int64_t width, const chart::Style& style);

// Breaks value between words (blanks and tabs separate words; a line feed always ends a line),
// measuring each candidate line with r after pushing the whole style into it. A line is broken
// before the word that makes it width pixels wide or wider; lines are trimmed at both ends. A
// word wider than the width on its own is cut into pieces, and when the first word is, the first
// line is empty.
CHART_EXPORT std::vector<std::string> WrapFitWord(Renderer& r, std::string_view value,
                                                  std::int64_t width, const chart::Style& style);

// Breaks value between characters, measuring with r after pushing the whole style into it: a line
// is broken before the character that makes it width pixels wide or wider (so a character wider
// than the width on its own follows an empty line); a line feed always ends a line. The text after
// the last break is the last line. Lines keep their blanks.
CHART_EXPORT std::vector<std::string> WrapFitRune(Renderer& r, std::string_view value,
                                                  std::int64_t width, const chart::Style& style);

// value without leading and trailing blanks, tabs, line feeds and carriage returns.
CHART_EXPORT std::string Trim(std::string_view value);

// The size of a block of lines drawn with the style's text options (pushed into r; the rotation
// r holds is kept): Right is the widest line's right edge, Bottom the sum of the line heights
// plus the style's line spacing between lines. The zero box for no lines.
CHART_EXPORT Box MeasureLines(Renderer& r, std::span<const std::string> lines,
                              const chart::Style& style);

}  // namespace chart::Text
