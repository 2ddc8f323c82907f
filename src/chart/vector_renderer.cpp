/*
 * Builds an SVG document in one string, b_, which the canvas c_ also appends to. Path commands
 * collect at the end of b_ as an open path element that starts at pathAt_, until Fill, Stroke or
 * FillStroke finishes it with the style then in force. Circles and texts are complete at once and
 * are placed before an open path. Save adds the closing tag and writes the document out, so
 * drawing has to come before it.
 */
#include "chart/internal/vector_renderer.hpp"

#include <charconv>
#include <cmath>
#include <ios>

#include "chart/drawing/units.hpp"
#include "chart/math.hpp"
#include "chart/platform/format.hpp"
#include "chart/platform/numeric.hpp"
#include "chart/platform/thread_buffers.hpp"

namespace chart {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The largest document buffer of the thread's renders, kept for its next one: a large document
// would otherwise grow through fresh memory again on every render.
struct DocumentUse;
using KeptDocuments = platform::ThreadBuffers<std::string, DocumentUse>;

}  // namespace

vectorRenderer::vectorRenderer(std::int64_t width, std::int64_t height) : c_(b_) {
  // The kept buffer is moved into b_ itself, so c_ still writes to the right string. Clearing
  // removes the previous document's text, and must come before Start writes the opening tag.
  b_ = KeptDocuments::Take();
  b_.clear();
  c_.Start(width, height);
}

vectorRenderer::~vectorRenderer() { KeptDocuments::Give(b_); }

void ReleaseVectorThreadBuffers() { KeptDocuments::Release(); }

// Opens a path element on first use, so callers can append commands without checking for one.
std::string& vectorRenderer::pathData() {
  if (pathAt_ == kNoPath) {
    pathAt_ = b_.size();
    b_ += canvas::kPathOpening;
  }
  return b_;
}

// Runs write as if no path were open, then puts the open path back behind its output. With a path
// at 100 and 50 bytes written, pathAt_ becomes 150. The callback must not add path commands, since
// the path is out of the buffer while it runs.
template <class Write>
void vectorRenderer::besidePath(Write&& write) {
  if (pathAt_ == kNoPath) {
    write();
    return;
  }
  std::string pending(b_, pathAt_);
  b_.resize(pathAt_);
  write();
  pathAt_ = b_.size();
  b_ += pending;
}

void vectorRenderer::appendCommand(char letter, std::int64_t x, std::int64_t y) {
  // One append per command: "\nL x y" built on the stack.
  char buf[48];
  char* at = buf;
  *at++ = '\n';
  *at++ = letter;
  *at++ = ' ';
  at = std::to_chars(at, at + 20, x).ptr;  // 20 characters hold every 64-bit integer
  *at++ = ' ';
  at = std::to_chars(at, at + 20, y).ptr;
  // The first command of a path has no line feed before it, so this is decided before anything is
  // appended.
  const char* from = pathEmpty() ? buf + 1 : buf;
  pathData().append(from, at - from);
}

// Draws an elliptical arc with angle 0 to the right and positive angles clockwise, as y grows
// downwards. The quarter turn added to the angle goes with the sine for x and the cosine for y.
// Centre 100,100, radii 50, start 0 and delta pi/2 give "M 150 100" and then "A 50 50 0 0 1 100
// 150" on an empty path.
void vectorRenderer::ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry,
                           double startAngle, double delta) {
  rx = FiniteOrZero(rx);
  ry = FiniteOrZero(ry);
  startAngle = FiniteOrZero(startAngle);
  delta = FiniteOrZero(delta);
  double start = Math::RadianAdd(startAngle, kHalfPi);
  double end = Math::RadianAdd(start, delta);
  auto pointAt = [&](double angle) {
    return std::pair{platform::SatAdd(cx, platform::TruncToPixel(rx * std::sin(angle))),
                     platform::SatSub(cy, platform::TruncToPixel(ry * std::cos(angle)))};
  };
  auto [sx, sy] = pointAt(start);
  // On a path already begun, a straight line leads to the start of the arc.
  appendCommand(pathEmpty() ? 'M' : 'L', sx, sy);

  const char* sweep = delta >= 0 ? " 1 " : " 0 ";
  std::string& p = pathData();
  auto appendArc = [&](bool large, std::int64_t x, std::int64_t y) {
    p += "\nA ";
    platform::AppendInt(p, platform::TruncToPixel(rx));
    p += ' ';
    platform::AppendInt(p, platform::TruncToPixel(ry));
    p += large ? " 0 1" : " 0 0";
    p += sweep;
    platform::AppendInt(p, x);
    p += ' ';
    platform::AppendInt(p, y);
  };
  if (std::abs(delta) >= Math::kTwoPi) {
    // A whole turn ends where it starts, which one arc command cannot draw: go round in halves.
    auto [ox, oy] = pointAt(start + kPi);
    appendArc(false, ox, oy);
    appendArc(false, sx, sy);
    return;
  }
  auto [ex, ey] = pointAt(end);
  // The same ends and radii fit a short and a long arc; the flag selects the long one beyond half
  // a turn.
  appendArc(std::abs(delta) > kPi, ex, ey);
}

void vectorRenderer::Circle(double radius, std::int64_t x, std::int64_t y) {
  besidePath([&] {
    c_.Circle(x, y, platform::TruncToPixel(FiniteOrZero(radius)), s_.GetFillAndStrokeOptions());
  });
}

void vectorRenderer::ClearTextRotation() { c_.textTheta.reset(); }

void vectorRenderer::Close() {
  const bool first = pathEmpty();
  std::string& p = pathData();
  if (!first) p += '\n';
  p += 'Z';
}

// Ends the open path. An empty one is still opened first, because finishPathInPlace needs a valid
// start to insert dashes after "<path ". Resetting pathAt_ makes the next command begin a new
// element.
void vectorRenderer::drawPath(const chart::Style& style) {
  // The commands hold only letters, digits, signs, commas, blanks and line feeds, so the data
  // needs no escaping.
  pathData();
  c_.finishPathInPlace(pathAt_, style);
  pathAt_ = kNoPath;
}

void vectorRenderer::Fill() { drawPath(s_.GetFillOptions()); }

void vectorRenderer::FillStroke() { drawPath(s_.GetFillAndStrokeOptions()); }

double vectorRenderer::GetDPI() { return dpi_; }

void vectorRenderer::LineTo(std::int64_t x, std::int64_t y) { appendCommand('L', x, y); }

Box vectorRenderer::MeasureText(std::string_view body) {
  // Without a font nothing can be measured, and the box is empty.
  if (s_.Font == nullptr) return Box{};
  std::int32_t scale = platform::FaceScale(s_.FontSize, dpi_);
  std::int64_t advance = s_.Font->StringAdvance(scale, body);
  // 26.6 rounded up to whole pixels; the shift floors, so this is a ceiling for negative values
  // too.
  std::int64_t width = (advance + 63) >> 6;
  // The height comes from the font size alone, so texts of one size are equally high whatever
  // their letters.
  std::int64_t height = platform::TruncToPixel(drawing::PointsToPixels(dpi_, s_.FontSize));
  Box box{0, 0, width, height};
  if (c_.textTheta) return box.BoundedRotate(*c_.textTheta);
  return box;
}

void vectorRenderer::MoveTo(std::int64_t x, std::int64_t y) { appendCommand('M', x, y); }

void vectorRenderer::QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) {
  const bool first = pathEmpty();
  std::string& p = pathData();
  if (!first) p += '\n';
  p += 'Q';
  platform::AppendInt(p, cx);
  p += ',';
  platform::AppendInt(p, cy);
  p += ' ';
  platform::AppendInt(p, x);
  p += ',';
  platform::AppendInt(p, y);
}

std::expected<void, Error> vectorRenderer::Save(std::ostream& w) {
  // The pending path stays pending, after the closing tag.
  std::size_t size = 0;
  besidePath([&] {
    c_.End();
    // Taken right after the closing tag and before the open path is put back, so that path is not
    // written out.
    size = b_.size();
  });
  // A stream throws only if its exception mask asks for it; otherwise the failure shows in its
  // state. Both ways lead to the same error.
  try {
    w.write(b_.data(), static_cast<std::streamsize>(size));
    w.flush();
  } catch (const std::ios_base::failure&) {
    return std::unexpected(Error(kSvgWriteError));
  }
  if (!w) return std::unexpected(Error(kSvgWriteError));
  return {};
}

void vectorRenderer::SetDPI(double dpi) {
  // Measuring uses dpi_ and the written font size uses the canvas's copy, so the two must change
  // together.
  dpi_ = dpi;
  c_.dpi = dpi;
}

void vectorRenderer::SetFillColor(Color c) { s_.FillColor = c; }

void vectorRenderer::SetFont(FontPtr f) { s_.Font = std::move(f); }

void vectorRenderer::SetFontColor(Color c) { s_.FontColor = c; }

void vectorRenderer::SetFontSize(double size) { s_.FontSize = size; }

void vectorRenderer::SetStrokeColor(Color c) { s_.StrokeColor = c; }

void vectorRenderer::SetStrokeDashArray(std::span<const double> dashArray) {
  s_.StrokeDashArray.assign(dashArray.begin(), dashArray.end());
}

void vectorRenderer::SetStrokeWidth(double width) { s_.StrokeWidth = width; }

// A non-finite angle counts as a rotation by 0; only ClearTextRotation removes the rotation.
void vectorRenderer::SetTextRotation(double radians) { c_.textTheta = FiniteOrZero(radians); }

void vectorRenderer::Stroke() { drawPath(s_.GetStrokeOptions()); }

void vectorRenderer::Text(std::string_view body, std::int64_t x, std::int64_t y) {
  besidePath([&] { c_.Text(x, y, body, s_.GetTextOptions()); });
}

std::expected<std::unique_ptr<Renderer>, Error> SVG(std::int64_t width, std::int64_t height) {
  return std::make_unique<vectorRenderer>(width, height);
}

}  // namespace chart
