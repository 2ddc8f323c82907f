// Uses the installed library the way a caller's program does.
#include <cstdio>

#include "chart/all.hpp"

int main() {
  auto font = chart::GetDefaultFont();
  if (!font) {
    std::fprintf(stderr, "%s\n", font.error().message().c_str());
    return 1;
  }
  chart::Style style{.StrokeWidth = 2, .StrokeColor = chart::ColorBlue, .Font = *font};
  std::printf("%s\n", style.String().c_str());
  return style.GetStrokeWidth() == 2 ? 0 : 1;
}
