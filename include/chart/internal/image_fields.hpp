// The accessors that the chart records (Chart, BarChart, PieChart) share over their image fields,
// written once: each record's GetWidth, GetHeight, GetDPI and GetFont return these.
#pragma once

#include <cstdint>

#include "chart/paint.hpp"

namespace chart::internal {

// Width when it is not 0, else 1024.
template <class Record>
std::int64_t WidthOf(const Record& r) {
  return r.Width != 0 ? r.Width : 1024;
}

// Height when it is not 0, else the kind's default height.
template <class Record>
std::int64_t HeightOf(const Record& r, std::int64_t defaultHeight) {
  return r.Height != 0 ? r.Height : defaultHeight;
}

// DPI when it is not 0 (NaN counts as set), else defaultDPI (92 unless a default is given).
template <class Record>
double DPIOf(const Record& r, double defaultDPI = 92.0) {
  return r.DPI != 0 ? r.DPI : defaultDPI;
}

// Font when present, else defaultFont: the default font that Render records on its own copy
// (absent on a record that Render has not filled).
template <class Record>
chart::FontPtr FontOf(const Record& r) {
  return r.Font ? r.Font : r.defaultFont;
}

}  // namespace chart::internal
