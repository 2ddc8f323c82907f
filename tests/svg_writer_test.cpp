/*
 * Drives a canvas that appends to a caller's string and compares the markup with the exact text
 * expected. Tests of a single element or style use a bare canvas, while those that pass the result
 * to XmlProblems call Start first and End last, as it judges a whole document. Style and escaping
 * cases are tables of input and expected output, with the case echoed on failure. FontNamed
 * patches the embedded font in memory, which lets tests put awkward characters into a family name.
 */
#include "chart/internal/svg_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "tests/xml_check.hpp"

namespace chart {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlue{0, 116, 217, 255};
constexpr Color kRed{217, 0, 116, 255};
// Ends in a backslash and the letter n, two characters and not a line feed; the path expectations
// below end the same way.
constexpr const char* kHeader100 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"100\" height=\"100\">\\n";
// What an empty Style gives. The two semicolons in a row enclose the font size field, which stays
// blank when no size is set.
constexpr const char* kPlainStyle = "stroke-width:0;stroke:none;fill:none;;font-family:sans-serif";

// The embedded font with its family name (the Windows UTF-16 records of name ID 1) replaced by
// `name`, which must not be longer than the original.
FontPtr FontNamed(const std::u16string& name) {
  std::ifstream in(CHART_SOURCE_DIR "/src/chart/fonts/Roboto-Medium.ttf", std::ios::binary);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  // Font files are big-endian, so the high byte comes first: bytes 0x01 0x02 read as 0x0102, or
  // 258.
  auto u16 = [&data](std::size_t at) { return std::size_t{data[at]} << 8 | data[at + 1]; };
  auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  std::size_t tables = u16(4);
  for (std::size_t t = 0; t < tables; ++t) {
    // The table directory follows a 12-byte header and takes 16 bytes a record, with the tag first
    // and the table's offset at byte 8.
    std::size_t record = 12 + 16 * t;
    if (std::string(data.begin() + record, data.begin() + record + 4) != "name") continue;
    std::size_t table = u32(record + 8);
    std::size_t count = u16(table + 2);
    // The name table's header holds its record count at byte 2 and, at byte 4, the start of the
    // string storage counted from the table itself.
    std::size_t strings = table + u16(table + 4);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t entry = table + 6 + 12 * i;
      // Several records can match, for instance one per language, so the loop patches them all
      // instead of stopping at the first.
      if (u16(entry) != 3 || u16(entry + 6) != 1) continue;
      // The new name overwrites the old one in place, so a longer one would run into the bytes
      // behind it. This is EXPECT because gtest's ASSERT macros cannot be used in a function that
      // returns a value.
      EXPECT_LE(2 * name.size(), u16(entry + 8));
      // The record's length counts bytes, two per UTF-16 unit: ten units are stored as 20. Without
      // this update the tail of the old name would still belong to the new one.
      data[entry + 8] = static_cast<std::uint8_t>(2 * name.size() >> 8);
      data[entry + 9] = static_cast<std::uint8_t>(2 * name.size());
      std::size_t at = strings + u16(entry + 10);
      for (char16_t unit : name) {
        data[at++] = static_cast<std::uint8_t>(unit >> 8);
        data[at++] = static_cast<std::uint8_t>(unit);
      }
    }
  }
  auto font = platform::Font::Parse(data);
  EXPECT_TRUE(font);
  return font ? *font : nullptr;
}

TEST(SvgWriter, EmptyDocumentIsHeaderAndClosingTag) {
  std::string out;
  canvas c = newCanvas(out);
  c.Start(100, 100);
  c.End();
  EXPECT_EQ(out, std::string(kHeader100) + "</svg>");
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Height(), 100);
  EXPECT_EQ(fixtures::XmlProblems(out), "");
}

TEST(SvgWriter, NegativeSizesAreWrittenAsZero) {
  std::string out;
  canvas c(out);
  c.Start(-5, 7);
  // The height of 7 must come through unchanged, so one negative size does not affect the other.
  EXPECT_NE(out.find("width=\"0\" height=\"7\">"), std::string::npos) << out;
}

// The fields are stroke width, stroke, fill, font size and font family. Font sizes are points
// turned into pixels, so 10 at 96 DPI is 10 * 96 / 72 = 13.33, written 13.3px. A size that is set
// but comes out as zero is still written as 0.0px, unlike an unset one. The tiny negative size
// would round to -0.0 if its sign were kept.
TEST(SvgWriter, StyleAttributeHasFiveFieldsInOrder) {
  FontPtr font = *GetDefaultFont();
  struct Case {
    const char* name;
    Style style;
    double dpi;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"nothing set", Style{}, 92, kPlainStyle},
           {"white with the default font",
            Style{.StrokeWidth = 5,
            .StrokeColor = kWhite,
            .FillColor = kWhite,
            .FontColor = kWhite,
            .Font = font},
            92,
            "stroke-width:5;stroke:rgba(255,255,255,1.0);fill:rgba(255,255,255,1.0);;"
            "font-family:'Roboto Medium',sans-serif"},
           {"path", Style{.StrokeWidth = 1, .StrokeColor = kBlue}, 92,
            "stroke-width:1;stroke:rgba(0,116,217,1.0);fill:none;;font-family:sans-serif"},
           {"half width truncates", Style{.StrokeWidth = 0.5}, 92, kPlainStyle},
           {"width truncates toward zero", Style{.StrokeWidth = 1.8}, 92,
            "stroke-width:1;stroke:none;fill:none;;font-family:sans-serif"},
           // SVG holds negative widths and sizes errors: they are written as 0.
           {"negative width", Style{.StrokeWidth = -5}, 92, kPlainStyle},
           {"negative font size", Style{.FontSize = -10}, 96,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
           {"negative dpi", Style{.FontSize = 10}, -96,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
           {"tiny negative font size", Style{.FontSize = -0.01}, 96,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
           {"font size at 96 dpi", Style{.FontSize = 10}, 96,
            "stroke-width:0;stroke:none;fill:none;font-size:13.3px;font-family:sans-serif"},
           {"font size at 0 dpi", Style{.FontSize = 10}, 0,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
           {"font colour wins the fill", Style{.FillColor = kBlue, .FontColor = kRed}, 92,
            "stroke-width:0;stroke:none;fill:rgba(217,0,116,1.0);;font-family:sans-serif"},
           {"fill alone", Style{.FillColor = Color{0, 0, 0, 128}}, 92,
            "stroke-width:0;stroke:none;fill:rgba(0,0,0,0.5);;font-family:sans-serif"},
           // Numbers that are not finite are written as 0.
           {"NaN width", Style{.StrokeWidth = kNaN}, 92, kPlainStyle},
           {"infinite width", Style{.StrokeWidth = kInf}, 92, kPlainStyle},
           {"NaN font size", Style{.FontSize = kNaN}, 92,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
           {"infinite dpi", Style{.FontSize = 10}, kInf,
            "stroke-width:0;stroke:none;fill:none;font-size:0.0px;font-family:sans-serif"},
       }) {
    std::string out;
    canvas writer(out);
    // The DPI must be set before the style is written, as it scales the font size.
    writer.dpi = c.dpi;
    EXPECT_EQ(writer.styleAsSVG(c.style), c.expected) << c.name;
  }
}

TEST(SvgWriter, PathCarriesDashesBeforeTheData) {
  std::string out;
  canvas c(out);
  c.Path("M 0 0\nL 1 1", Style{});
  // Without dashes the attribute is empty but its separating space remains, hence the two spaces
  // after "path".
  EXPECT_EQ(out, std::string("<path  d=\"M 0 0\nL 1 1\" style=\"") + kPlainStyle + "\"/>\\n");

  // The canvas keeps writing to this same string, so clearing it leaves just the next element to
  // compare.
  out.clear();
  c.Path("M 0 0", Style{.StrokeDashArray = {5, 2}});
  EXPECT_EQ(out, std::string("<path stroke-dasharray=\"5.0, 2.0\" d=\"M 0 0\" style=\"") +
                     kPlainStyle + "\"/>\\n");

  EXPECT_EQ(c.getStrokeDashArray(Style{}), "");
  // One decimal is kept: 0.25 is an exact tie and goes to the even digit, 0.2, while 1.26 becomes
  // 1.3. A zero among positive lengths is allowed; a list of zeros alone is not, as the next loop
  // shows.
  EXPECT_EQ(c.getStrokeDashArray(Style{.StrokeDashArray = {0.25, 1.26, 0}}),
            "stroke-dasharray=\"0.2, 1.3, 0.0\"");
  // Lists the raster side strokes solid are solid here too.
  for (const std::vector<double>& solid :
       {std::vector<double>{-1, 2}, {5, kNaN}, {-kInf, 2}, {0, 0}, {5, kInf}}) {
    EXPECT_EQ(c.getStrokeDashArray(Style{.StrokeDashArray = solid}), "") << solid[0];
  }
}

// Until textTheta is set, no transform is written. After that the angle is given in degrees,
// followed by the same x and y as the text, so the text turns about its own anchor and not the
// document's origin.
TEST(SvgWriter, TextTurnsAboutItsAnchorWhenRotated) {
  std::string out;
  canvas c(out);
  c.Text(10, -20, "hi", Style{});
  EXPECT_EQ(out, std::string("<text x=\"10\" y=\"-20\" style=\"") + kPlainStyle + "\">hi</text>");

  struct Case {
    double theta;
    const char* transform;
  };
  // Full turns are taken off, so 5 * pi / 2, or 450 degrees, is written as 90.00. An angle that is
  // not finite becomes 0.00, with the transform still present.
  for (const Case& r : {Case{std::numbers::pi / 2, "rotate(90.00,10,-20)"},
                        {-std::numbers::pi / 2, "rotate(-90.00,10,-20)"},
                        {2 * std::numbers::pi, "rotate(0.00,10,-20)"},
                        {5 * std::numbers::pi / 2, "rotate(90.00,10,-20)"},
                        {kNaN, "rotate(0.00,10,-20)"},
                        {kInf, "rotate(0.00,10,-20)"}}) {
    out.clear();
    c.textTheta = r.theta;
    c.Text(10, -20, "hi", Style{});
    EXPECT_EQ(out, std::string("<text x=\"10\" y=\"-20\" style=\"") + kPlainStyle +
                       "\" transform=\"" + r.transform + "\">hi</text>")
        << r.theta;
  }
}

TEST(SvgWriter, CircleIsAnEmptyElement) {
  std::string out;
  canvas c(out);
  c.Circle(5, 6, 7, Style{.FillColor = kWhite});
  EXPECT_EQ(out,
            "<circle cx=\"5\" cy=\"6\" r=\"7\" "
            "style=\"stroke-width:0;stroke:none;fill:rgba(255,255,255,1.0);;"
            "font-family:sans-serif\"/>");
}

// Text and attribute escaping differ in the double quote alone, since it would end an attribute
// value. Ampersands are escaped without looking for existing entities, so "&amp;" becomes
// "&amp;amp;".
TEST(SvgWriter, EscapesMarkupAndDropsWhatXmlCannotHold) {
  struct Case {
    std::string raw;
    std::string text;
    std::string attribute;
  };
  // The row with a NUL passes its length, 13, because a plain literal would end at the NUL; it is
  // split after \x07 because the "e" would be read as another hex digit. Malformed UTF-8 gives one
  // replacement character per bad byte here, so the cut-off E2 82 gives two. U+FFFE and U+FFFF are
  // well-formed UTF-8 but not XML characters, so they are dropped.
  for (const Case& c : std::vector<Case>{
           {"plain text", "plain text", "plain text"},
           {"a < b & c > d", "a &lt; b &amp; c &gt; d", "a &lt; b &amp; c &gt; d"},
           {"say \"hi\" 'you'", "say \"hi\" 'you'", "say &quot;hi&quot; 'you'"},
           {"&amp;", "&amp;amp;", "&amp;amp;"},
           {"tab\tline\ncr\r", "tab\tline\ncr\r", "tab\tline\ncr\r"},
           {std::string("nul\0bell\x07"
                        "esc\x1b",
                        13),
            "nulbellesc", "nulbellesc"},
           {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
           {"bad\xff\xC0\x80", "bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
            "bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
           {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
           {"non\xEF\xBF\xBE\xEF\xBF\xBF-char", "non-char", "non-char"},
       }) {
    std::string text, attribute;
    svg::AppendEscapedText(text, c.raw);
    svg::AppendEscapedAttribute(attribute, c.raw);
    EXPECT_EQ(text, c.text) << c.raw;
    EXPECT_EQ(attribute, c.attribute) << c.raw;
  }
}

TEST(SvgWriter, FontFamilyNameIsEscapedForCssAndXml) {
  FontPtr font = FontNamed(u"a'b\"<&>\x01\\\xD800");
  ASSERT_NE(font, nullptr);
  std::string out;
  canvas c(out);
  // Two escapings are layered: CSS puts a backslash before the quote and the backslash, then XML
  // replaces the markup characters. The control character \x01 disappears, and the lone surrogate
  // D800 becomes the replacement character.
  EXPECT_EQ(c.getFontFace(Style{.Font = font}),
            "font-family:'a\\'b&quot;&lt;&amp;&gt;\\\\\xEF\xBF\xBD',sans-serif");
  EXPECT_EQ(c.getFontFace(Style{}), "font-family:sans-serif");
  EXPECT_EQ(c.getFontFace(Style{.Font = FontNamed(u"")}), "font-family:sans-serif");
}

TEST(SvgWriter, HostileInputStillMakesAWellFormedDocument) {
  std::string out;
  canvas c(out);
  c.Start(100, 100);
  // Unescaped, the double quote in this name would close the style attribute and the rest would be
  // read as markup.
  FontPtr font = FontNamed(u"x\"/><a b='");
  c.textTheta = kNaN;
  c.dpi = kNaN;
  Style style{.StrokeWidth = kInf, .StrokeDashArray = {kNaN}, .FontSize = kInf, .Font = font};
  // The last entry holds an encoded surrogate and a code point above U+10FFFF, both invalid in
  // UTF-8. Each body serves as text content and as path data, so both escapers see it.
  for (const char* body : {"</svg><script>alert(\"x\")</script>", "]]><!--", "\x01\x02\x1f\xff\xfe",
                           "&#0;&bogus;", "\"'><text", "\xED\xA0\x80\xF4\x90\x80\x80"}) {
    c.Text(1, 2, body, style);
    c.Path(body, style);
  }
  c.Circle(1, 2, 3, style);
  c.End();
  EXPECT_EQ(fixtures::XmlProblems(out), "") << out;
  EXPECT_EQ(out.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace chart
