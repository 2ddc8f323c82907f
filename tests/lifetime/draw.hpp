// Drawing for the lifetime programs: a small chart that leaves the thread's kept buffers small,
// and a long zigzag stroke that makes a renderer hold larger ones.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "chart/drawing/color.hpp"
#include "chart/raster_renderer.hpp"

namespace chart::lifetime {

inline std::unique_ptr<Renderer> NewRenderer(std::int64_t width, std::int64_t height) {
  auto r = PNG(width, height);
  if (!r) {
    std::fprintf(stderr, "PNG: %s\n", r.error().message().c_str());
    std::exit(1);
  }
  return std::move(*r);
}

// A zigzag of `points` points across the renderer's width, stroked.
inline void DrawZigzag(Renderer& r, int points, std::int64_t width, std::int64_t height) {
  r.SetStrokeColor(drawing::ColorBlack);
  r.SetStrokeWidth(1.5);
  r.MoveTo(0, 0);
  for (int i = 1; i < points; ++i) r.LineTo(i * width / points, i % 2 == 0 ? 0 : height);
  r.Stroke();
}

// A short-lived render whose rasterisers hand small buffers to the thread's pool.
inline void SmallRender() {
  std::unique_ptr<Renderer> r = NewRenderer(64, 64);
  DrawZigzag(*r, 20, 64, 64);
  std::ostringstream out;
  if (!r->Save(out)) std::exit(1);
}

}  // namespace chart::lifetime
