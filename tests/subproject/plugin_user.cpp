// Calls the parent's shared library and checks that it rendered an SVG document.
#include <cstdio>
#include <string>

std::string PluginRenderSvg();

int main() {
  std::string svg = PluginRenderSvg();
  if (svg.rfind("<svg", 0) != 0 || svg.find("</svg>") == std::string::npos) {
    std::fprintf(stderr, "the plugin rendered no SVG document\n");
    return 1;
  }
  return 0;
}
