// A shared library of the parent's own that renders through the library; its interface is the
// one function below, whatever it links in.
#include <sstream>
#include <string>

#include "chart/all.hpp"

__attribute__((visibility("default"))) std::string PluginRenderSvg() {
  chart::Chart graph{
      .Series = {chart::ContinuousSeries{.XValues = {1.0, 2.0, 3.0}, .YValues = {1.0, 3.0, 2.0}}}};
  std::ostringstream out;
  if (!graph.Render(chart::SVG, out)) return {};
  return out.str();
}
