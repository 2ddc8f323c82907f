// A BarChart decoded from the input, rendered to PNG and SVG.
#include <cstddef>
#include <cstdint>

#include "fuzz/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  fuzz::FuzzInput in(data, size);
  BarChart c;
  c.Width = fuzz::Side(in);
  c.Height = fuzz::Side(in);
  c.DPI = in.Size(0, 200);
  c.Title = fuzz::DecodeText(in);
  c.TitleStyle = fuzz::DecodeStyle(in);
  c.Background = fuzz::DecodeStyle(in);
  c.Canvas = fuzz::DecodeStyle(in);
  c.XAxis = fuzz::DecodeStyle(in);
  c.YAxis = fuzz::DecodeYAxis(in);
  c.BarWidth = fuzz::Pixels(in);
  c.BarSpacing = fuzz::Pixels(in);
  c.Font = fuzz::DecodeFont(in);
  c.Bars.resize(static_cast<std::size_t>(in.Int(0, 12)));
  for (Value& bar : c.Bars) {
    bar =
        Value{.Style = fuzz::DecodeStyle(in), .Label = fuzz::DecodeText(in), .Value = in.Double()};
  }
  fuzz::RenderAndCheck(c);
  return 0;
}
