// The tests' way to the private steps of the chart kinds' Render: RecordAccess is their friend.
// Private(record) gives an object whose methods call the record's step of that name.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "chart/bar_chart.hpp"
#include "chart/chart.hpp"
#include "chart/pie_chart.hpp"

namespace chart {

// Lets tests run single layout and drawing steps of a chart without going through a whole Render.
// Each nested view holds a reference to one chart object and forwards a call unchanged, so a test
// supplies the box, range, ticks or values that the step works on. Friendship given to
// RecordAccess covers its nested structs, which is why the views live inside it. The views own
// nothing, so the chart must outlive them.
struct RecordAccess {
  struct OfChart {
    const Chart& c;
    chart::Box getDefaultCanvasBox() const { return c.getDefaultCanvasBox(); }
    bool hasAxes() const { return c.hasAxes(); }
    chart::Style getBackgroundStyle() const { return c.getBackgroundStyle(); }
    chart::Style getCanvasStyle() const { return c.getCanvasStyle(); }
    chart::Style styleDefaultsSeries(std::int64_t i) const { return c.styleDefaultsSeries(i); }
    chart::Style styleDefaultsAxes() const { return c.styleDefaultsAxes(); }
    chart::Style styleDefaultsElements() const { return c.styleDefaultsElements(); }
  };
  struct OfBarChart {
    const BarChart& c;
    chart::Box box() const { return c.box(); }
    chart::Box getDefaultCanvasBox() const { return c.getDefaultCanvasBox(); }
    chart::Range getRanges() const { return c.getRanges(); }
    chart::Range setRangeDomains(const chart::Box& b, const chart::Range& yr) const {
      return c.setRangeDomains(b, yr);
    }
    chart::ValueFormatter getValueFormatters() const { return c.getValueFormatters(); }
    bool hasAxes() const { return c.hasAxes(); }
    std::vector<chart::Tick> getAxesTicks(chart::Renderer& r, const chart::Range& yr,
                                          const chart::ValueFormatter& yf) const {
      return c.getAxesTicks(r, yr, yf);
    }
    double getTitleFontSize() const { return c.getTitleFontSize(); }
    // The three integers come back in the order BarChart returns them. Their types are alike, so
    // swapping two names in a structured binding would still compile.
    std::tuple<std::int64_t, std::int64_t, std::int64_t> calculateScaledTotalWidth(
        const chart::Box& b) const {
      return c.calculateScaledTotalWidth(b);
    }
    void drawXAxis(chart::Renderer& r, const chart::Box& b) const { c.drawXAxis(r, b); }
    void drawYAxis(chart::Renderer& r, const chart::Box& b, const chart::Range& yr,
                   const std::vector<chart::Tick>& ticks) const {
      c.drawYAxis(r, b, yr, ticks);
    }
    chart::Box getAdjustedCanvasBox(chart::Renderer& r, const chart::Box& b, const chart::Range& yr,
                                    const std::vector<chart::Tick>& ticks) const {
      return c.getAdjustedCanvasBox(r, b, yr, ticks);
    }
  };
  struct OfPieChart {
    const PieChart& c;
    chart::Box getCircleAdjustedCanvasBox(const chart::Box& b) const {
      return c.getCircleAdjustedCanvasBox(b);
    }
    chart::Style stylePieChartValue(std::int64_t i) const { return c.stylePieChartValue(i); }
    chart::Style styleDefaultsTitle() const { return c.styleDefaultsTitle(); }
    double getTitleFontSize() const { return c.getTitleFontSize(); }
    double getScaledFontSize() const { return c.getScaledFontSize(); }
    chart::Values finalizeValues(const chart::Values& v) const { return c.finalizeValues(v); }
    // Draws v exactly as passed: finalizeValues is not run here first, so a test that wants its
    // result drawn must call that step itself.
    void drawSlices(chart::Renderer& r, const chart::Box& b, const chart::Values& v) const {
      c.drawSlices(r, b, v);
    }
  };
};

// The overload is picked by the static type of the argument. A temporary chart works within one
// expression, as in Private(Chart{}).hasAxes(), but a view stored from a temporary is left with a
// dangling reference.
inline RecordAccess::OfChart Private(const Chart& c) { return {c}; }
inline RecordAccess::OfBarChart Private(const BarChart& c) { return {c}; }
inline RecordAccess::OfPieChart Private(const PieChart& c) { return {c}; }

}  // namespace chart
