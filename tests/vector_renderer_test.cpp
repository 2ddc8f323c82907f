/*
 * Compares the SVG text written by the vector renderer with exact strings, so even a change of
 * spacing or attribute order fails here. Path calls gather commands until Stroke, Fill or
 * FillStroke writes them as one element and empties the path, whereas Circle and Text write theirs
 * at once and leave the pending path alone. Save then sends the document gathered so far to a
 * stream. Colours, dashes, font and rotation stay set on the renderer until they are replaced or
 * cleared, so the order of calls decides the output.
 */
#include "chart/vector_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <streambuf>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/style.hpp"
#include "tests/xml_check.hpp"

namespace chart {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
constexpr Color kBlue{0, 116, 217, 255};
constexpr Color kWhite{255, 255, 255, 255};
// The doubled backslash puts a literal backslash and n, two characters, after the header and after
// each path element. The \n inside path data is a real line break.
constexpr const char* kHeader100 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"100\" height=\"100\">\\n";
// Style of a path when no option was set. The two semicolons in a row enclose the empty place
// where text elements carry their font-size.
constexpr const char* kPlainStyle = "stroke-width:0;stroke:none;fill:none;;font-family:sans-serif";

std::unique_ptr<Renderer> NewSVG(std::int64_t w = 100, std::int64_t h = 100) {
  auto r = SVG(w, h);
  EXPECT_TRUE(r);
  return std::move(*r);
}

// Save also adds a closing tag to the renderer's own document, so a second call on the same
// renderer returns a longer string.
std::string Saved(Renderer& r) {
  std::ostringstream out;
  auto done = r.Save(out);
  EXPECT_TRUE(done) << done.error().message();
  return out.str();
}

// The path data of the document's only path element.
std::string PathData(const std::string& document) {
  // The leading space keeps the search from matching an attribute whose name merely ends in d, and
  // the 4 added below skips the characters up to and including the opening quote.
  std::size_t begin = document.find(" d=\"");
  std::size_t end = document.find('"', begin + 4);
  EXPECT_NE(begin, std::string::npos) << document;
  EXPECT_EQ(document.find(" d=\"", end), std::string::npos) << document;
  return document.substr(begin + 4, end - begin - 4);
}

TEST(VectorRenderer, FilledTriangleIsOnePathElement) {
  // Going through RendererProvider also checks that SVG has the signature expected of a provider.
  RendererProvider provider = SVG;
  auto made = provider(100, 100);
  ASSERT_TRUE(made);
  Renderer& r = **made;
  EXPECT_EQ(r.GetDPI(), 0);
  r.MoveTo(0, 0);
  r.LineTo(100, 100);
  r.LineTo(0, 100);
  r.Close();
  r.FillStroke();
  EXPECT_EQ(Saved(r), std::string(kHeader100) +
                          "<path  d=\"M 0 0\nL 100 100\nL 0 100\nZ\" style=\"" + kPlainStyle +
                          "\"/>\\n</svg>");
}

TEST(VectorRenderer, PaintingUsesOnlyTheOptionsOfTheOperation) {
  auto r = NewSVG();
  r->SetStrokeColor(kBlue);
  r->SetStrokeWidth(2);
  std::vector<double> dashes{5, 2};
  r->SetStrokeDashArray(dashes);
  dashes[0] = 9;  // the renderer keeps its own copy
  r->SetFillColor(kWhite);
  r->SetFontColor(Color{1, 2, 3, 255});
  r->SetFontSize(10);
  r->MoveTo(1, 2);
  r->QuadCurveTo(3, 4, 5, 6);
  r->Stroke();
  // Stroke emptied the path, so this line starts the next one without a move and its data is just
  // "L 7 8".
  r->LineTo(7, 8);
  r->Fill();
  r->Stroke();  // nothing pending: empty path data
  // An empty list removes the dash attribute, which leaves two spaces before d in the last
  // element.
  r->SetStrokeDashArray({});
  r->FillStroke();
  EXPECT_EQ(Saved(*r), std::string(kHeader100) +
                           "<path stroke-dasharray=\"5.0, 2.0\" d=\"M 1 2\nQ3,4 5,6\" "
                           "style=\"stroke-width:2;stroke:rgba(0,116,217,1.0);fill:none;;"
                           "font-family:sans-serif\"/>\\n"
                           "<path  d=\"L 7 8\" style=\"stroke-width:0;stroke:none;"
                           "fill:rgba(255,255,255,1.0);;font-family:sans-serif\"/>\\n"
                           "<path stroke-dasharray=\"5.0, 2.0\" d=\"\" "
                           "style=\"stroke-width:2;stroke:rgba(0,116,217,1.0);fill:none;;"
                           "font-family:sans-serif\"/>\\n"
                           "<path  d=\"\" style=\"stroke-width:2;stroke:rgba(0,116,217,1.0);"
                           "fill:rgba(255,255,255,1.0);;font-family:sans-serif\"/>\\n"
                           "</svg>");
}

TEST(VectorRenderer, CircleIsWrittenAtOnceAndLeavesThePathPending) {
  auto r = NewSVG();
  r->SetFillColor(kWhite);
  r->SetStrokeColor(kBlue);
  r->MoveTo(1, 1);
  // The radius is cut to a whole number, not rounded: 5.9 is written as 5.
  r->Circle(5.9, 10, 20);
  r->Circle(kNaN, 1, 2);
  r->Circle(-kInf, 1, 2);
  r->LineTo(2, 2);
  r->Stroke();
  std::string doc = Saved(*r);
  // A circle takes both the fill and the stroke options. The width is 0 because SetStrokeWidth was
  // never called.
  const std::string fillAndStroke =
      "stroke-width:0;stroke:rgba(0,116,217,1.0);fill:rgba(255,255,255,1.0);;"
      "font-family:sans-serif";
  EXPECT_NE(doc.find("<circle cx=\"10\" cy=\"20\" r=\"5\" style=\"" + fillAndStroke + "\"/>"),
            std::string::npos)
      << doc;
  // Radii that are not finite become 0 and the element is still written. Circles follow each other
  // with no separator, unlike paths.
  EXPECT_NE(doc.find("<circle cx=\"1\" cy=\"2\" r=\"0\" style=\"" + fillAndStroke + "\"/>" +
                     "<circle cx=\"1\" cy=\"2\" r=\"0\""),
            std::string::npos)
      << doc;
  EXPECT_EQ(PathData(doc), "M 1 1\nL 2 2");
}

TEST(VectorRenderer, ArcsStartWithAMoveOrALineAndPickTheirFlags) {
  struct Case {
    const char* name;
    bool afterMove;
    double start, delta;
    const char* data;
  };
  // The last two flags before the end point are large-arc, 1 beyond a half turn, and sweep, 1
  // unless the delta is negative. For the quarter slice the arc starts at (200 + 100, 150) and
  // ends at (200, 150 + 100), as y grows downwards. A whole turn needs two half arcs because SVG
  // draws nothing for an arc that ends where it starts.
  for (const Case& c : std::vector<Case>{
           {"quarter slice", true, 0, kPi / 2, "M 200 150\nL 300 150\nA 100 100 0 0 1 200 250"},
           {"on an empty path", false, 0, kPi / 2, "M 300 150\nA 100 100 0 0 1 200 250"},
           {"half turn", false, 0, kPi, "M 300 150\nA 100 100 0 0 1 100 150"},
           {"half turn backwards", false, 0, -kPi, "M 300 150\nA 100 100 0 0 0 100 150"},
           {"three quarters", true, 0, 3 * kPi / 2, "M 200 150\nL 300 150\nA 100 100 0 1 1 200 50"},
           {"counter-clockwise", false, 0, -kPi / 2, "M 300 150\nA 100 100 0 0 0 200 50"},
           {"whole turn", true, 0, 2 * kPi,
            "M 200 150\nL 300 150\nA 100 100 0 0 1 100 150\nA 100 100 0 0 1 300 150"},
           {"whole turn backwards", false, kPi / 2, -2 * kPi,
            "M 200 250\nA 100 100 0 0 0 200 50\nA 100 100 0 0 0 200 250"},
           // Radii and angles that are not finite count as 0.
           {"NaN delta", false, 0, kNaN, "M 300 150\nA 100 100 0 0 1 300 150"},
           {"infinite delta", false, 0, kInf, "M 300 150\nA 100 100 0 0 1 300 150"},
           {"NaN start", false, kNaN, kPi / 2, "M 300 150\nA 100 100 0 0 1 200 250"},
       }) {
    auto r = NewSVG();
    // With a point already pending, the arc is joined to it by a line; on an empty path it opens
    // with a move to its own start.
    if (c.afterMove) r->MoveTo(200, 150);
    r->ArcTo(200, 150, 100, 100, c.start, c.delta);
    r->Fill();
    EXPECT_EQ(PathData(Saved(*r)), c.data) << c.name;
  }

  auto r = NewSVG();
  // Both radii count as 0, so the arc starts and ends on its centre (5, 6).
  r->ArcTo(5, 6, kNaN, -kInf, kInf, kNaN);
  r->ArcTo(0, 0, 1e300, 1e300, 1, 1);  // huge radii saturate at the pixel limit
  r->Fill();
  std::string data = PathData(Saved(*r));
  EXPECT_EQ(data.substr(0, data.find("\nL")), "M 5 6\nA 0 0 0 0 1 5 6") << data;
  // The limit is 2^53, up to which a double holds every whole number exactly.
  EXPECT_NE(data.find("A 9007199254740992 9007199254740992 0 0 1 "), std::string::npos) << data;
}

TEST(VectorRenderer, MeasuresTextWithTheFontFaceAtItsResolution) {
  FontPtr font = *GetDefaultFont();
  auto r = NewSVG();
  EXPECT_EQ(r->MeasureText("Ljp"), Box{});  // no font yet
  r->SetDPI(92);
  r->SetFont(font);
  r->SetFontSize(12);
  EXPECT_EQ(r->GetDPI(), 92);
  EXPECT_EQ(r->MeasureText("Ljp"), (Box{0, 0, 21, 15}));  // 15.33 high
  // The height comes from the font size, not from the glyphs: 12 * 92 / 72 = 15.33 gives 15 even
  // for empty text.
  EXPECT_EQ(r->MeasureText(""), (Box{0, 0, 0, 15}));
  // The face takes 72 DPI for a resolution of 0 or less (or not finite); the height follows the
  // renderer's own resolution.
  Box at72 = (r->SetDPI(72), r->MeasureText("Ljp"));
  for (double dpi : {0.0, -5.0, kNaN}) {
    r->SetDPI(dpi);
    EXPECT_EQ(r->MeasureText("Ljp").Right, at72.Right) << dpi;
    EXPECT_EQ(r->MeasureText("Ljp").Bottom, 0) << dpi;
  }
  r->SetDPI(92);
  r->SetFontSize(0);  // 12 points for the face, no height
  EXPECT_EQ(r->MeasureText("Ljp"), (Box{0, 0, 21, 0}));
  r->SetFontSize(kInf);
  // An infinite size falls back to 12 points for the width, as size 0 does, but the height
  // saturates.
  EXPECT_EQ(r->MeasureText("Ljp").Right, 21);
  EXPECT_EQ(r->MeasureText("Ljp").Bottom, platform::kMaxPixel);

  r->SetFontSize(12);
  r->SetTextRotation(kPi / 2);
  EXPECT_EQ(r->MeasureText("Ljp"), (Box{0, 0, 21, 15}.BoundedRotate(kPi / 2)));
  r->SetTextRotation(kNaN);  // counts as no turn
  EXPECT_EQ(r->MeasureText("Ljp"), (Box{0, 0, 21, 15}));
  r->ClearTextRotation();
  r->SetFont(nullptr);
  EXPECT_EQ(r->MeasureText("Ljp"), Box{});
}

TEST(VectorRenderer, TextUsesTheTextOptionsAndTheRotation) {
  auto r = NewSVG();
  r->SetDPI(96);
  r->SetFillColor(kWhite);  // text takes only the font options
  r->SetStrokeWidth(3);
  r->SetFontColor(kBlue);
  // 12 points at 96 DPI are 12 * 96 / 72 = 16 pixels, the font-size expected below.
  r->SetFontSize(12);
  r->Text("a<b", 5, 6);
  r->SetFont(*GetDefaultFont());
  // The angle is given in radians and written in degrees, turning about the text's own position
  // (7, 8).
  r->SetTextRotation(-kPi / 2);
  r->Text("c", 7, 8);
  r->ClearTextRotation();
  r->Text("d", 9, 10);
  const std::string style = "stroke-width:0;stroke:none;fill:rgba(0,116,217,1.0);font-size:16.0px;";
  EXPECT_EQ(
      Saved(*r),
      std::string(kHeader100) + "<text x=\"5\" y=\"6\" style=\"" + style +
          "font-family:sans-serif\">a&lt;b</text>" + "<text x=\"7\" y=\"8\" style=\"" + style +
          "font-family:'Roboto Medium',sans-serif\" transform=\"rotate(-90.00,7,8)\">c</text>" +
          "<text x=\"9\" y=\"10\" style=\"" + style +
          "font-family:'Roboto Medium',sans-serif\">d</text></svg>");
}

TEST(VectorRenderer, SaveWritesTheWholeDocumentEachTime) {
  auto r = NewSVG();
  r->MoveTo(1, 1);  // pending at Save: not written
  std::string first = Saved(*r);
  EXPECT_EQ(first, std::string(kHeader100) + "</svg>");
  // The closing tag of the first Save stays in the document, so the second output is the first
  // plus one more tag.
  EXPECT_EQ(Saved(*r), first + "</svg>");
}

TEST(VectorRenderer, APathPendingAcrossTextAndSaveIsPaintedWhole) {
  auto r = NewSVG();
  r->MoveTo(1, 1);
  r->Text("a", 3, 4);  // written at once, before the path
  r->LineTo(2, 2);
  std::string saved = Saved(*r);
  EXPECT_EQ(saved.find("<path"), std::string::npos) << saved;
  r->Close();
  r->Stroke();
  std::string doc = Saved(*r);
  // What was saved stays as a prefix, closing tag included, and the path finished later is added
  // behind it.
  EXPECT_EQ(doc.substr(0, saved.size()), saved);
  EXPECT_EQ(doc.substr(saved.size()),
            "<path  d=\"M 1 1\nL 2 2\nZ\" style=\"" + std::string(kPlainStyle) + "\"/>\\n</svg>");
}

TEST(VectorRenderer, ARendererAfterALargeOneStartsWithAnEmptyDocument) {
  {
    auto large = NewSVG();
    large->MoveTo(0, 0);
    // 100000 lines of over ten characters each take the document past the 1 MiB checked below.
    for (int i = 0; i < 100000; ++i) large->LineTo(i, i);
    large->Stroke();
    EXPECT_GT(Saved(*large).size(), std::size_t{1} << 20);
  }  // its buffer is kept for the next renderer on this thread
  auto next = NewSVG();
  next->MoveTo(1, 1);
  next->Stroke();
  EXPECT_EQ(Saved(*next), std::string(kHeader100) + "<path  d=\"M 1 1\" style=\"" + kPlainStyle +
                              "\"/>\\n</svg>");
  // Releasing the thread's spare buffers must not touch the document of a renderer still in use;
  // the second closing tag comes from the second Save.
  ReleaseThreadBuffers();
  EXPECT_EQ(Saved(*next), std::string(kHeader100) + "<path  d=\"M 1 1\" style=\"" + kPlainStyle +
                              "\"/>\\n</svg></svg>");
}

// A stream buffer that takes nothing.
struct FullDisk : std::streambuf {
  // Refusing single characters as well as blocks makes a write fail whichever way the stream sends
  // it.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(VectorRenderer, SaveReportsAFailingStream) {
  auto r = NewSVG();
  FullDisk disk;
  std::ostream full(&disk);
  auto done = r->Save(full);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message(), "svg: writing the document failed");

  std::ostringstream broken;
  // This stream has failed before Save is called, and Save must report that too.
  broken.setstate(std::ios::failbit);
  EXPECT_FALSE(r->Save(broken));

  std::ostream throwing(&disk);
  // With this mask the stream throws as soon as a write sets one of the bits, so Save has to turn
  // the exception into its error result.
  throwing.exceptions(std::ios::badbit | std::ios::failbit);
  EXPECT_FALSE(r->Save(throwing));  // an error value, not an exception
}

TEST(VectorRenderer, HostileLabelsAndNumbersKeepTheDocumentValid) {
  auto r = NewSVG(-10, 0);
  r->SetDPI(kNaN);
  r->SetFont(*GetDefaultFont());
  r->SetFontSize(kInf);
  r->SetStrokeWidth(kNaN);
  r->SetStrokeDashArray(std::vector<double>{kInf, kNaN});
  r->SetTextRotation(kInf);
  // The labels cover markup, quotes, control characters that XML forbids, bytes that are not valid
  // UTF-8 and the end mark of a CDATA section.
  for (const char* label : {"</svg><script>alert(1)</script>", "\"quoted\" & 'single'",
                            "\x01\x02\x0b\x0c\x1f", "\xff\xfe\xC0\xAF\xED\xA0\x80", "]]>"}) {
    r->Text(label, 1, 2);
    r->MeasureText(label);
  }
  r->ArcTo(0, 0, kInf, kNaN, kNaN, kInf);
  r->Circle(kInf, 0, 0);
  r->Stroke();
  std::string doc = Saved(*r);
  EXPECT_EQ(fixtures::XmlProblems(doc), "") << doc;
  // A number written as NaN or Inf would still be well-formed XML inside an attribute, so it needs
  // its own search.
  EXPECT_EQ(doc.find("NaN"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("Inf"), std::string::npos) << doc;
}

}  // namespace
}  // namespace chart
