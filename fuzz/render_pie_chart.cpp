// A PieChart decoded from the input, rendered to PNG and SVG.
#include <cstddef>
#include <cstdint>

#include "fuzz/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  fuzz::FuzzInput in(data, size);
  PieChart c;
  fuzz::DecodeChartFrame(in, c);
  c.SliceStyle = fuzz::DecodeStyle(in);
  c.Values.resize(static_cast<std::size_t>(in.Int(0, 12)));
  for (Value& v : c.Values) v = fuzz::DecodeValue(in);
  fuzz::RenderAndCheck(c);
  return 0;
}
