/*
 * Sizes and draws labelled callouts that point at data values. Styles are resolved in two steps: a
 * callout's own fields win over the series' style, and that wins over the annotation defaults.
 * Measure and Render resolve style and position in the same way, so a change to one must be
 * repeated in the other or the reserved room will not match the drawing.
 */
#include "chart/annotation_series.hpp"

#include "chart/defaults.hpp"
#include "chart/draw.hpp"
#include "chart/math.hpp"
#include "chart/platform/numeric.hpp"

namespace chart {
namespace {

// The callouts' font size when neither the series nor the callout sets one.
constexpr double kAnnotationFontSize = 10;

// A wholly unset style counts as shown. Once another field is set, Show must be true as well, so a
// style with only a colour hides the series.
bool IsHidden(const chart::Style& s) { return !s.IsZero() && !s.Show; }

// Where a callout's nose points.
struct Point {
  std::int64_t x, y;
};

Point Place(const Box& canvasBox, const chart::Range& xrange, const chart::Range& yrange,
            const Value2& a) {
  // The y offset counts up from the canvas bottom: with Bottom 200 and offset 50, y is 150.
  return Point{platform::SatAdd(canvasBox.Left, xrange.Translate(a.XValue)),
               platform::SatSub(canvasBox.Bottom, yrange.Translate(a.YValue))};
}

}  // namespace

chart::Style AnnotationSeries::annotationStyleDefaults(const chart::Style& defaults) const {
  return chart::Style{
      .Padding = DefaultAnnotationPadding,
      .StrokeWidth = defaults.StrokeWidth,
      .StrokeColor = defaults.StrokeColor,
      .FillColor = DefaultAnnotationFillColor,
      .FontSize = kAnnotationFontSize,
      .FontColor = DefaultTextColor,
      .Font = defaults.Font,
  };
}

Box AnnotationSeries::Measure(Renderer& r, const Box& canvasBox, const chart::Range& xrange,
                              const chart::Range& yrange, const chart::Style& defaults) const {
  // These start values let the first callout take over Top and Left. A hidden or empty series
  // returns the box as it is here, with Left beyond Right.
  Box box{.Top = 2147483647, .Left = 2147483647, .Right = 0, .Bottom = 0};
  if (IsHidden(Style)) return box;
  chart::Style seriesStyle = Style.InheritFrom(annotationStyleDefaults(defaults));
  for (const Value2& a : Annotations) {
    chart::Style style = a.Style.InheritFrom(seriesStyle);
    Point p = Place(canvasBox, xrange, yrange, a);
    Box ab = Draw::MeasureAnnotation(r, canvasBox, style, p.x, p.y, a.Label);
    box.Top = Math::MinInt({box.Top, ab.Top});
    box.Left = Math::MinInt({box.Left, ab.Left});
    box.Right = Math::MaxInt({box.Right, ab.Right});
    box.Bottom = Math::MaxInt({box.Bottom, ab.Bottom});
  }
  return box;
}

void AnnotationSeries::Render(Renderer& r, const Box& canvasBox, const chart::Range& xrange,
                              const chart::Range& yrange, const chart::Style& defaults) const {
  if (IsHidden(Style)) return;
  chart::Style seriesStyle = Style.InheritFrom(annotationStyleDefaults(defaults));
  for (const Value2& a : Annotations) {
    Point p = Place(canvasBox, xrange, yrange, a);
    Draw::Annotation(r, canvasBox, a.Style.InheritFrom(seriesStyle), p.x, p.y, a.Label);
  }
}

}  // namespace chart
