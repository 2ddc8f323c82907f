// The stroker: a Flattener stage that turns each subpath of straight segments into the outline of
// a band of the line width around it, for the non-zero fill of the stroke rasteriser. Ends are
// flat at the path's end points and corners are joined by a straight edge between the offset
// corners; the outline is built in user space, so the width scales with the transform after it.
#pragma once

#include <cstddef>
#include <vector>

#include "chart/drawing/flattener.hpp"
#include "chart/export.hpp"

namespace chart::drawing {

// Line cap and join styles. They are carried to the stroker, which always draws butt caps and
// bevel joins.
enum LineCap : int { LineCapButt = 0 };
enum LineJoin : int { LineJoinBevel = 1 };

class CHART_EXPORT LineStroker final : public Flattener {
 public:
  LineStroker(LineCap c, drawing::LineJoin j, drawing::Flattener* flattener)
      : Flattener(flattener), Cap(c), Join(j) {}
  // Hands the storage of the right side to the next stroker made on this thread (up to 16 MiB;
  // freed instead once the thread's kept buffers are gone).
  ~LineStroker() override;
  LineStroker(const LineStroker&) = default;
  LineStroker& operator=(const LineStroker&) = default;
  LineStroker(LineStroker&&) noexcept = default;
  LineStroker& operator=(LineStroker&&) noexcept = default;

  // Makes room for the outline of a subpath of about `segments` segments.
  void Reserve(std::size_t segments);
  // Frees the storage kept for the calling thread's next strokers; later ones keep again.
  static void ReleaseThreadBuffers();

  // The pen moves; nothing is sent.
  void MoveTo(double x, double y) override;
  // Adds the segment from the pen. A segment of length 0, or one with a coordinate that is not
  // finite, is skipped and the pen stays.
  void LineTo(double x, double y) override;
  void LineJoin() override {}
  // Both sides of the outline return to their start.
  void Close() override;
  // Completes the outline as one closed polygon (left side forward, right side backward), then
  // sends End and starts afresh. The left side is sent as it is made, the right side kept until
  // here: the calls the next stage receives are those of the whole polygon sent at once.
  void End() override;

  drawing::Flattener* Flattener = nullptr;
  double HalfLineWidth = 0.5;
  LineCap Cap = LineCapButt;
  drawing::LineJoin Join = LineJoinBevel;

  // Internal: the right side of the outline (x, y pairs, path order), whether the left side has
  // begun and its first point, the pen and the offset vector of the last segment. The storage is
  // kept from subpath to subpath.
  std::vector<double> rewind;
  bool started = false;
  double first_x = 0, first_y = 0;
  double x = 0, y = 0;
  double nx = 0, ny = 0;

 private:
  void line(double x1, double y1, double x2, double y2);
  void appendVertex(double v0, double v1, double v2, double v3, double r0, double r1, double r2,
                    double r3);
};

// A stroker with half width 0.5 and an empty outline.
inline LineStroker NewLineStroker(LineCap c, drawing::LineJoin j, Flattener* flattener) {
  return LineStroker(c, j, flattener);
}

}  // namespace chart::drawing
