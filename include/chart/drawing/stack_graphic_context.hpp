// The graphic state that a raster graphic context paints with: the transform, the current path,
// the line width and dashes, the stroke and fill colours, the fill rule, cap and join, and the
// font settings, with the setters and path-building operations the raster renderer calls.
#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "chart/drawing/color.hpp"
#include "chart/drawing/matrix.hpp"
#include "chart/drawing/path.hpp"
#include "chart/drawing/stroker.hpp"
#include "chart/export.hpp"
#include "chart/platform/font.hpp"

namespace chart::drawing {

enum FillRule : int { FillRuleEvenOdd = 0, FillRuleNonZero = 1 };

// One drawing state. Nothing in the engine pushes or pops states, so Previous stays empty.
struct CHART_EXPORT ContextStack {
  Matrix Tr = NewIdentityMatrix();
  drawing::Path Path{};
  double LineWidth = 1.0;
  // The dash list (empty = solid) and its offset. The list is copied in, so the caller's storage
  // need not outlive the state.
  std::vector<double> Dash{};
  double DashOffset = 0;
  Color StrokeColor = ColorBlack;
  Color FillColor = ColorWhite;
  drawing::FillRule FillRule = FillRuleEvenOdd;
  LineCap Cap = LineCapButt;
  LineJoin Join = LineJoinBevel;
  double FontSizePoints = 10.0;
  std::shared_ptr<const platform::Font> Font{};
  // The font scale (points x DPI), recomputed by the raster context before it draws text.
  double Scale = 0;
  std::shared_ptr<ContextStack> Previous{};
};

class CHART_EXPORT StackGraphicContext : public PathBuilder {
 public:
  StackGraphicContext() = default;

  const ContextStack& Current() const { return current; }

  const Matrix& GetMatrixTransform() const { return current.Tr; }
  void SetMatrixTransform(const Matrix& tr) { current.Tr = tr; }
  // Rotate and Translate act in user space, before the existing transform.
  void Rotate(double angle) { current.Tr.Rotate(angle); }
  void Translate(double tx, double ty) { current.Tr.Translate(tx, ty); }

  void SetStrokeColor(Color c) { current.StrokeColor = c; }
  void SetFillColor(Color c) { current.FillColor = c; }
  void SetLineWidth(double w) { current.LineWidth = w; }
  void SetLineDash(std::span<const double> dash, double dashOffset) {
    current.Dash.assign(dash.begin(), dash.end());
    current.DashOffset = dashOffset;
  }
  virtual void SetFontSize(double points) { current.FontSizePoints = points; }
  double GetFontSize() const { return current.FontSizePoints; }
  void SetFont(std::shared_ptr<const platform::Font> f) { current.Font = std::move(f); }
  const std::shared_ptr<const platform::Font>& GetFont() const { return current.Font; }

  // Path building on the current path.
  void ArcTo(double cx, double cy, double rx, double ry, double startAngle, double delta) override {
    current.Path.ArcTo(cx, cy, rx, ry, startAngle, delta);
  }
  void Close() override { current.Path.Close(); }
  void CubicCurveTo(double cx1, double cy1, double cx2, double cy2, double x, double y) override {
    current.Path.CubicCurveTo(cx1, cy1, cx2, cy2, x, y);
  }
  std::pair<double, double> LastPoint() override { return current.Path.LastPoint(); }
  void LineTo(double x, double y) override { current.Path.LineTo(x, y); }
  void MoveTo(double x, double y) override { current.Path.MoveTo(x, y); }
  void QuadCurveTo(double cx, double cy, double x, double y) override {
    current.Path.QuadCurveTo(cx, cy, x, y);
  }

 protected:
  ContextStack current;
};

// A context in the state of a new ContextStack.
inline StackGraphicContext NewStackGraphicContext() { return StackGraphicContext(); }

}  // namespace chart::drawing
