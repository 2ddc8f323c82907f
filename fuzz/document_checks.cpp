/*
 * Parses a rendered document with an independent library and aborts the process on the first thing
 * wrong. Both checks gather what they need from the library's objects, release them, and only then
 * judge the result. Parser complaints travel through a process-wide libxml2 handler into a string
 * local to the SVG check, so that handler must be removed before the string goes away.
 */
#include "fuzz/document_checks.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace chart::fuzz {
namespace {

// libxml2 prints its complaints through this; they are kept for the failure message.
void CollectXmlError(void* context, const char* format, ...) {
  // The context is the errors string that CheckSvg registers. Text is appended because libxml2 may
  // deliver one complaint over several calls; a piece longer than 511 characters is cut.
  auto* out = static_cast<std::string*>(context);
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  *out += buf;
}

}  // namespace

void Fail(std::string_view message) {
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(message.size()),
               message.data());
  std::abort();
}

void CheckSvg(std::string_view document) {
  std::string errors;
  xmlSetGenericErrorFunc(&errors, CollectXmlError);
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "chart.svg",
                                nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
  // Unhooked right after parsing, before errors goes out of scope, or a later complaint would
  // write through a dangling pointer.
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (doc == nullptr) {
    std::string head(document.substr(0, 2000));
    Fail("the SVG is not well-formed XML: " + errors + "\n--- document (start) ---\n" + head);
  }
  const xmlNode* root = xmlDocGetRootElement(doc);
  // Worked out before xmlFreeDoc, since root and its name belong to doc.
  const bool svgRoot =
      root != nullptr && std::strcmp(reinterpret_cast<const char*>(root->name), "svg") == 0;
  xmlFreeDoc(doc);
  if (!svgRoot) Fail("the SVG document's root is not an svg element");
}

void CheckPng(std::string_view bytes, long width, long height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    Fail(std::string("the PNG does not decode: ") + image.message);
  }
  // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: RGBA
  // takes 4 bytes a pixel, so 10 x 5 needs 200.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  const std::string message = image.message;
  const long w = image.width, h = image.height;
  png_image_free(&image);
  if (!read) Fail("the PNG's pixels do not decode: " + message);
  if (w != width || h != height) {
    Fail("the PNG is " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
         std::to_string(width) + "x" + std::to_string(height));
  }
}

}  // namespace chart::fuzz
