#include "chart/drawing/stroker.hpp"

#include <cmath>

#include "chart/drawing/units.hpp"
#include "chart/platform/thread_buffers.hpp"

namespace chart::drawing {
namespace {

// The right side's storage of strokers that are gone, for the next one on the same thread: a long
// line's outline is megabytes, which a fresh block would fault in page by page on every render.
struct RewindUse;
using Kept = platform::ThreadBuffers<std::vector<double>, RewindUse>;

}  // namespace

LineStroker::~LineStroker() { Kept::Give(rewind); }

void LineStroker::ReleaseThreadBuffers() { Kept::Release(); }

void LineStroker::Reserve(std::size_t segments) {
  const std::size_t wanted = segments * 4 + 2;
  if (rewind.capacity() >= wanted) return;
  if (rewind.empty()) {  // holds nothing: swapped for the thread's kept storage when that is larger
    Kept::Give(rewind);
    rewind = Kept::Take();
    rewind.clear();
  }
  rewind.reserve(wanted);
}

void LineStroker::MoveTo(double px, double py) {
  x = px;
  y = py;
}

void LineStroker::LineTo(double px, double py) { line(x, y, px, py); }

void LineStroker::line(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double d = segmentLength(dx, dy);
  if (d == 0 || !std::isfinite(d)) return;
  nx = dy * HalfLineWidth / d;
  ny = -dx * HalfLineWidth / d;
  appendVertex(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x1 - nx, y1 - ny, x2 - nx, y2 - ny);
  x = x2;
  y = y2;
}

void LineStroker::appendVertex(double v0, double v1, double v2, double v3, double r0, double r1,
                               double r2, double r3) {
  if (!started) {
    started = true;
    first_x = v0;
    first_y = v1;
    if (rewind.capacity() == 0) Reserve(64);
    Flattener->MoveTo(v0, v1);
  } else {
    Flattener->LineTo(v0, v1);
  }
  Flattener->LineTo(v2, v3);
  rewind.insert(rewind.end(), {r0, r1, r2, r3});
}

void LineStroker::Close() {
  if (started) {
    Flattener->LineTo(first_x, first_y);
    rewind.insert(rewind.end(), {rewind[0], rewind[1]});
  }
}

void LineStroker::End() {
  for (std::size_t i = rewind.size(); i >= 2; i -= 2) {
    Flattener->LineTo(rewind[i - 2], rewind[i - 1]);
  }
  if (started) Flattener->LineTo(first_x, first_y);
  Flattener->End();
  rewind.clear();
  started = false;
  x = y = 0;
  nx = ny = 0;
}

}  // namespace chart::drawing
