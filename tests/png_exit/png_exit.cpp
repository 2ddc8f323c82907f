// Encodes PNG images where the calling thread's kept buffers are already gone: in the destructor
// of a thread_local made before the thread's first encoding (destroyed after them, at the
// thread's exit) and in the destructor of a static (run after the main thread's thread_locals).
// Each must encode and free cleanly; the program's exit code says whether all did.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"

namespace {

bool encodes() {
  chart::platform::RgbaImage img(300, 200);
  for (int x = 0; x < 300; ++x) img.Set(x, x % 200, {10, 20, 30, 255});
  const auto png = chart::platform::EncodePng(img);
  const auto general =
      chart::platform::EncodePng(img, {.Compressor = chart::platform::PngCompressor::General});
  return png.has_value() && png->size() > 8 && general.has_value();
}

struct EncodeWhenDestroyed {
  const char* where;
  ~EncodeWhenDestroyed() {
    if (!encodes()) {
      std::fprintf(stderr, "encoding failed %s\n", where);
      std::_Exit(1);
    }
    chart::platform::ReleasePngThreadBuffers();
  }
};

EncodeWhenDestroyed atExit{"in a static's destructor"};

}  // namespace

int main() {
  std::thread worker([] {
    thread_local EncodeWhenDestroyed late{"at the thread's exit"};
    (void)late;
    if (!encodes()) std::_Exit(1);
  });
  worker.join();
  if (!encodes()) return 1;
  chart::platform::ReleasePngThreadBuffers();
  if (!encodes()) return 1;  // kept again, for the thread_locals' destruction at exit
  return 0;
}
