// The dasher: a Flattener stage that cuts the flattened line stream into dashes following a dash
// list (entries at even positions are drawn lengths, at odd positions gaps), in user space.
// Every subpath starts the list afresh at the dash offset; the used-up length of an entry carries
// across segment ends.
#pragma once

#include <cstdint>
#include <span>

#include "chart/drawing/flattener.hpp"
#include "chart/export.hpp"

namespace chart::drawing {

// A segment crossing more dash boundaries than this walks the rest of its length without
// drawing: no list that dashes visibly needs that many in one segment.
inline constexpr int kMaxDashesPerSegment = 1 << 20;
// Nor does a dasher cut more than this many in all: once it has, every further segment is walked
// without drawing. Without this bound a path of many long segments (a curve of huge extent is
// flattened into up to 65536) would cut billions of dashes.
inline constexpr std::int64_t kMaxDashesPerDasher = std::int64_t{1} << 20;

// True when dash can dash a line: it is not empty, every entry is finite and not negative and
// one is positive. A stroke with any other list is drawn solid.
CHART_EXPORT bool IsValidDash(std::span<const double> dash);

class CHART_EXPORT DashVertexConverter final : public Flattener {
 public:
  // A dasher over dash (not copied: the list must outlive the dasher). A list that fails
  // IsValidDash passes every call on unchanged. An offset that is not finite counts as 0.
  DashVertexConverter(std::span<const double> dash, double dashOffset, Flattener* flattener);

  // Segments, or their parts, outside this box (user space) are not cut into dashes: the dash
  // list is advanced over them by arithmetic, and only the end of a dash running into them and
  // the start of one running out of them are sent. The box must hold every point whose stroke can
  // show, so it is the visible area grown by at least half the line width.
  void SetClipBox(double left, double top, double right, double bottom);

  // Passes the move on and starts the dash list afresh at the offset.
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void LineJoin() override { next->LineJoin(); }
  // The closing line has been dashed like any other; the dash in progress stays an open piece.
  // (Passing the close on would make the stroker join that dash back to its own start, which
  // hides a straight dash and bends one that turned a corner.) A list that cannot dash passes the
  // close on.
  void Close() override {
    if (solid_) next->Close();
  }
  void End() override { next->End(); }

  drawing::Flattener* next = nullptr;
  // The pen, how much of the current entry is used up, the list, the current entry's position
  // and the offset.
  double x = 0, y = 0;
  double distance = 0;
  std::span<const double> dash;
  int currentDash = 0;
  double dashOffset = 0;

 private:
  void clipped(double ex, double ey, double d);
  void walk(double ex, double ey, double d);
  void skip(double ex, double ey, double d);
  void finish(double ex, double ey);
  void advance() { currentDash = currentDash + 1 == n_ ? 0 : currentDash + 1; }

  bool solid_ = false;
  int n_ = 0;
  double period_ = 0;  // the sum of the entries
  bool clip_ = false;
  std::int64_t crossings_ = 0;  // dash boundaries cut so far, at most kMaxDashesPerDasher
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

inline DashVertexConverter NewDashVertexConverter(std::span<const double> dash, double dashOffset,
                                                  Flattener* flattener) {
  return DashVertexConverter(dash, dashOffset, flattener);
}

}  // namespace chart::drawing
