#include "chart/drawing/dasher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chart/drawing/stroker.hpp"
#include "tests/drawing/recording_flattener.hpp"

namespace chart::drawing {
namespace {

using Calls = std::vector<std::string>;
using Intervals = std::vector<std::pair<double, double>>;
using fixtures::RecordingFlattener;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Records the stream and also the drawn pieces along x: a piece starts at a move and runs over
// the lines that follow it.
class DashRecorder : public RecordingFlattener {
 public:
  Intervals drawn;
  void MoveTo(double x, double y) override {
    RecordingFlattener::MoveTo(x, y);
    open_ = false;
    at_ = x;
  }
  void LineTo(double x, double y) override {
    RecordingFlattener::LineTo(x, y);
    if (!open_) drawn.push_back({at_, at_});
    open_ = true;
    drawn.back().second = x;
  }
  void End() override {
    RecordingFlattener::End();
    open_ = false;
  }

 private:
  bool open_ = false;
  double at_ = 0;
};

// Dashes the points (x, 0) as one subpath.
DashRecorder dashLine(std::vector<double> dash, double offset, std::vector<double> xs) {
  DashRecorder r;
  DashVertexConverter d = NewDashVertexConverter(dash, offset, &r);
  d.MoveTo(xs[0], 0);
  for (std::size_t i = 1; i < xs.size(); ++i) d.LineTo(xs[i], 0);
  d.End();
  return r;
}

TEST(Dasher, OneSegment) {
  EXPECT_EQ(dashLine({2, 3}, 0, {0, 10}).calls,
            (Calls{"MoveTo(0,0)", "LineTo(2,0)", "End", "MoveTo(5,0)", "LineTo(7,0)", "End",
                   "MoveTo(10,0)", "LineTo(10,0)", "End"}));
}

TEST(Dasher, UsedUpLengthCarriesAcrossSegmentEnds) {
  std::vector<double> xs;
  for (int i = 0; i <= 30; ++i) xs.push_back(i);
  const Intervals pieces = dashLine({5, 5}, 0, xs).drawn;
  EXPECT_EQ(pieces, (Intervals{{0, 5}, {10, 15}, {20, 25}, {30, 30}}));
  EXPECT_EQ(dashLine({5, 5}, 0, {0, 30}).drawn, pieces);
}

TEST(Dasher, OffsetsAndOddLists) {
  // Offset 3 into [2, 4]: the subpath starts in the gap, three units before the next dash.
  EXPECT_EQ(dashLine({2, 4}, 3, {0, 16}).drawn, (Intervals{{3, 5}, {9, 11}, {15, 16}}));
  // Parity goes by position: [5, 3, 2] draws 5, skips 3, draws 2 and 5 more.
  EXPECT_EQ(dashLine({5, 3, 2}, 0, {0, 25}).drawn, (Intervals{{0, 5}, {8, 15}, {18, 25}}));
  // A one-entry list draws solid.
  EXPECT_EQ(dashLine({4}, 0, {0, 9}).drawn, (Intervals{{0, 9}}));
  // An offset of many whole passes is the same as its remainder.
  EXPECT_EQ(dashLine({2, 4}, 3 + 6e6, {0, 16}).drawn, (Intervals{{3, 5}, {9, 11}, {15, 16}}));
  EXPECT_EQ(dashLine({2, 4}, 1e300, {0, 16}).calls.size(),
            dashLine({2, 4}, std::fmod(1e300, 6), {0, 16}).calls.size());
  EXPECT_EQ(dashLine({2, 4}, kNaN, {0, 8}).drawn, dashLine({2, 4}, 0, {0, 8}).drawn);
}

TEST(Dasher, EverySubpathStartsTheListAfresh) {
  DashRecorder r;
  const std::vector<double> dash{3, 1};
  DashVertexConverter d(dash, 1, &r);
  d.MoveTo(0, 0);
  d.LineTo(10, 0);
  d.MoveTo(100, 0);
  d.LineTo(110, 0);
  d.LineJoin();
  d.Close();
  d.End();
  EXPECT_EQ(r.drawn, (Intervals{{0, 2}, {3, 6}, {7, 10}, {100, 102}, {103, 106}, {107, 110}}));
  const Calls tail(r.calls.end() - 2, r.calls.end());
  EXPECT_EQ(tail, (Calls{"LineJoin", "End"}));
}

// The dash in progress when a subpath closes is stroked as an open piece: with the close passed
// on, the stroker would fold a straight dash back onto itself and nothing would show.
TEST(Dasher, ClosedSubpathKeepsItsLastDash) {
  RecordingFlattener out;
  LineStroker stroker = NewLineStroker(LineCapButt, LineJoinBevel, &out);
  const std::vector<double> dash{4, 2};
  DashVertexConverter d(dash, 0, &stroker);
  Path square;
  square.MoveTo(0, 0);
  square.LineTo(10, 0);
  square.LineTo(10, 10);
  square.LineTo(0, 10);
  square.Close();
  Flatten(square, d, 1);
  // The perimeter is 40: the last dash starts at 36, (0, 4) on the left side, and is still in
  // progress at the close; it is stroked as a rectangle up to (0, 0).
  const Calls tail(out.calls.end() - 7, out.calls.end());
  EXPECT_EQ(tail, (Calls{"MoveTo(-0.5,4)", "LineTo(-0.5,0)", "LineTo(0.5,0)", "LineTo(0.5,4)",
                         "LineTo(-0.5,4)", "End", "End"}));
}

TEST(Dasher, ListsThatCannotDashDrawSolid) {
  const std::vector<std::vector<double>> lists{{},      {0},       {0, 0, 0}, {-1, 2},
                                               {2, -1}, {kNaN, 2}, {2, kInf}, {-3, -3}};
  for (const auto& list : lists) {
    EXPECT_FALSE(IsValidDash(list));
    EXPECT_EQ(dashLine(list, 0, {0, 5, 10}).calls,
              (Calls{"MoveTo(0,0)", "LineTo(5,0)", "LineTo(10,0)", "End"}));
  }
  EXPECT_TRUE(IsValidDash(std::vector<double>{0, 2}));
}

TEST(Dasher, ZeroLengthSegmentsMeetingZeroLengthDashes) {
  const DashRecorder r = dashLine({0, 2}, 0, {0, 0, 0, 3, 3});
  for (const auto& p : r.points) {
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_FALSE(std::isnan(p.y));
  }
  EXPECT_EQ(r.drawn, (Intervals{{0, 0}, {2, 2}}));
  // Dots: zero-length dashes every 2 units.
  EXPECT_EQ(dashLine({0, 2}, 0, {0, 6}).drawn, (Intervals{{0, 0}, {2, 2}, {4, 4}, {6, 6}}));
}

TEST(Dasher, PointsThatAreNotFiniteMoveThePen) {
  const DashRecorder r = dashLine({2, 2}, 0, {0, 3, kNaN, 3, 9});
  ASSERT_FALSE(r.calls.empty());
  // The pattern goes on after the bad point as if the point were not there.
  EXPECT_EQ(r.drawn.back(), (std::pair<double, double>{8, 9}));
}

TEST(Dasher, TinyDashesOnALongSegmentEnd) {
  fixtures::CountingFlattener r;
  const std::vector<double> dash{1e-9, 1e-9};
  DashVertexConverter d(dash, 0, &r);
  d.MoveTo(0, 0);
  d.LineTo(1e6, 0);
  d.LineTo(2e6, 0);
  EXPECT_LE(r.calls, 6L * kMaxDashesPerSegment);
  EXPECT_EQ(r.lastX, 2e6);
}

// Many long segments (a curve of huge extent flattens into tens of thousands) stay within one
// bound for the whole path, not one per segment.
TEST(Dasher, ManyLongSegmentsStayWithinOneBound) {
  fixtures::CountingFlattener r;
  const std::vector<double> dash{0, 1};
  DashVertexConverter d(dash, 0, &r);
  d.MoveTo(0, 0);
  for (int i = 1; i <= 64; ++i) d.LineTo(i * 1e12, 0);
  EXPECT_LE(r.calls, 4 * kMaxDashesPerDasher + 64 * 4);
  EXPECT_EQ(r.lastX, 64e12);
}

// Clipped dashing gives the same dashes inside the box as the full walk, and costs nothing for
// what lies outside it.
TEST(Dasher, ClipBoxSkipsWhatCannotShow) {
  auto visible = [](const Intervals& all, double lo, double hi) {
    Intervals out;
    for (auto [a, b] : all) {
      if (b > lo && a < hi) out.push_back({std::max(a, lo), std::min(b, hi)});
    }
    return out;
  };
  const std::vector<double> dash{3, 2, 1, 4};
  for (double offset : {0.0, 2.5, 7.0}) {
    const Intervals full = dashLine(dash, offset, {-1000, -500, 1000.5, 990}).drawn;
    DashRecorder r;
    DashVertexConverter d(dash, offset, &r);
    d.SetClipBox(-10, -10, 10, 10);
    d.MoveTo(-1000, 0);
    d.LineTo(-500, 0);
    d.LineTo(1000.5, 0);
    d.LineTo(990, 0);
    d.End();
    EXPECT_LT(r.calls.size(), 40u);
    const Intervals clipped = visible(r.drawn, -10, 10);
    const Intervals expected = visible(full, -10, 10);
    ASSERT_EQ(clipped.size(), expected.size()) << offset;
    for (std::size_t i = 0; i < clipped.size(); ++i) {
      EXPECT_NEAR(clipped[i].first, expected[i].first, 1e-9);
      EXPECT_NEAR(clipped[i].second, expected[i].second, 1e-9);
    }
  }
  // Far beyond any image, and through it.
  DashRecorder far;
  const std::vector<double> fine{0.5, 0.5};
  DashVertexConverter d(fine, 0, &far);
  d.SetClipBox(0, 0, 100, 100);
  d.MoveTo(-1e16, 50);
  d.LineTo(1e16, 50);
  d.LineTo(1e300, -1e300);
  d.End();
  EXPECT_LT(far.calls.size(), 1000u);
  EXPECT_GE(far.drawn.size(), 99u);
}

}  // namespace
}  // namespace chart::drawing
