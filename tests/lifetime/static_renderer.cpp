// A renderer and a raster graphic context held in statics outlive the thread's kept buffers,
// which go first at exit: destroying them must free their buffers, not hand them back.
#include <memory>

#include "chart/drawing/raster_graphic_context.hpp"
#include "chart/platform/image.hpp"
#include "tests/lifetime/draw.hpp"

namespace {

std::unique_ptr<chart::Renderer> kept_renderer;
chart::platform::RgbaImage kept_image(1024, 400);
std::unique_ptr<chart::drawing::RasterGraphicContext> kept_context;

}  // namespace

int main() {
  chart::lifetime::SmallRender();
  kept_renderer = chart::lifetime::NewRenderer(1024, 400);
  chart::lifetime::DrawZigzag(*kept_renderer, 20000, 1024, 400);

  kept_context = std::move(*chart::drawing::NewRasterGraphicContext(&kept_image));
  kept_context->SetStrokeColor(chart::drawing::ColorBlack);
  kept_context->SetLineWidth(1.5);
  kept_context->MoveTo(0, 0);
  for (int i = 1; i < 20000; ++i) kept_context->LineTo(i * 1024.0 / 20000, i % 2 == 0 ? 0 : 400);
  kept_context->Stroke();
  return 0;
}
