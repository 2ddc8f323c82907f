/*
 * Checks the state a drawing context holds by reading it back through Current and the getters. One
 * test looks at the defaults of a context made by the factory function; the other changes
 * transform, dash, colours and path on a single context, so its later checks build on the calls
 * before them.
 */
#include "chart/drawing/stack_graphic_context.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace chart::drawing {
namespace {

TEST(StackGraphicContext, NewState) {
  StackGraphicContext gc = NewStackGraphicContext();
  const ContextStack& s = gc.Current();
  EXPECT_EQ(s.Tr, NewIdentityMatrix());
  EXPECT_TRUE(s.Path.IsEmpty());
  EXPECT_EQ(s.LineWidth, 1.0);
  EXPECT_TRUE(s.Dash.empty());
  EXPECT_EQ(s.DashOffset, 0);
  EXPECT_EQ(s.StrokeColor, ColorBlack);
  EXPECT_EQ(s.FillColor, ColorWhite);
  EXPECT_EQ(s.FillRule, FillRuleEvenOdd);
  EXPECT_EQ(s.Cap, LineCapButt);
  EXPECT_EQ(s.Join, LineJoinBevel);
  EXPECT_EQ(s.FontSizePoints, 10.0);
  EXPECT_EQ(s.Font, nullptr);
  EXPECT_EQ(s.Scale, 0);
  EXPECT_EQ(s.Previous, nullptr);
}

TEST(StackGraphicContext, SettersAndPath) {
  StackGraphicContext gc;
  gc.Translate(5, 5);
  // The matrix is replaced, not multiplied, so nothing remains of the translation by (5, 5).
  gc.SetMatrixTransform(NewIdentityMatrix());
  EXPECT_EQ(gc.GetMatrixTransform(), NewIdentityMatrix());
  gc.Translate(5, 6);
  gc.Rotate(0);
  EXPECT_EQ(gc.GetMatrixTransform(), (Matrix{{1, 0, 0, 1, 5, 6}}));

  std::vector<double> dash{4, 2};
  gc.SetLineDash(dash, 1);
  dash.clear();  // the state keeps its own copy
  EXPECT_EQ(gc.Current().Dash, (std::vector<double>{4, 2}));
  EXPECT_EQ(gc.Current().DashOffset, 1);
  gc.SetLineWidth(3);
  gc.SetStrokeColor(Color{1, 2, 3, 4});
  gc.SetFillColor(Color{5, 6, 7, 8});
  gc.SetFontSize(12);
  EXPECT_EQ(gc.Current().LineWidth, 3);
  EXPECT_EQ(gc.Current().StrokeColor, (Color{1, 2, 3, 4}));
  EXPECT_EQ(gc.Current().FillColor, (Color{5, 6, 7, 8}));
  EXPECT_EQ(gc.GetFontSize(), 12);

  gc.MoveTo(3, 4);
  gc.LineTo(7, 8);
  EXPECT_EQ(gc.LastPoint(), (std::pair<double, double>{7, 8}));
  gc.QuadCurveTo(1, 1, 2, 2);
  gc.CubicCurveTo(1, 1, 2, 2, 3, 3);
  gc.ArcTo(0, 0, 1, 1, 0, 1);
  gc.Close();
  // Six path calls, MoveTo to Close, leave seven components, so the count is not simply one per
  // call.
  EXPECT_EQ(gc.Current().Path.Components.size(), 7u);
}

}  // namespace
}  // namespace chart::drawing
