// A process that renders one chart and exits, for timing a whole process (start-up included) and
// its peak memory: one_chart png|svg POINTS OUTPUT_FILE renders the benchmarks' line chart.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/chart_workload.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s png|svg POINTS OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  const std::string format = argv[1];
  chart::Chart c;
  chart_bench::LineChart(c, chart_bench::RandomWalk(std::atoll(argv[2])));
  std::ofstream out(argv[3], std::ios::binary);
  auto done = c.Render(
      format == "png" ? chart::RendererProvider(chart::PNG) : chart::RendererProvider(chart::SVG),
      out);
  if (!done) {
    std::fprintf(stderr, "%s\n", done.error().message().c_str());
    return 1;
  }
  return out.good() ? 0 : 1;
}
