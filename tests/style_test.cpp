/*
 * Pins down when a Style field counts as set, and how that choice carries through the zero test,
 * the getters, inheritance, the option subsets, the calls made on a renderer and the text form.
 * Each test builds its own Style values and shares only the two colours below. Renderer output is
 * compared as a list of recorded call strings, so the order of calls matters as well as their
 * arguments.
 */
#include "chart/style.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart/defaults.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

// Both colours are opaque, so neither equals an unset colour: black differs from the zero value by
// its alpha alone.
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};

TEST(Style, IsZeroLooksAtColoursSizesAndFont) {
  EXPECT_TRUE(Style{}.IsZero());
  EXPECT_TRUE(StyleShow().IsZero());
  // Padding, dashes and text wrap do not count, so a style holding nothing else still passes as
  // zero.
  EXPECT_TRUE(
      (Style{.Padding = {1, 1, 1, 1}, .StrokeDashArray = {1}, .TextWrap = TextWrapWord}).IsZero());
  // Each style sets a single field, so a field that IsZero stops looking at fails by itself, and
  // the message prints which one.
  for (const Style& s :
       {Style{.StrokeColor = kWhite}, Style{.FillColor = kWhite}, Style{.StrokeWidth = 5},
        Style{.FontSize = 12}, Style{.FontColor = kWhite}, Style{.Font = *GetDefaultFont()}}) {
    EXPECT_FALSE(s.IsZero()) << s.String();
  }
}

TEST(Style, GettersPreferFieldThenDefaultThenPackageFallback) {
  Style zero;
  EXPECT_EQ(zero.GetStrokeColor(), drawing::ColorTransparent);
  EXPECT_EQ(zero.GetStrokeColor(kWhite), kWhite);
  EXPECT_EQ((Style{.StrokeColor = kWhite}.GetStrokeColor(kBlack)), kWhite);
  EXPECT_EQ(zero.GetFillColor(kWhite), kWhite);
  EXPECT_EQ(zero.GetFontColor(), drawing::ColorTransparent);
  EXPECT_EQ(zero.GetStrokeWidth(), 1.0);
  EXPECT_EQ(zero.GetStrokeWidth(2.0), 2.0);
  // Zero means unset in the field but not in the argument: a default of 0 comes back as 0, not as
  // the fallback 1.
  EXPECT_EQ(zero.GetStrokeWidth(0), 0);
  EXPECT_EQ((Style{.StrokeWidth = 3}.GetStrokeWidth(2)), 3);
  EXPECT_TRUE(std::isnan(Style{.StrokeWidth = std::nan("")}.GetStrokeWidth(2)));  // NaN is set
  EXPECT_EQ(zero.GetFontSize(), 10.0);
  EXPECT_EQ(zero.GetFontSize(11), 11);
  EXPECT_EQ((Style{.FontSize = 12}.GetFontSize(11)), 12);
  FontPtr font = *GetDefaultFont();
  EXPECT_EQ(zero.GetFont(), nullptr);
  EXPECT_EQ(zero.GetFont(font), font);
  EXPECT_EQ(zero.GetPadding(), Box{});
  EXPECT_EQ(zero.GetPadding(DefaultBackgroundPadding), (Box{5, 5, 5, 5}));
  EXPECT_EQ((Style{.Padding = {5, 5, 5, 5}}.GetPadding(Box{1, 1, 1, 1})), (Box{5, 5, 5, 5}));
  EXPECT_EQ(zero.GetTextLineSpacing(), 5);
  EXPECT_EQ(zero.GetTextLineSpacing(0), 0);
}

TEST(Style, InheritFromTakesSetFieldsAndNeverShow) {
  FontPtr font = *GetDefaultFont();
  Style defaults{.Padding = {5, 5, 5, 5},
                 .StrokeColor = kWhite,
                 .FillColor = kWhite,
                 .FontColor = kWhite,
                 .Font = font};
  Style inherited = Style{}.InheritFrom(defaults);
  EXPECT_EQ(inherited.String(), defaults.String());
  // The getters' fallbacks of 1 and 10 must not leak into the merged style; what is unset on both
  // sides stays a raw 0.
  EXPECT_EQ(inherited.StrokeWidth, 0);
  EXPECT_EQ(inherited.FontSize, 0);
  EXPECT_EQ(inherited.Font, font);
  EXPECT_EQ(inherited.Padding, (Box{5, 5, 5, 5}));
  // Show is false even when both sides come from StyleShow(), so code that inherits has to set it
  // again afterwards.
  EXPECT_FALSE(StyleShow().InheritFrom(StyleShow()).Show);
  // A padding with one side set wins whole.
  EXPECT_EQ((Style{.Padding = {.Top = 1}}.InheritFrom(defaults).Padding), (Box{1, 0, 0, 0}));
  Style own{.StrokeWidth = 4, .TextLineSpacing = 2};
  // Width 4 beats 9 and spacing 2 beats 7, while the unset font size takes the 8.
  Style r = own.InheritFrom(Style{.StrokeWidth = 9, .FontSize = 8, .TextLineSpacing = 7});
  EXPECT_EQ(r.StrokeWidth, 4);
  EXPECT_EQ(r.FontSize, 8);
  EXPECT_EQ(r.TextLineSpacing, 2);
}

TEST(Style, OptionSubsetsCopyRawFields) {
  // The fields hold non-zero values so that one copied into the wrong subset shows up below.
  Style s{.Show = true,
          .Padding = {1, 1, 1, 1},
          .StrokeWidth = 5,
          .StrokeColor = kWhite,
          .StrokeDashArray = {2, 1},
          .FillColor = kBlack,
          .FontSize = 9,
          .FontColor = kWhite,
          .TextLineSpacing = 3};
  Style stroke = s.GetStrokeOptions();
  EXPECT_EQ(stroke.StrokeColor, kWhite);
  EXPECT_EQ(stroke.StrokeWidth, 5);
  EXPECT_EQ(stroke.StrokeDashArray, s.StrokeDashArray);
  EXPECT_TRUE(stroke.FillColor.IsZero() && stroke.FontColor.IsZero());
  EXPECT_FALSE(stroke.Show);
  EXPECT_TRUE(stroke.Padding.IsZero());
  Style fill = s.GetFillOptions();
  EXPECT_EQ(fill.FillColor, kBlack);
  // The raw 0 is expected here, where GetStrokeWidth would give 1.
  EXPECT_EQ(fill.StrokeWidth, 0);
  EXPECT_TRUE(fill.StrokeColor.IsZero() && fill.FontColor.IsZero());
  Style both = s.GetFillAndStrokeOptions();
  EXPECT_EQ(both.StrokeColor, kWhite);
  EXPECT_EQ(both.FillColor, kBlack);
  EXPECT_TRUE(both.FontColor.IsZero());
  Style text = s.GetTextOptions();
  EXPECT_EQ(text.FontColor, kWhite);
  EXPECT_EQ(text.FontSize, 9);
  EXPECT_EQ(text.TextLineSpacing, 3);
  EXPECT_TRUE(text.StrokeColor.IsZero() && text.FillColor.IsZero());
  EXPECT_EQ(text.StrokeWidth, 0);
}

TEST(Style, WriteToRendererPushesEverySetting) {
  fixtures::RecordingRenderer r;
  Style{}.WriteToRenderer(r);
  // An empty style still makes all eight calls, sending the fallbacks and clearing the rotation,
  // so nothing set by an earlier style stays in force.
  EXPECT_EQ(r.calls,
            (std::vector<std::string>{"SetStrokeColor(rgba(0,0,0,0.0))", "SetStrokeWidth(1)",
                                      "SetStrokeDashArray([])", "SetFillColor(rgba(0,0,0,0.0))",
                                      "SetFont(null)", "SetFontColor(rgba(0,0,0,0.0))",
                                      "SetFontSize(10)", "ClearTextRotation()"}));
  r.calls.clear();
  Style{.TextRotationDegrees = 90}.WriteToRenderer(r);
  // Degrees become radians on the way, 90 giving pi/2, and rotation is the last call, hence
  // back().
  EXPECT_EQ(r.calls.back(),
            "SetTextRotation(" + platform::FormatShortest(std::numbers::pi / 2) + ")");
  // The recorder appends, so without this the full comparison below would also see the earlier
  // calls.
  r.calls.clear();
  Style{.FontSize = 12, .FontColor = kBlack, .Font = *GetDefaultFont()}.WriteTextOptionsToRenderer(
      r);
  EXPECT_EQ(r.calls,
            (std::vector<std::string>{"SetFont(Roboto Medium)", "SetFontColor(rgba(0,0,0,1.0))",
                                      "SetFontSize(12)"}));
}

TEST(Style, TextForm) {
  EXPECT_EQ(Style{}.String(), "{}");
  EXPECT_EQ(StyleShow().String(), "{}");
  // The form resembles JSON, but colours and boxes stand unquoted, so a JSON parser would reject
  // it.
  EXPECT_EQ((Style{.Show = true, .StrokeWidth = 2, .StrokeColor = {0, 116, 217, 255}}.String()),
            "{\"show\": true, \"padding\": null, \"stroke_width\": 2.00, "
            "\"stroke_color\": rgba(0,116,217,1.0), \"stroke_dash_array\": null, "
            "\"fill_color\": null, \"font_size\": null, \"font_color\": null, \"font\": null}");
  // An unset width prints as 0.00, whereas an unset font size prints as null.
  EXPECT_EQ((Style{.StrokeDashArray = {5, 2.5}, .FillColor = kWhite, .FontSize = 12}.String()),
            "{\"show\": false, \"padding\": null, \"stroke_width\": 0.00, \"stroke_color\": null, "
            "\"stroke_dash_array\": [5.00, 2.50], \"fill_color\": rgba(255,255,255,1.0), "
            "\"font_size\": \"12.00pt\", \"font_color\": null, \"font\": null}");
  EXPECT_EQ((Style{.Padding = {1, 2, 3, 4}, .StrokeWidth = -1, .Font = *GetDefaultFont()}.String()),
            "{\"show\": false, \"padding\": box(1,2,3,4), \"stroke_width\": null, "
            "\"stroke_color\": null, \"stroke_dash_array\": null, \"fill_color\": null, "
            "\"font_size\": null, \"font_color\": null, \"font\": \"Roboto Medium\"}");
  // NaN prints as null, like the negative width above, although GetStrokeWidth returns NaN as a
  // set value.
  EXPECT_EQ((Style{.StrokeWidth = std::nan("")}.String()),
            "{\"show\": false, \"padding\": null, \"stroke_width\": null, \"stroke_color\": null, "
            "\"stroke_dash_array\": null, \"fill_color\": null, \"font_size\": null, "
            "\"font_color\": null, \"font\": null}");
}

}  // namespace
}  // namespace chart
