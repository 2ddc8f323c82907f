/*
 * Checks how a path records drawing calls as two parallel lists, component codes and the flat run
 * of numbers they use. A reader must walk both together, since the count of numbers taken depends
 * on the code. The current point carries from call to call and decides whether a move or a joining
 * line is inserted first.
 */
#include "chart/drawing/path.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace chart::drawing {
namespace {

using Codes = std::vector<PathComponent>;
using Numbers = std::vector<double>;

TEST(Path, LineOnAnEmptyPathStartsWithAMoveToTheOrigin) {
  Path p;
  p.LineTo(5, 5);
  EXPECT_EQ(p.Components, (Codes{PathComponentMoveTo, PathComponentLineTo}));
  EXPECT_EQ(p.Points, (Numbers{0, 0, 5, 5}));
  Path q;
  q.QuadCurveTo(1, 2, 3, 4);
  q.CubicCurveTo(1, 2, 3, 4, 5, 6);
  // The first curve brings in the missing move; the second finds a current point and adds nothing
  // extra.
  EXPECT_EQ(q.Components,
            (Codes{PathComponentMoveTo, PathComponentQuadCurveTo, PathComponentCubicCurveTo}));
  EXPECT_EQ(q.Points, (Numbers{0, 0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(q.LastPoint(), (std::pair<double, double>{5, 6}));
}

TEST(Path, ArcStartsWithAMoveOrALineToItsStartPoint) {
  Path p;
  p.ArcTo(10, 10, 5, 5, 0, std::numbers::pi);
  ASSERT_EQ(p.Components, (Codes{PathComponentMoveTo, PathComponentArcTo}));
  // Angle 0 on radius 5 around (10, 10) is (15, 10), exact because cos 0 is 1. The far end needs a
  // tolerance, as the sine of the rounded pi is not 0.
  EXPECT_EQ(p.Points[0], 15);
  EXPECT_EQ(p.Points[1], 10);
  auto [x, y] = p.LastPoint();
  EXPECT_NEAR(x, 5, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);

  Path q;
  q.MoveTo(0, 0);
  q.ArcTo(10, 10, 5, 5, 0, std::numbers::pi);
  EXPECT_EQ(q.Components, (Codes{PathComponentMoveTo, PathComponentLineTo, PathComponentArcTo}));
  // The arc keeps six numbers: centre, radii, start angle and sweep. Its start point appears only
  // in the line before it.
  EXPECT_EQ(q.Points, (Numbers{0, 0, 15, 10, 10, 10, 5, 5, 0, std::numbers::pi}));
}

TEST(Path, CloseAndClearKeepTheCurrentPoint) {
  Path p;
  p.MoveTo(3, 4);
  p.Close();
  EXPECT_EQ(p.LastPoint(), (std::pair<double, double>{3, 4}));
  p.LineTo(7, 8);
  p.Clear();
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_TRUE(p.Points.empty());
  // Points is empty by now, so the current point has to be stored apart from it.
  EXPECT_EQ(p.LastPoint(), (std::pair<double, double>{7, 8}));
  EXPECT_EQ(p.String(), "");
}

TEST(Path, Text) {
  Path p;
  p.MoveTo(1, 2);
  p.LineTo(3, 4);
  p.Close();
  EXPECT_EQ(p.String(), "MoveTo: 1.000000, 2.000000\nLineTo: 3.000000, 4.000000\nClose\n");
  Path q;
  q.QuadCurveTo(1.5, -2, 3, 4);
  q.ArcTo(0, 0, 1, 1, 0, 0.25);
  // The arc starts at (1, 0) while the pen is at (3, 4), hence the LineTo nobody asked for.
  EXPECT_EQ(q.String(),
            "MoveTo: 0.000000, 0.000000\nQuadCurveTo: 1.500000, -2.000000, 3.000000, 4.000000\n"
            "LineTo: 1.000000, 0.000000\n"
            "ArcTo: 0.000000, 0.000000, 1.000000, 1.000000, 0.000000, 0.250000\n");
}

TEST(Path, TextSkipsUnknownCodesAndStopsWhereTheNumbersRunOut) {
  Path p;
  p.Components = {PathComponentMoveTo, static_cast<PathComponent>(9), PathComponentLineTo,
                  PathComponentCubicCurveTo};
  // Code 9 takes no numbers, so the line still gets 3 and 4. The cubic finds one number where it
  // needs six, and the text ends.
  p.Points = {1, 2, 3, 4, 5};
  EXPECT_EQ(p.String(), "MoveTo: 1.000000, 2.000000\nLineTo: 3.000000, 4.000000\n");
  p.Points = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
  p.Components = {PathComponentMoveTo};
  EXPECT_EQ(p.String(), "MoveTo: NaN, -Inf\n");
}

}  // namespace
}  // namespace chart::drawing
