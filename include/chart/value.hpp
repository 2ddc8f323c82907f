// Labelled numbers with a look of their own (the bars of a bar chart, the slices of a pie chart),
// the list type Values, which turns such a list into plain numbers and into shares of their
// total, and labelled points (the callouts of an annotation series).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "chart/export.hpp"
#include "chart/style.hpp"

namespace chart {

struct Value {
  chart::Style Style{};
  std::string Label{};
  double Value{};
};

// A labelled point: one callout of an annotation series.
struct Value2 {
  // The callout's own style; set fields win over the series' style.
  chart::Style Style{};
  std::string Label{};
  double XValue{};
  double YValue{};
};

// A list of Value in caller order. Its operations never change the list.
struct CHART_EXPORT Values : std::vector<chart::Value> {
  using std::vector<chart::Value>::vector;
  Values(std::vector<chart::Value> values) : std::vector<chart::Value>(std::move(values)) {}

  // The Value field of every element, in order. (C++ forbids a member function named like its
  // class, so the list operation "Values" is called GetValues here.)
  std::vector<double> GetValues() const;
  // The Value fields of Normalize().
  std::vector<double> ValuesNormalized() const;
  // A copy in which each element keeps its Style and Label and its Value becomes its share of
  // the total, rounded down to a multiple of 0.0001. When the values sum to 0, every share is 0.
  Values Normalize() const;
};

}  // namespace chart
