// The UTF-8 decoder against a plain reading of the standard's table of well-formed sequences, and
// the XML escaping: any bytes, escaped as text and as an attribute value, parse (libxml2) back to
// the text the decoder reads, with characters XML cannot hold left out.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/internal/svg_writer.hpp"
#include "chart/platform/utf8.hpp"
#include "fuzz/document_checks.hpp"

namespace {

// The length of the well-formed sequence at s[i] (1 to 4), or 0 when none starts there.
std::size_t WellFormedLength(std::string_view s, std::size_t i) {
  auto at = [&](std::size_t k) -> int {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : -1;
  };
  auto in = [](int b, int lo, int hi) { return b >= lo && b <= hi; };
  const int b0 = at(0);
  if (b0 < 0x80) return 1;
  if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
  int lo = 0x80, hi = 0xBF;
  if (b0 == 0xE0) lo = 0xA0;
  if (b0 == 0xED) hi = 0x9F;
  if (b0 == 0xF0) lo = 0x90;
  if (b0 == 0xF4) hi = 0x8F;
  if (in(b0, 0xE0, 0xEF)) return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
  if (in(b0, 0xF0, 0xF4)) {
    return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

char32_t DecodeWellFormed(std::string_view s, std::size_t i, std::size_t n) {
  auto b = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]));
  };
  switch (n) {
    case 1:
      return b(0);
    case 2:
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

bool XmlCanHold(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string Content(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  const std::string_view s(reinterpret_cast<const char*>(data), size);

  // The decoder, character by character; what XML would read back after escaping.
  std::string text;
  std::string attribute;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = WellFormedLength(s, i);
    const char32_t expected = n == 0 ? platform::kReplacementChar : DecodeWellFormed(s, i, n);
    const std::size_t before = i;
    const char32_t got = platform::DecodeRune(s, i);
    if (got != expected || i - before != (n == 0 ? 1 : n)) {
      fuzz::Fail("DecodeRune at byte " + std::to_string(before) + " gives U+" +
                 std::to_string(got) + " over " + std::to_string(i - before) + " bytes");
    }
    if (XmlCanHold(got)) platform::AppendUtf8(text, got);
  }
  // A parser reads a line end (CR LF or a lone CR) as LF, and white space in an attribute value
  // as a blank.
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines += '\n';
    } else {
      lines += text[i];
    }
  }
  text = lines;
  for (char c : text) attribute += c == '\t' || c == '\n' ? ' ' : c;

  std::string document = "<t a=\"";
  svg::AppendEscapedAttribute(document, s);
  document += "\">";
  svg::AppendEscapedText(document, s);
  document += "</t>";
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "t.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) fuzz::Fail("the escaped text is not well-formed XML: " + document);
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlChar* body = xmlNodeGetContent(root);
  xmlChar* value = xmlGetProp(root, reinterpret_cast<const xmlChar*>("a"));
  const std::string gotText = Content(body);
  const std::string gotAttribute = Content(value);
  xmlFree(body);
  xmlFree(value);
  xmlFreeDoc(doc);
  if (gotText != text) fuzz::Fail("escaped text reads back as other text: " + document);
  if (gotAttribute != attribute) fuzz::Fail("escaped attribute reads back otherwise: " + document);
  return 0;
}
