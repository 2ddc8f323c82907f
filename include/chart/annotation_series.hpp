// A series of labelled callouts: each annotation names a data point and a label and is drawn as
// a box holding the label, with a pointed nose whose tip sits on the point. It provides no
// values, so it takes no part in fitting the ranges and a legend leaves it out; a chart asks it
// to Measure the room its callouts take and shrinks the canvas so that they fit.
#pragma once

#include <string>
#include <vector>

#include "chart/box.hpp"
#include "chart/export.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/series.hpp"
#include "chart/style.hpp"
#include "chart/value.hpp"

namespace chart {

// A Series. Copying the record copies its list; a chart holds it through a Series handle
// (chart/series.hpp) and recognises it with Series::target<AnnotationSeries>().
struct CHART_EXPORT AnnotationSeries {
  std::string Name{};
  // Shared by all callouts; unset fields come from annotationStyleDefaults. A style that sets a
  // colour, stroke width, font size or font but not Show hides the series.
  chart::Style Style{};
  // The y range that places the points.
  chart::YAxisType YAxis{};
  // The callouts, drawn in list order.
  std::vector<chart::Value2> Annotations{};

  std::string GetName() const { return Name; }
  chart::Style GetStyle() const { return Style; }
  chart::YAxisType GetYAxis() const { return YAxis; }

  // The callout defaults from the chart's series defaults: padding DefaultAnnotationPadding, the
  // stroke width, stroke colour and font of defaults, fill DefaultAnnotationFillColor, font size
  // 10, font colour DefaultTextColor; nothing else set.
  chart::Style annotationStyleDefaults(const chart::Style& defaults) const;

  // The union of the boxes the callouts take (Draw::MeasureAnnotation), each callout's style
  // being its own over the series' over annotationStyleDefaults, at x = canvasBox.Left +
  // xrange.Translate(XValue) and y = canvasBox.Bottom - yrange.Translate(YValue). Draws nothing
  // but leaves the renderer with the last callout's style. A hidden series, or one without
  // annotations, gives Top and Left 2147483647, Right and Bottom 0, which leaves any box it is
  // grown into unchanged; Right and Bottom are never below 0.
  chart::Box Measure(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& xrange,
                     const chart::Range& yrange, const chart::Style& defaults) const;
  // Draws every callout (Draw::Annotation) as Measure places it; nothing when hidden.
  void Render(chart::Renderer& r, const chart::Box& canvasBox, const chart::Range& xrange,
              const chart::Range& yrange, const chart::Style& defaults) const;
};

}  // namespace chart
