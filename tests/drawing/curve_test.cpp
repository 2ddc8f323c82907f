#include "chart/drawing/curve.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/drawing/recording_flattener.hpp"

namespace chart::drawing {
namespace {

using fixtures::RecordingFlattener;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::array<double, 2> cubicAt(const std::array<double, 8>& c, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
  return {a * c[0] + b * c[2] + d * c[4] + e * c[6], a * c[1] + b * c[3] + d * c[5] + e * c[7]};
}

TEST(Subdivide, HalvesMeetAtTheMidpointAndMayOverwriteTheInput) {
  const std::array<double, 8> c{0, 0, 10, 40, 30, -20, 40, 0};
  std::array<double, 8> c1{}, c2{};
  SubdivideCubic(c, c1, c2);
  const auto mid = cubicAt(c, 0.5);
  EXPECT_EQ(c1[6], mid[0]);
  EXPECT_EQ(c1[7], mid[1]);
  EXPECT_EQ(c2[0], mid[0]);
  EXPECT_EQ((std::array<double, 4>{c1[0], c1[1], c2[6], c2[7]}),
            (std::array<double, 4>{0, 0, 40, 0}));
  std::array<double, 8> inPlace = c, first{};
  SubdivideCubic(inPlace, first, inPlace);
  EXPECT_EQ(first, c1);
  EXPECT_EQ(inPlace, c2);

  const std::array<double, 6> q{0, 0, 10, 20, 20, 0};
  std::array<double, 6> q1{}, q2 = q;
  SubdivideQuad(q2, q1, q2);
  EXPECT_EQ(q1, (std::array<double, 6>{0, 0, 5, 10, 10, 10}));
  EXPECT_EQ(q2, (std::array<double, 6>{10, 10, 15, 10, 20, 0}));
}

TEST(TraceCurve, PiecesRunInOrderToTheEndPoint) {
  RecordingFlattener r;
  const std::array<double, 6> q{0, 0, 50, 100, 100, 0};
  TraceQuad(r, q, 0.5);
  // Halving a symmetric quadratic gives a power of two of flat pieces.
  EXPECT_EQ(r.Lines(), 16);
  EXPECT_EQ(r.points.back().x, 100);
  EXPECT_EQ(r.points.back().y, 0);
  for (std::size_t i = 1; i < r.points.size(); ++i) EXPECT_GT(r.points[i].x, r.points[i - 1].x);

  RecordingFlattener flat;
  TraceQuad(flat, std::array<double, 6>{0, 0, 5, 0, 10, 0}, 0.5);
  EXPECT_EQ(flat.calls, (std::vector<std::string>{"LineTo(10,0)"}));

  RecordingFlattener cubic;
  const std::array<double, 8> c{0, 0, 0, 100, 100, 100, 100, 0};
  TraceCubic(cubic, c, 0.5);
  EXPECT_EQ(cubic.Lines(), 32);
  // Every piece end lies on the curve.
  for (const auto& p : cubic.points) {
    double best = kInf;
    for (int i = 0; i <= 4096; ++i) {
      const auto b = cubicAt(c, i / 4096.0);
      best = std::min(best, std::hypot(b[0] - p.x, b[1] - p.y));
    }
    EXPECT_LT(best, 0.05);
  }
}

// Curves that would never test flat: each ends with a bounded number of pieces, the last one at
// the curve's end point.
TEST(TraceCurve, DegenerateCurvesEnd) {
  const double big = 1e300;
  const std::array<std::array<double, 8>, 7> cubics{{
      {3, 3, 3, 3, 3, 3, 3, 3},
      {0, 0, kNaN, 1, 2, 2, 5, 5},
      {0, 0, 1, 1, kInf, 2, 5, 5},
      {0, 0, 1, 1, 2, 2, -kInf, 5},
      {0, 0, big, -big, -big, big, big, big},
      {-big, -big, big, big, -big, big, big, -big},
      {0, 0, 1e17, 0, 0, 1e17, 1e17, 1e17},
  }};
  for (const auto& c : cubics) {
    fixtures::CountingFlattener r;
    TraceCubic(r, c, 0.5);
    EXPECT_GE(r.lines, 1);
    EXPECT_LE(r.lines, kMaxCurvePieces + 1);
    EXPECT_TRUE(r.lastX == c[6] || (std::isnan(r.lastX) && std::isnan(c[6])));
    EXPECT_TRUE(r.lastY == c[7] || (std::isnan(r.lastY) && std::isnan(c[7])));
  }
  RecordingFlattener point;
  TraceCubic(point, cubics[0], 0.5);
  EXPECT_EQ(point.calls, (std::vector<std::string>{"LineTo(3,3)"}));
  RecordingFlattener nan;
  TraceQuad(nan, std::array<double, 6>{0, 0, kNaN, kNaN, 4, 4}, 0.5);
  EXPECT_EQ(nan.calls, (std::vector<std::string>{"LineTo(4,4)"}));
  RecordingFlattener quadPoint;
  TraceQuad(quadPoint, std::array<double, 6>{1, 2, 1, 2, 1, 2}, 0.5);
  EXPECT_EQ(quadPoint.calls, (std::vector<std::string>{"LineTo(1,2)"}));
}

TEST(TraceArc, FullTurnStepsAnEighthOfAPixel) {
  RecordingFlattener r;
  auto [x, y] = TraceArc(r, 0, 0, 100, 100, 0, 2 * std::numbers::pi, 1);
  // Step 2 acos(100 / 100.125), about 0.0999 radians: points up to a quarter step short of the
  // end.
  EXPECT_EQ(r.Lines(), 62);
  const double da = 2 * std::acos(100 / 100.125);
  EXPECT_NEAR(r.points[0].x, 100 * std::cos(da), 1e-12);
  EXPECT_NEAR(r.points[0].y, 100 * std::sin(da), 1e-12);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  // Twice the scale halves the chord error allowed: more points.
  RecordingFlattener fine;
  TraceArc(fine, 0, 0, 100, 100, 0, 2 * std::numbers::pi, 2);
  EXPECT_EQ(fine.Lines(), 88);
}

TEST(TraceArc, StopsAQuarterStepShortOfTheEnd) {
  const double da = 2 * std::acos(100 / 100.125);
  // Points at one step, two steps, ...: the last one kept lies more than a quarter step before
  // the end, whichever way the arc turns.
  for (double sign : {1.0, -1.0}) {
    RecordingFlattener under, over;
    TraceArc(under, 0, 0, 100, 100, 1, sign * 10.2 * da, 1);
    TraceArc(over, 0, 0, 100, 100, 1, sign * 10.3 * da, 1);
    EXPECT_EQ(under.Lines(), 9) << sign;
    EXPECT_EQ(over.Lines(), 10) << sign;
  }
}

TEST(TraceArc, CounterClockwiseGoesDownInAngle) {
  RecordingFlattener r;
  auto [x, y] = TraceArc(r, 10, 10, 50, 20, 0, -std::numbers::pi, 1);
  ASSERT_GT(r.Lines(), 10);
  double prev = 0;
  for (const auto& p : r.points) {
    const double a = std::atan2((p.y - 10) / 20, (p.x - 10) / 50);
    EXPECT_LT(a, prev);
    prev = a;
  }
  EXPECT_NEAR(x, -40, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
}

TEST(TraceArc, DegenerateArcsEnd) {
  struct Case {
    double rx, ry, start, angle, scale;
    int maxLines;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {0, 0, 0, 2 * pi, 1, 2},      // a point: steps of half a turn
      {10, 10, 0, 0, 1, 0},         // no sweep
      {kNaN, 10, 0, pi, 1, 0},      // radius not a number
      {kInf, kInf, 0, pi, 1, 0},    // infinite radius
      {1e300, 1e300, 0, pi, 1, 0},  // the step vanishes beside the radius
      {10, 10, 0, kNaN, 1, 0},      // sweep not a number
      {10, 10, 0, kInf, 1, 0},      // infinite sweep
      {10, 10, kNaN, pi, 1, 0},     // start not a number
      {10, 10, 0, 1e12, 1, kMaxArcSteps},
      {10, 10, 1e20, 1e6, 1, kMaxArcSteps + 2},
      {10, 10, 0, pi, 0, 2},     // a scale of 0: steps of half a turn
      {10, 10, 0, pi, kInf, 0},  // an infinite scale: no step
      {10, 10, 0, pi, kNaN, 0},
  };
  for (const Case& c : cases) {
    fixtures::CountingFlattener r;
    TraceArc(r, 0, 0, c.rx, c.ry, c.start, c.angle, c.scale);
    EXPECT_LE(r.lines, c.maxLines) << c.rx << " " << c.angle << " " << c.scale;
  }
}

}  // namespace
}  // namespace chart::drawing
