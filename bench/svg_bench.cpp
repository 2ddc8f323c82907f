// The SVG road's cost: a document of 100,000 path points and 1,000 text elements, drawn through
// the Renderer contract and saved, reported in bytes of SVG per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "chart/defaults.hpp"
#include "chart/style.hpp"
#include "chart/vector_renderer.hpp"

namespace {

constexpr int kPoints = 100000;
constexpr int kTexts = 1000;

void BM_SvgDocument(benchmark::State& state) {
  chart::FontPtr font = *chart::GetDefaultFont();
  chart::Style line{.StrokeWidth = 2, .StrokeColor = chart::ColorBlue};
  chart::Style text{.FontSize = 10, .FontColor = chart::ColorBlack, .Font = font};
  std::int64_t bytes = 0;
  for (auto _ : state) {
    // A new document per iteration; otherwise each Save would also write the elements of earlier
    // iterations. The font and styles are made once, outside the loop.
    auto renderer = chart::SVG(1024, 400);
    chart::Renderer& r = **renderer;
    r.SetDPI(92);
    line.WriteToRenderer(r);
    r.MoveTo(0, 200);
    // y stays between 110 and 289: i = 1 gives 200 + 179 - 90 = 289. The product is an int, so
    // kPoints must stay below about 271,000 to avoid overflow.
    for (int i = 1; i < kPoints; ++i) r.LineTo(i % 1024, 200 + (i * 7919) % 180 - 90);
    r.Stroke();
    text.WriteToRenderer(r);
    for (int i = 0; i < kTexts; ++i) {
      // The characters < and & are reserved in XML, so each label also exercises escaping.
      std::string label = "label " + std::to_string(i) + " <&>";
      benchmark::DoNotOptimize(r.MeasureText(label));
      r.Text(label, i % 1000, 20 + i % 360);
    }
    std::ostringstream out;
    auto saved = r.Save(out);
    if (!saved) state.SkipWithError(saved.error().message().c_str());
    // Summed over all iterations because SetBytesProcessed expects the total for the run.
    bytes += static_cast<std::int64_t>(out.tellp());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SvgDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
