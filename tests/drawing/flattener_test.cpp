/*
 * Feeds paths through Flatten and compares the stream of calls that comes out, then does the same
 * for the stages that can receive it. Flatten turns a path into MoveTo, LineTo, LineJoin, Close
 * and End calls; Transformer maps their points, DemuxFlattener repeats them to several receivers,
 * and FtLineBuilder feeds them to a rasteriser. The order of the calls is the contract between
 * these stages, so the tests compare whole sequences.
 */
#include "chart/drawing/flattener.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/drawing/recording_flattener.hpp"

namespace chart::drawing {
namespace {

using Calls = std::vector<std::string>;
using fixtures::RecordingFlattener;

TEST(Flatten, StraightClosedPath) {
  Path p;
  p.MoveTo(0, 0);
  p.LineTo(10, 0);
  p.Close();
  RecordingFlattener r;
  Flatten(p, r, 1);
  // Close itself draws the line back to the start, (10,0) to (0,0), before it passes Close on; End
  // still follows.
  EXPECT_EQ(r.calls,
            (Calls{"MoveTo(0,0)", "LineTo(10,0)", "LineJoin", "LineTo(0,0)", "Close", "End"}));
}

TEST(Flatten, EndComesBeforeEveryMoveButTheFirstAndOnceAtTheEnd) {
  Path p;
  p.MoveTo(1, 1);
  p.LineTo(2, 2);
  p.MoveTo(5, 5);
  p.LineTo(6, 6);
  RecordingFlattener r;
  Flatten(p, r, 1);
  EXPECT_EQ(r.calls, (Calls{"MoveTo(1,1)", "LineTo(2,2)", "LineJoin", "End", "MoveTo(5,5)",
                            "LineTo(6,6)", "LineJoin", "End"}));
  RecordingFlattener empty;
  Flatten(Path{}, empty, 1);
  EXPECT_EQ(empty.calls, (Calls{"End"}));
}

TEST(Flatten, FlatCurvesGiveTheirEndPointTwice) {
  Path p;
  p.MoveTo(0, 0);
  p.QuadCurveTo(5, 5, 10, 10);  // the control point lies on the chord
  p.CubicCurveTo(12, 12, 14, 14, 20, 20);
  RecordingFlattener r;
  Flatten(p, r, 1);
  // The tracer ends a flat curve with one line to its end point, and that point is then sent once
  // more. Unlike a straight line, a curve is not followed by LineJoin.
  EXPECT_EQ(r.calls, (Calls{"MoveTo(0,0)", "LineTo(10,10)", "LineTo(10,10)", "LineTo(20,20)",
                            "LineTo(20,20)", "End"}));
}

TEST(Flatten, ACurveAfterAnArcStartsAtTheArcsEndPoint) {
  Path p;
  p.ArcTo(0, 0, 10, 10, 0, std::numbers::pi / 2);  // ends near (0, 10)
  const auto [ax, ay] = p.LastPoint();
  // A control point on the chord from the arc's end: flat only if the curve starts there.
  p.QuadCurveTo((ax + 20) / 2, (ay + 10) / 2, 20, 10);
  RecordingFlattener r;
  Flatten(p, r, 1);
  ASSERT_GE(r.calls.size(), 4u);
  EXPECT_EQ(r.calls[r.calls.size() - 3], "LineTo(20,10)");
  EXPECT_EQ(r.calls[r.calls.size() - 2], "LineTo(20,10)");
  // The last two points are the curve's doubled end, so the third from the end is the last point
  // of the arc.
  const auto& arcEnd = r.points[r.points.size() - 3];
  EXPECT_EQ(arcEnd.x, ax);
  EXPECT_EQ(arcEnd.y, ay);
}

// MoveTo and LineTo use four of the seven values. The unknown component is passed over without
// using points, and the cubic needs six values where three remain, so it is dropped whole and End
// is still sent.
TEST(Flatten, StopsWhereThePointsRunOut) {
  Path p;
  p.Components = {PathComponentMoveTo, PathComponentLineTo, static_cast<PathComponent>(-1),
                  PathComponentCubicCurveTo};
  p.Points = {1, 2, 3, 4, 5, 6, 7};
  RecordingFlattener r;
  Flatten(p, r, 1);
  EXPECT_EQ(r.calls, (Calls{"MoveTo(1,2)", "LineTo(3,4)", "LineJoin", "End"}));
}

TEST(Transformer, MapsPointsThroughTheMatrix) {
  RecordingFlattener r;
  Transformer identity(NewIdentityMatrix(), &r);
  identity.MoveTo(1.5, -2);
  Matrix m = NewIdentityMatrix();
  m.Translate(10, 20);
  Transformer moved(m, &r);
  moved.LineTo(1, 2);
  moved.LineJoin();
  moved.Close();
  moved.End();
  // (1, 1) becomes (2*1 + 1, 3*1 + 1) = (3, 4).
  Matrix scaled{{2, 0, 0, 3, 1, 1}};
  Transformer(scaled, &r).LineTo(1, 1);
  EXPECT_EQ(r.calls,
            (Calls{"MoveTo(1.5,-2)", "LineTo(11,22)", "LineJoin", "Close", "End", "LineTo(3,4)"}));
}

TEST(DemuxFlattener, FeedsEachMemberInListOrder) {
  std::vector<std::string> order;
  struct Tagged : RecordingFlattener {
    std::vector<std::string>* order;
    std::string tag;
    // Only moves are tagged, so the shared list gets one entry per member although five calls are
    // sent.
    void MoveTo(double x, double y) override {
      order->push_back(tag);
      RecordingFlattener::MoveTo(x, y);
    }
  };
  Tagged a, b;
  a.order = b.order = &order;
  a.tag = "a";
  b.tag = "b";
  DemuxFlattener demux({&a, &b});
  demux.MoveTo(1, 2);
  demux.LineTo(3, 4);
  demux.LineJoin();
  demux.Close();
  demux.End();
  EXPECT_EQ(order, (Calls{"a", "b"}));
  const Calls expected{"MoveTo(1,2)", "LineTo(3,4)", "LineJoin", "Close", "End"};
  EXPECT_EQ(a.calls, expected);
  EXPECT_EQ(b.calls, expected);
}

// Points enter 26.6 truncated toward zero, not rounded: a rectangle 0.999 pixels tall covers its
// row by 63/64.
TEST(FtLineBuilder, TruncatesInto26Dot6) {
  struct Spans : platform::Painter {
    std::vector<platform::Span> spans;
    void Paint(std::span<const platform::Span> s, bool) override {
      spans.insert(spans.end(), s.begin(), s.end());
    }
    void SetColor(platform::Rgba16) override {}
  };
  // The builder only adds edges to the rasteriser; spans appear when Rasterize runs.
  platform::Rasterizer r(4, 4);
  FtLineBuilder b(&r);
  b.MoveTo(0, 1.5);
  b.LineTo(2, 1.5);
  b.LineJoin();
  b.LineTo(2, 2.499);
  b.LineTo(0, 2.499);
  b.Close();
  b.End();
  Spans p;
  r.Rasterize(p);
  // Row 1 is half covered; row 2 by 31/64 (2.499 * 64 = 159.936 becomes 159).
  ASSERT_EQ(p.spans.size(), 2u);
  // Row 1 is covered from 1.5 to 2, or 32/64: (32 * 0xffff + 32) / 64 is 0x8000, the added 32
  // rounding to nearest.
  EXPECT_EQ(p.spans[0], (platform::Span{1, 0, 2, 0x8000}));
  EXPECT_EQ(p.spans[1], (platform::Span{2, 0, 2, (31 * 0xffff + 32) / 64}));
}

}  // namespace
}  // namespace chart::drawing
