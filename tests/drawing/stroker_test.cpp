/*
 * Checks the outlines that LineStroker sends to a flattener, with butt caps and bevel joins, by
 * comparing whole call logs as exact text. The stroke helper feeds a list of points through a new
 * stroker into a RecordingFlattener and returns its log. A segment with direction (dx, dy) is
 * shifted by (dy, -dx) * half width / length: the expected paths run forward along that side and
 * come back along the opposite one.
 */
#include "chart/drawing/stroker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/drawing/recording_flattener.hpp"

namespace chart::drawing {
namespace {

using Calls = std::vector<std::string>;
using fixtures::RecordingFlattener;

// The stroker writes through a pointer to r, so r is declared first and outlives it. Close, when
// asked for, has to come before End, which finishes the path and resets the stroker.
Calls stroke(double halfWidth, std::initializer_list<std::pair<double, double>> points,
             bool close = false) {
  RecordingFlattener r;
  LineStroker s = NewLineStroker(LineCapButt, LineJoinBevel, &r);
  s.HalfLineWidth = halfWidth;
  bool first = true;
  for (auto [x, y] : points) {
    if (first) {
      s.MoveTo(x, y);
    } else {
      s.LineTo(x, y);
      // A join is requested after the last point too, where no segment follows; the expected logs
      // show that this adds nothing.
      s.LineJoin();
    }
    first = false;
  }
  if (close) s.Close();
  s.End();
  return r.calls;
}

TEST(LineStroker, OneSegmentBecomesARectangle) {
  EXPECT_EQ(stroke(1, {{0, 0}, {10, 0}}), (Calls{"MoveTo(0,-1)", "LineTo(10,-1)", "LineTo(10,1)",
                                                 "LineTo(0,1)", "LineTo(0,-1)", "End"}));
  RecordingFlattener r;
  LineStroker s = NewLineStroker(LineCapButt, LineJoinBevel, &r);
  EXPECT_EQ(s.HalfLineWidth, 0.5);
  EXPECT_EQ(s.Join, LineJoinBevel);
}

// The bevel is the straight step from p1+a (10,-1) to p1+b (11,0), and on the way back from p1-b
// (9,0) to p1-a (10,1).
TEST(LineStroker, CornersAreBevelledAndEndsFlat) {
  // p0 (0,0), p1 (10,0), p2 (10,10): a = (0,-1), b = (1,0).
  EXPECT_EQ(stroke(1, {{0, 0}, {10, 0}, {10, 10}}),
            (Calls{"MoveTo(0,-1)", "LineTo(10,-1)", "LineTo(11,0)", "LineTo(11,10)", "LineTo(9,10)",
                   "LineTo(9,0)", "LineTo(10,1)", "LineTo(0,1)", "LineTo(0,-1)", "End"}));
}

TEST(LineStroker, ZeroLengthAndNonFiniteSegmentsLeaveNoTrace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Calls plain = stroke(1, {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(stroke(1, {{0, 0}, {10, 0}, {10, 0}, {10, 10}}), plain);
  // A rejected point must not become the current one: the next segment still starts at (10,0),
  // otherwise the side up to (10,10) would be lost as well.
  EXPECT_EQ(stroke(1, {{0, 0}, {10, 0}, {nan, 3}, {10, 10}}), plain);
  EXPECT_EQ(stroke(1, {{0, 0}, {10, 0}, {inf, 0}, {10, 10}}), plain);
  EXPECT_EQ(stroke(1, {{5, 5}}), (Calls{"End"}));
  EXPECT_EQ(stroke(1, {{5, 5}, {5, 5}}), (Calls{"End"}));
  EXPECT_EQ(stroke(1, {{5, 5}}, true), (Calls{"End"}));
}

// The length 2e300 fits a double but its square does not. An infinite length would shrink the
// offset to 0 and put both sides on y = 5 instead of 4 and 6.
TEST(LineStroker, SegmentsWhoseLengthOverflowsKeepTheirWidth) {
  EXPECT_EQ(stroke(1, {{-1e300, 5}, {1e300, 5}}),
            (Calls{"MoveTo(-1e+300,4)", "LineTo(1e+300,4)", "LineTo(1e+300,6)", "LineTo(-1e+300,6)",
                   "LineTo(-1e+300,4)", "End"}));
}

TEST(LineStroker, ClosedSubpathGivesTwoRings) {
  // The third side's offset is (-h, h) with h = 10 / |(10, 10)|.
  const std::string h = platform::FormatShortest(10 / std::sqrt(200.0));
  // The corner (10,10) moved by (-h, h) is (lo, hi), about (9.2929, 10.7071); moved the other way
  // it is (hi, lo).
  const std::string hi = platform::FormatShortest(10 + 10 / std::sqrt(200.0));
  const std::string lo = platform::FormatShortest(10 - 10 / std::sqrt(200.0));
  // Both rings lie in one path without a second MoveTo. The link from (0,-1) to (0,1) is drawn
  // once each way, so it encloses no area, and the opposite directions let a nonzero fill leave
  // the middle open.
  EXPECT_EQ(
      stroke(1, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true),
      (Calls{"MoveTo(0,-1)", "LineTo(10,-1)", "LineTo(11,0)", "LineTo(11,10)",
             "LineTo(" + lo + "," + hi + ")", "LineTo(-" + h + "," + h + ")", "LineTo(0,-1)",
             // the inner ring, backwards
             "LineTo(0,1)", "LineTo(" + h + ",-" + h + ")", "LineTo(" + hi + "," + lo + ")",
             "LineTo(9,10)", "LineTo(9,0)", "LineTo(10,1)", "LineTo(0,1)", "LineTo(0,-1)", "End"}));
}

TEST(LineStroker, EndStartsAfresh) {
  RecordingFlattener r;
  LineStroker s = NewLineStroker(LineCapButt, LineJoinBevel, &r);
  s.MoveTo(0, 0);
  s.LineTo(4, 0);
  s.End();
  EXPECT_FALSE(s.started);
  EXPECT_TRUE(s.rewind.empty());
  EXPECT_EQ(s.x, 0);
  // The second line goes up the y axis, so its offset is (0.5, 0). Anything kept from the first
  // line would show up as extra points after the first End.
  s.MoveTo(0, 10);
  s.LineTo(0, 14);
  s.End();
  EXPECT_EQ(r.calls, (Calls{"MoveTo(0,-0.5)", "LineTo(4,-0.5)", "LineTo(4,0.5)", "LineTo(0,0.5)",
                            "LineTo(0,-0.5)", "End", "MoveTo(0.5,10)", "LineTo(0.5,14)",
                            "LineTo(-0.5,14)", "LineTo(-0.5,10)", "LineTo(0.5,10)", "End"}));
}

}  // namespace
}  // namespace chart::drawing
