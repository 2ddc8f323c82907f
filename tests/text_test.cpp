/*
 * Checks how text is wrapped, trimmed and measured. Most tests use the recording renderer, whose
 * fixed character size lets line breaks be worked out by hand and whose call log shows what was
 * pushed and measured. The others repeat the checks with the SVG renderer and the default font,
 * where widths come from real glyphs. In both wrapping modes a line must stay strictly below the
 * width, so text that reaches it exactly is broken.
 */
#include "chart/text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using Lines = std::vector<std::string>;

// The recording renderer measures 10 pixels per byte and 10 high.
std::size_t CountCalls(const fixtures::RecordingRenderer& r, const std::string& prefix) {
  std::size_t n = 0;
  // A search from position 0 matches at the start of the call and nowhere later, and the
  // comparison adds 1 or 0.
  for (const std::string& call : r.calls) n += call.rfind(prefix, 0) == 0;
  return n;
}

TEST(Text, WrapFitFollowsTheStylesOwnWrapField) {
  const std::string value = "a long text\nwith a line feed";
  // The value 7 names no wrap mode; like unset and none it returns the text as one line, line feed
  // included, without touching the renderer.
  for (TextWrap wrap : {TextWrapUnset, TextWrapNone, static_cast<TextWrap>(7)}) {
    fixtures::RecordingRenderer r;
    EXPECT_EQ(Text::WrapFit(r, value, 20, Style{.TextWrap = wrap}), Lines{value});
    EXPECT_TRUE(r.calls.empty());
  }
  fixtures::RecordingRenderer r;
  // "ab c" measures 40 and reaches the width, so both modes break there. Word wrapping trims the
  // blank at the break, while rune wrapping keeps it on the first line.
  EXPECT_EQ(Text::WrapFit(r, "ab cd", 40, Style{.TextWrap = TextWrapWord}), (Lines{"ab", "cd"}));
  EXPECT_EQ(Text::WrapFit(r, "ab cd", 40, Style{.TextWrap = TextWrapRune}), (Lines{"ab ", "cd"}));
}

// The blank after a word counts too: "this is a" measures 90, but with the next blank it reaches
// 100, so "a" moves to the second line. Line feeds always break, and two in a row, or one at the
// end, give an empty line.
TEST(Text, WrapFitWordBreaksBeforeTheWordThatReachesTheWidth) {
  struct Case {
    std::string value;
    std::int64_t width;
    Lines lines;
  };
  for (const Case& c : std::vector<Case>{
           {"this is a test string", 100, {"this is", "a test", "string"}},
           {"foo", 100, {"foo"}},
           {"", 100, {""}},
           {"this\nis\na\ntest\nstring", 100, {"this", "is", "a", "test", "string"}},
           {"this\nis\na\ntest\nstring that is very long",
            100,
            {"this", "is", "a", "test", "string", "that is", "very long"}},
           {"a\n\nb\n", 100, {"a", "", "b", ""}},
           {"  padded\t words  ", 200, {"padded\t words"}},
           // A first word too wide on its own leaves an empty first line; a word wider than the
           // width is cut into pieces.
           {"abcdefghijkl", 50, {"", "abcd", "e", "fgh", "ijkl"}},
           // A byte that is not UTF-8 is the replacement character.
           {"ab\xff", 100, {"ab\xEF\xBF\xBD"}},
       }) {
    fixtures::RecordingRenderer r;
    EXPECT_EQ(Text::WrapFitWord(r, c.value, c.width, Style{}), c.lines) << c.value;
  }
}

// Blanks are kept here, so the second line is " test str", nine characters or 90 pixels. With a
// width of 10 even one character is too wide, and the first break puts out an empty line before
// "a".
TEST(Text, WrapFitRuneBreaksBeforeTheCharacterThatReachesTheWidth) {
  struct Case {
    std::string value;
    std::int64_t width;
    Lines lines;
  };
  for (const Case& c : std::vector<Case>{
           // The rest after the last break is a line of its own.
           {"this is a test string", 100, {"this is a", " test str", "ing"}},
           {"ab\ncd", 200, {"ab", "cd"}},
           {"ab\n", 200, {"ab", ""}},
           {"", 200, {""}},
           {"abc", 10, {"", "a", "b", "c"}},
           {"\xC3\xA9\xC3\xA9x", 50, {"\xC3\xA9\xC3\xA9", "x"}},  // 2 bytes each: 20 + 20 + 10
       }) {
    fixtures::RecordingRenderer r;
    EXPECT_EQ(Text::WrapFitRune(r, c.value, c.width, Style{}), c.lines) << c.value;
  }
}

// The style is written once before the loop over the characters, not again for each measurement.
// "ab c" and "d" make five measured characters, and the last call shows that the text starts
// afresh after the line feed.
TEST(Text, WrappingPushesTheStyleAndMeasuresOncePerCharacter) {
  Style style{.FontSize = 24, .Font = *GetDefaultFont(), .TextRotationDegrees = 90};
  fixtures::RecordingRenderer word;
  Text::WrapFitWord(word, "ab c\nd", 100, style);
  EXPECT_EQ(word.calls.front(), "SetStrokeColor(rgba(0,0,0,0.0))");
  EXPECT_EQ(CountCalls(word, "SetFontSize(24)"), 1u);
  EXPECT_EQ(CountCalls(word, "SetTextRotation("), 1u);
  EXPECT_EQ(CountCalls(word, "MeasureText("), 5u);  // the line feed is not measured
  EXPECT_EQ(word.calls.back(), "MeasureText(d)");

  fixtures::RecordingRenderer rune;
  Text::WrapFitRune(rune, "ab c\nd", 100, style);
  EXPECT_EQ(CountCalls(rune, "SetFont(Roboto Medium)"), 1u);
  EXPECT_EQ(CountCalls(rune, "MeasureText("), 5u);
}

TEST(Text, WrappedLinesFitWhenMeasuredWithTheSvgRenderer) {
  auto made = SVG(1024, 1024);
  ASSERT_TRUE(made);
  Renderer& r = **made;
  r.SetDPI(96);
  Style style{.FontSize = 24, .Font = *GetDefaultFont()};
  const std::string value = "the quick brown fox jumps over the lazy dog";
  for (std::int64_t width : {150, 260, 400}) {
    Lines lines = Text::WrapFitWord(r, value, width, style);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LT(r.MeasureText(line).Width(), width) << line;
      // Word wrapping trims the blank at each break, so joining the lines with one blank must
      // restore the text; the check for empty avoids a leading blank.
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, value) << width;
    // Makes sure the text was really wrapped, as a single line would also pass the joining check.
    EXPECT_GT(lines.size(), 1u);

    lines = Text::WrapFitRune(r, value, width, style);
    joined.clear();
    for (const std::string& line : lines) {
      EXPECT_LT(r.MeasureText(line).Width(), width) << line;
      // Rune wrapping drops nothing, so plain concatenation restores the text.
      joined += line;
    }
    EXPECT_EQ(joined, value) << width;
  }
}

// The vertical tab and form feed stay, although the C library's isspace counts them as blanks.
TEST(Text, TrimRemovesBlanksTabsAndLineEndsOnly) {
  EXPECT_EQ(Text::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Text::Trim("\v a \f"), "\v a \f");
  EXPECT_EQ(Text::Trim(" \n\t\r"), "");
  EXPECT_EQ(Text::Trim(""), "");
}

TEST(Text, MeasureLinesStacksLineHeightsWithSpacingBetween) {
  fixtures::RecordingRenderer r;
  r.SetTextRotation(1);  // kept: MeasureLines pushes only the text options
  r.calls.clear();
  const Lines lines{"this is", "a test", "string"};
  // The width is that of the longest line, 7 * 10 = 70. The height is 3 * 10 plus two gaps of the
  // default 5, making 40; with a spacing of 10 it is 50, and a single line has no gap.
  EXPECT_EQ(Text::MeasureLines(r, lines, Style{}), (Box{0, 0, 70, 40}));
  EXPECT_EQ(CountCalls(r, "SetTextRotation"), 0u);
  EXPECT_EQ(CountCalls(r, "ClearTextRotation"), 0u);
  EXPECT_EQ(Text::MeasureLines(r, lines, Style{.TextLineSpacing = 10}), (Box{0, 0, 70, 50}));
  EXPECT_EQ(Text::MeasureLines(r, Lines{"one"}, Style{.TextLineSpacing = 10}), (Box{0, 0, 30, 10}));

  r.calls.clear();
  // An empty list measures as an empty box, yet the text options are still written to the
  // renderer.
  EXPECT_EQ(Text::MeasureLines(r, Lines{}, Style{.FontSize = 12}), Box{});
  EXPECT_EQ(r.calls, (Lines{"SetFont(null)", "SetFontColor(rgba(0,0,0,0.0))", "SetFontSize(12)"}));

  // Sums saturate rather than overflow.
  EXPECT_EQ(Text::MeasureLines(r, lines, Style{.TextLineSpacing = INT64_MAX}).Bottom, INT64_MAX);
}

TEST(Text, MeasureLinesWithTheSvgRenderer) {
  auto made = SVG(100, 100);
  ASSERT_TRUE(made);
  Renderer& r = **made;
  r.SetDPI(92);
  Style style{.FontSize = 12, .Font = *GetDefaultFont()};
  // Each line is 15 high at 12 points and 92 DPI; "Ljp" is 21 wide.
  EXPECT_EQ(Text::MeasureLines(r, Lines{"Ljp", "L"}, style).Bottom, 15 + 5 + 15);
  // The wider line comes second here, so the width must be a maximum over the lines and not that
  // of the first.
  EXPECT_EQ(Text::MeasureLines(r, Lines{"L", "Ljp"}, style).Right, 21);
}

}  // namespace
}  // namespace chart
