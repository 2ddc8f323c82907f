// Our PNG of a text-free drawing must agree closely with what a real SVG consumer (rsvg-convert)
// makes of our SVG of the same drawing. Text is left out: raster text is 1.125 times the vector
// size by design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>

#include "chart/raster_renderer.hpp"
#include "chart/style.hpp"
#include "chart/vector_renderer.hpp"
#include "tests/png_decode.hpp"

namespace chart {
namespace {

constexpr std::int64_t kSize = 120;
constexpr double kPi = std::numbers::pi;

struct Drawing {
  // The name is also the file stem of the SVG and its reference PNG, so it must be unique in the
  // list, valid in a file name and free of single quotes, which delimit the paths in the shell
  // command.
  const char* name;
  std::function<void(Renderer&)> draw;
};

// Leaves a closed path but paints nothing, so the caller sets the style first and picks the paint
// call afterwards.
void Square(Renderer& r, std::int64_t l, std::int64_t t, std::int64_t size) {
  r.MoveTo(l, t);
  r.LineTo(l + size, t);
  r.LineTo(l + size, t + size);
  r.LineTo(l, t + size);
  r.Close();
}

const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings{
      {"fills",
       [](Renderer& r) {
         Style{.FillColor = {0, 116, 217, 255}}.WriteToRenderer(r);
         Square(r, 10, 10, 50);
         r.Fill();
         Style{.FillColor = {217, 0, 116, 128}}.WriteToRenderer(r);
         r.MoveTo(30, 110);
         r.LineTo(110, 20);
         r.LineTo(110, 110);
         r.Close();
         r.Fill();
       }},
      {"strokes",
       [](Renderer& r) {
         for (int i = 0; i < 5; ++i) {
           Style{.StrokeWidth = 1.0 + 2 * i, .StrokeColor = {0, 0, 0, 255}}.WriteToRenderer(r);
           r.MoveTo(10, 10 + 22 * i);
           r.LineTo(110, 20 + 22 * i);
           r.Stroke();
         }
       }},
      {"dashes",
       [](Renderer& r) {
         Style{.StrokeWidth = 3, .StrokeColor = {0, 150, 0, 255}, .StrokeDashArray = {10, 5}}
             .WriteToRenderer(r);
         r.MoveTo(10, 30);
         r.LineTo(110, 30);
         r.LineTo(110, 100);
         r.Stroke();
         Style{.StrokeWidth = 2, .StrokeColor = {0, 0, 200, 255}, .StrokeDashArray = {2, 6, 12, 4}}
             .WriteToRenderer(r);
         r.MoveTo(10, 60);
         r.LineTo(90, 110);
         r.Stroke();
       }},
      {"arcs",
       [](Renderer& r) {
         Style{.StrokeWidth = 2, .StrokeColor = {0, 0, 0, 255}, .FillColor = {240, 174, 90, 255}}
             .WriteToRenderer(r);
         r.MoveTo(60, 60);
         r.ArcTo(60, 60, 50, 50, 0, kPi * 1.5);
         r.Close();
         r.FillStroke();
         Style{.StrokeWidth = 3, .StrokeColor = {0, 116, 217, 255}}.WriteToRenderer(r);
         r.MoveTo(0, 0);  // the arc joins the current point with a line
         r.ArcTo(60, 60, 30, 20, kPi, kPi / 2);
         r.Stroke();
       }},
      {"circles",
       [](Renderer& r) {
         Style{
             .StrokeWidth = 2, .StrokeColor = {217, 0, 116, 255}, .FillColor = {106, 195, 203, 255}}
             .WriteToRenderer(r);
         r.Circle(40, 60, 60);
         r.Circle(10, 20, 20);
       }},
      {"unusable sizes",
       [](Renderer& r) {
         // A negative width paints nothing in either output; a dash list with a negative entry
         // strokes solid in both.
         Style{.StrokeWidth = -5, .StrokeColor = {0, 0, 0, 255}}.WriteToRenderer(r);
         r.MoveTo(10, 20);
         r.LineTo(110, 20);
         r.Stroke();
         Style{.StrokeWidth = -5, .StrokeColor = {0, 0, 0, 255}, .FillColor = {0, 116, 217, 255}}
             .WriteToRenderer(r);
         Square(r, 20, 40, 30);
         r.FillStroke();
         Style{.StrokeWidth = 3, .StrokeColor = {0, 150, 0, 255}, .StrokeDashArray = {-1, 2}}
             .WriteToRenderer(r);
         r.MoveTo(10, 100);
         r.LineTo(110, 100);
         r.Stroke();
       }},
      {"curves",
       [](Renderer& r) {
         Style{.StrokeWidth = 4, .StrokeColor = {42, 190, 137, 255}}.WriteToRenderer(r);
         r.MoveTo(10, 110);
         r.QuadCurveTo(60, -40, 110, 110);
         r.Stroke();
         Style{.StrokeWidth = 1, .StrokeColor = {0, 0, 0, 255}, .FillColor = {110, 128, 139, 255}}
             .WriteToRenderer(r);
         r.MoveTo(20, 100);
         r.QuadCurveTo(60, 60, 100, 100);
         r.Close();
         r.FillStroke();
       }},
  };
  return drawings;
}

// Each call gets a fresh renderer, so no style or path carries over from one drawing or format to
// the next.
std::string Render(const RendererProvider& provider, const Drawing& d) {
  auto r = provider(kSize, kSize);
  EXPECT_TRUE(r);
  d.draw(**r);
  std::ostringstream out;
  EXPECT_TRUE((*r)->Save(out));
  return out.str();
}

// Premultiplied channel, so that the colour of a transparent pixel does not count.
int Premultiplied(const platform::Rgba8& p, int channel) {
  // Adding 127 before the division rounds to the nearest integer. Alpha itself is returned
  // unscaled, and with alpha 0 the three colour channels all become 0.
  int c = channel == 0 ? p.R : channel == 1 ? p.G : channel == 2 ? p.B : p.A;
  return channel == 3 ? c : (c * p.A + 127) / 255;
}

TEST(RasterAgreesWithSvg, TextFreeDrawings) {
  // A directory of this process's own: the suite runs more than once at the same time.
  struct OwnDirectory {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("chart-raster-vs-svg-" + std::to_string(::getpid()));
    OwnDirectory() { std::filesystem::create_directories(path); }
    ~OwnDirectory() { std::filesystem::remove_all(path); }
  } own;
  const std::filesystem::path& dir = own.path;
  for (const Drawing& d : Drawings()) {
    SCOPED_TRACE(d.name);
    std::filesystem::path svg = dir / (std::string(d.name) + ".svg");
    std::filesystem::path ref = dir / (std::string(d.name) + ".rsvg.png");
    std::ofstream(svg, std::ios::binary) << Render(SVG, d);
    std::string command = "rsvg-convert -o '" + ref.string() + "' '" + svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(ref, std::ios::binary);
    std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fixtures::Decoded theirs = fixtures::Decode(reference);
    fixtures::Decoded ours = fixtures::Decode(Render(PNG, d));
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    // Edges are anti-aliased a little differently; the measure is the mean absolute difference
    // of premultiplied channels (at most 1 of 255; measured 0.03 to 0.5) and the share of pixels
    // where some channel differs by more than a quarter (at most 0.5%; measured up to 0.12%).
    double total = 0;
    int far = 0;
    for (int y = 0; y < ours.height; ++y) {
      for (int x = 0; x < ours.width; ++x) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
          int diff = std::abs(Premultiplied(ours.At(x, y), c) - Premultiplied(theirs.At(x, y), c));
          total += diff;
          worst = std::max(worst, diff);
        }
        far += worst > 64;
      }
    }
    double pixels = static_cast<double>(ours.width) * ours.height;
    double mean = total / (pixels * 4);
    EXPECT_LT(mean, 1.0);
    EXPECT_LT(far / pixels, 0.005);
    std::printf("%-8s mean %.3f, far %.3f%%\n", d.name, mean, 100 * far / pixels);
  }
}

}  // namespace
}  // namespace chart
