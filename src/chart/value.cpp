/*
 * Extracts the numbers from a list of labelled values and scales them to shares of their total.
 */
#include "chart/value.hpp"

#include "chart/math.hpp"

namespace chart {

std::vector<double> Values::GetValues() const {
  std::vector<double> out;
  out.reserve(size());
  for (const chart::Value& v : *this) out.push_back(v.Value);
  return out;
}

std::vector<double> Values::ValuesNormalized() const {
  std::vector<double> out;
  out.reserve(size());
  for (const chart::Value& v : Normalize()) out.push_back(v.Value);
  return out;
}

// Keeps order, styles and labels, and replaces each number by its share: 1 and 3 have shares of
// 0.25 and 0.75 before rounding. ValuesNormalized takes its numbers from here, so both round
// alike.
Values Values::Normalize() const {
  std::vector<double> values = GetValues();
  double total = Math::Sum(values);
  Values out;
  out.reserve(size());
  for (const chart::Value& v : *this) {
    // A zero total would make every share a division by zero.
    double share = total == 0 ? 0.0 : Math::RoundDown(v.Value / total, 0.0001);
    out.push_back(chart::Value{.Style = v.Style, .Label = v.Label, .Value = share});
  }
  return out;
}

}  // namespace chart
