// What large renders keep on their thread, counted by the allocator: ReleaseThreadBuffers frees
// all of it, and a buffer above the limit is not kept at all.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <streambuf>
#include <thread>

#include "chart/drawing/color.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/png.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/allocated_bytes.hpp"

namespace chart {
namespace {

using fixtures::AllocatedBytes;

// Takes whatever is written, holding none of it.
struct Discard : std::streambuf {
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A width x height render of a stroked zigzag of `points` points between rows low and high,
// saved.
void Render(const RendererProvider& provider, std::int64_t width, std::int64_t height, int points,
            std::int64_t low, std::int64_t high) {
  auto made = provider(width, height);
  ASSERT_TRUE(made) << made.error().message();
  Renderer& r = **made;
  r.SetStrokeColor(drawing::ColorBlack);
  r.SetStrokeWidth(1.5);
  r.MoveTo(0, low);
  for (int i = 1; i < points; ++i) r.LineTo(i * width / points, i % 2 == 0 ? low : high);
  r.Stroke();
  Discard discard;
  std::ostream out(&discard);
  ASSERT_TRUE(r.Save(out));
}

// The PNG encoder's general compressor on a width x height image.
void EncodeGeneral(int width, int height) {
  platform::RgbaImage image(width, height);
  for (int y = 0; y < height; ++y) image.Set((y * 7) % width, y, {10, 20, 30, 255});
  ASSERT_TRUE(platform::EncodePng(image, {.Compressor = platform::PngCompressor::General}));
}

struct Case {
  const char* name;
  std::function<void()> large;
};

// Large enough to keep over a MiB each; every buffer they keep is within the limit.
const Case kLarge[] = {
    {"SVG, 300,000 points", [] { Render(SVG, 1024, 400, 300000, 0, 400); }},
    {"PNG, dense stroke of 300,000 points", [] { Render(PNG, 1600, 1000, 300000, 0, 1000); }},
    {"PNG, sparse stroke of 20,000 points", [] { Render(PNG, 1600, 1000, 20000, 500, 502); }},
    {"PNG encoder, general compressor", [] { EncodeGeneral(1600, 1000); }},
};

// Runs body on a thread of its own after a small render of each kind (which makes what first use
// makes for good, such as caches) and a release, with the bytes allocated then.
void OnFreshThread(const std::function<void(std::ptrdiff_t start)>& body) {
  std::thread([&body] {
    Render(SVG, 64, 64, 20, 0, 64);
    Render(PNG, 64, 64, 20, 0, 64);
    EncodeGeneral(64, 64);
    ReleaseThreadBuffers();
    body(static_cast<std::ptrdiff_t>(*AllocatedBytes()));
  }).join();
}

constexpr std::ptrdiff_t kSlack = 128 << 10;  // the allocator's own bookkeeping

TEST(ReleaseThreadBuffers, FreesEveryKeptBuffer) {
  if (!AllocatedBytes()) GTEST_SKIP() << "no count of allocated bytes here";
  for (const Case& c : kLarge) {
    OnFreshThread([&c](std::ptrdiff_t start) {
      c.large();
      const auto kept = static_cast<std::ptrdiff_t>(*AllocatedBytes()) - start;
      EXPECT_GT(kept, std::ptrdiff_t{1} << 20) << c.name << ": kept for the next render";
      ReleaseThreadBuffers();
      const auto left = static_cast<std::ptrdiff_t>(*AllocatedBytes()) - start;
      EXPECT_LT(left, kSlack) << c.name << ": " << left / 1024 << " KiB still allocated, of "
                              << kept / 1024 << " KiB kept";
    });
  }
}

TEST(ReleaseThreadBuffers, KeepsNoBufferAboveTheLimit) {
  if (!AllocatedBytes()) GTEST_SKIP() << "no count of allocated bytes here";
  OnFreshThread([](std::ptrdiff_t start) {
    Render(SVG, 1024, 400, 2'000'000, 0, 400);  // a document of over 20 MB
    const auto kept = static_cast<std::ptrdiff_t>(*AllocatedBytes()) - start;
    EXPECT_LT(kept, kSlack) << kept / 1024 << " KiB kept";
  });
}

}  // namespace
}  // namespace chart
