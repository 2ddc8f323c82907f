// Types that declare a contract operation with another shape must not compile into a handle.
// Built once per CASE by check.cmake; CASE 0 is the well-formed control.
#include <memory>

#include "chart/continuous_range.hpp"
#include "chart/series.hpp"
#include "chart/tick.hpp"

struct Base {
  std::string GetName() { return {}; }
  chart::Style GetStyle() { return {}; }
  chart::YAxisType GetYAxis() { return chart::YAxisTypePrimary; }
  void Render(chart::Renderer&, const chart::Box&, const chart::Range&, const chart::Range&,
              const chart::Style&) {}
};

#if CASE == 0
struct S : Base {
  std::pair<double, double> GetValue(std::int64_t) { return {}; }
  std::int64_t Len() { return 0; }
};
#elif CASE == 1
struct S : Base {
  std::pair<double, double> GetValue(std::int64_t, int) { return {}; }
  std::int64_t Len() { return 0; }
};
#elif CASE == 2
struct S : Base {
  std::pair<double, double> GetValue(std::int64_t) { return {}; }
  int Len() { return 0; }
};
#elif CASE == 3
struct S : Base {
  std::pair<chart::ValueFormatter, int> GetValueFormatters() { return {}; }
};
#elif CASE == 4
struct S : Base {
  std::int64_t Len() { return 0; }
  std::tuple<double, double> GetBoundedValue(std::int64_t) { return {}; }
};
#elif CASE == 5
struct S : Base {};
struct R : chart::ContinuousRange {
  std::vector<chart::Tick> GetTicks(chart::Renderer&, const chart::Style&) { return {}; }
};
chart::Range range = R{};
#endif

chart::Series series = S{};
