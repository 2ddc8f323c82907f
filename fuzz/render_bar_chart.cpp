// A BarChart decoded from the input, rendered to PNG and SVG.
#include <cstddef>
#include <cstdint>

#include "fuzz/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  fuzz::FuzzInput in(data, size);
  BarChart c;
  fuzz::DecodeChartFrame(in, c);
  c.XAxis = fuzz::DecodeStyle(in);
  c.YAxis = fuzz::DecodeYAxis(in);
  c.BarWidth = fuzz::Pixels(in);
  c.BarSpacing = fuzz::Pixels(in);
  c.Bars.resize(static_cast<std::size_t>(in.Int(0, 12)));
  for (Value& bar : c.Bars) bar = fuzz::DecodeValue(in);
  fuzz::RenderAndCheck(c);
  return 0;
}
