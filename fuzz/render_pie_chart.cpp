// A PieChart decoded from the input, rendered to PNG and SVG.
#include <cstddef>
#include <cstdint>

#include "fuzz/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  fuzz::FuzzInput in(data, size);
  PieChart c;
  c.Width = fuzz::Side(in);
  c.Height = fuzz::Side(in);
  c.DPI = in.Size(0, 200);
  c.Title = fuzz::DecodeText(in);
  c.TitleStyle = fuzz::DecodeStyle(in);
  c.Background = fuzz::DecodeStyle(in);
  c.Canvas = fuzz::DecodeStyle(in);
  c.SliceStyle = fuzz::DecodeStyle(in);
  c.Font = fuzz::DecodeFont(in);
  c.Values.resize(static_cast<std::size_t>(in.Int(0, 12)));
  for (Value& v : c.Values) {
    v = Value{.Style = fuzz::DecodeStyle(in), .Label = fuzz::DecodeText(in), .Value = in.Double()};
  }
  fuzz::RenderAndCheck(c);
  return 0;
}
