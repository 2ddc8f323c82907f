// A Chart decoded from the input, rendered to PNG and SVG.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chart;
  // One reader serves the whole record, so each decoder goes on where the one before it stopped.
  fuzz::FuzzInput in(data, size);
  Chart c;
  fuzz::DecodeChartFrame(in, c);
  c.XAxis = fuzz::DecodeXAxis(in);
  c.YAxis = fuzz::DecodeYAxis(in);
  if (in.Bool()) c.YAxisSecondary = fuzz::DecodeYAxis(in);
  // The inner series of the indicators.
  auto inner = std::make_shared<ContinuousSeries>();
  // Both value lists get this length, and 0 is allowed, so indicators also meet an empty inner
  // series.
  const auto n = static_cast<std::size_t>(in.Int(0, 48));
  inner->XValues = fuzz::DecodeXValues(in, n);
  inner->YValues.resize(n);
  for (double& y : inner->YValues) y = in.Size(-100, 100);
  const auto count = in.Int(0, 4);
  for (std::int64_t i = 0; i < count; ++i) c.Series.push_back(fuzz::DecodeSeries(in, inner));
  if (in.Bool()) {
    std::vector<Style> defaults;
    if (in.Bool()) defaults.push_back(fuzz::DecodeStyle(in));
    // Added last because Legend is handed the chart, whose series must be in place by then.
    c.Elements.push_back(Legend(c, defaults));
  }
  fuzz::RenderAndCheck(c);
  return 0;
}
