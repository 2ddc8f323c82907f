#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/draw.hpp"
#include "tests/recorded_calls.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using testing::Calls;
using testing::Join;
using testing::Only;
using testing::Pushed;
using testing::RecordingRenderer;

// Characters are 10 by 10; "aa bb" wrapped by words to 30 pixels is "aa" over "bb".
const Box kBox{.Top = 100, .Left = 0, .Right = 50, .Bottom = 140};

Calls TextsWithin(const Style& style, std::string_view text = "aa bb") {
  RecordingRenderer r;
  Draw::TextWithin(r, text, kBox, style);
  return Only(r.calls, "Text");
}

TEST(DrawTextWithin, AlignsEachLineWithinTheBox) {
  struct Case {
    const char* name;
    Style style;
    Calls want;
  };
  const Case cases[] = {
      {"unset", Style{}, {"Text(aa bbb,0,110)"}},
      {"centre", Style{.TextHorizontalAlign = TextHorizontalAlignCenter}, {"Text(aa bbb,-5,110)"}},
      {"right", Style{.TextHorizontalAlign = TextHorizontalAlignRight}, {"Text(aa bbb,-10,110)"}},
      // Wrapped, each line is placed on its own and the next line's top is 15 lower.
      {"wrapped left",
       Style{.TextHorizontalAlign = TextHorizontalAlignLeft, .TextWrap = TextWrapWord},
       {"Text(aa,0,110)", "Text(bbb,0,125)"}},
      {"wrapped centre",
       Style{.TextHorizontalAlign = TextHorizontalAlignCenter, .TextWrap = TextWrapWord},
       {"Text(aa,15,110)", "Text(bbb,10,125)"}},
      {"wrapped right, spacing 2",
       Style{.TextHorizontalAlign = TextHorizontalAlignRight,
             .TextWrap = TextWrapWord,
             .TextLineSpacing = 2},
       {"Text(aa,30,110)", "Text(bbb,20,122)"}},
      // The block ends at the box's top edge, or is centred on its height.
      {"bottom",
       Style{.TextVerticalAlign = TextVerticalAlignBottom, .TextWrap = TextWrapWord},
       {"Text(aa,0,85)", "Text(bbb,0,100)"}},
      {"bottom alternate",
       Style{.TextVerticalAlign = TextVerticalAlignBottomAlternate, .TextWrap = TextWrapWord},
       {"Text(aa,0,85)", "Text(bbb,0,100)"}},
      {"middle",
       Style{.TextVerticalAlign = TextVerticalAlignMiddle, .TextWrap = TextWrapWord},
       {"Text(aa,0,117)", "Text(bbb,0,132)"}},
      {"top",
       Style{.TextVerticalAlign = TextVerticalAlignTop, .TextWrap = TextWrapWord},
       {"Text(aa,0,110)", "Text(bbb,0,125)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextsWithin(c.style, "aa bbb"), c.want) << c.name;
}

TEST(DrawTextWithin, DrawsWithTheTextOptions) {
  Style style{.StrokeColor = {1, 2, 3, 255}, .FontSize = 14};
  RecordingRenderer r;
  Draw::TextWithin(r, "ab", kBox, style);
  // Each line is measured and drawn after the text options (not the stroke colour) are pushed.
  Calls pushed = Pushed(style.GetTextOptions());
  Calls want = Join({pushed, {"MeasureText(ab)"}, pushed, {"Text(ab,0,110)"}});
  ASSERT_GE(r.calls.size(), want.size());
  EXPECT_EQ(Calls(r.calls.end() - static_cast<std::ptrdiff_t>(want.size()), r.calls.end()), want);
  // No text is one empty line.
  EXPECT_EQ(TextsWithin(Style{}, ""), (Calls{"Text(,0,100)"}));
}

}  // namespace
}  // namespace chart
