// Renderers that outlive the thread that made them: one in a thread_local, destroyed at thread
// exit after the thread's kept buffers, and one handed to the main thread and destroyed there.
#include <memory>
#include <thread>

#include "tests/lifetime/draw.hpp"

int main() {
  std::unique_ptr<chart::Renderer> handed;
  std::thread worker([&handed] {
    thread_local std::unique_ptr<chart::Renderer> own;  // made before the thread's kept buffers
    chart::lifetime::SmallRender();
    own = chart::lifetime::NewRenderer(1024, 400);
    chart::lifetime::DrawZigzag(*own, 20000, 1024, 400);
    handed = chart::lifetime::NewRenderer(1024, 400);
    chart::lifetime::DrawZigzag(*handed, 30000, 1024, 400);
  });
  worker.join();
  handed.reset();
  chart::lifetime::SmallRender();
  return 0;
}
