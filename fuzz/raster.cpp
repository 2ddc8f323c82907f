// The rasteriser and the raster graphic context fed with arbitrary paths, transforms, widths and
// dashes. The rasteriser's spans must stay inside the image, in order and without overlap; the
// context must paint without fault whatever the numbers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/defaults.hpp"
#include "chart/drawing/raster_graphic_context.hpp"
#include "chart/platform/image.hpp"
#include "chart/platform/raster.hpp"
#include "fuzz/document_checks.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using namespace chart;

// Checks the order and bounds of the spans of one rasterisation.
class CheckingPainter final : public platform::Painter {
 public:
  CheckingPainter(int width, int height) : width_(width), height_(height) {}
  void SetColor(platform::Rgba16) override {}
  // The last position is kept across batches, so order is checked over the whole rasterisation and
  // not just within one call.
  void Paint(std::span<const platform::Span> spans, bool done) override {
    if (done_) fuzz::Fail("spans after the last batch");
    for (const platform::Span& s : spans) {
      // X1 is exclusive: it may equal the width, while a span with X0 equal to X1 is empty and
      // fails.
      if (s.Y < 0 || s.Y >= height_ || s.X0 < 0 || s.X1 > width_ || s.X0 >= s.X1) {
        fuzz::Fail("span outside the image: y " + std::to_string(s.Y) + ", x " +
                   std::to_string(s.X0) + " to " + std::to_string(s.X1));
      }
      // x_ is the end of the previous span, so touching spans pass. After a span from 3 to 7 on
      // row 2, the next one on that row may start at 7 but not at 6; a later row may start
      // anywhere.
      if (s.Y < y_ || (s.Y == y_ && s.X0 < x_)) fuzz::Fail("spans out of order or overlapping");
      y_ = s.Y;
      x_ = s.X1;
    }
    done_ = done;
  }
  // Must run before each rasterisation: a done_ left over from the round before would fail the
  // first batch. A y_ of -1 lies above the first row, so a span on row 0 counts as a new row.
  void Restart() { done_ = false, y_ = -1, x_ = 0; }
  bool Done() const { return done_; }

 private:
  int width_, height_;
  bool done_ = false;
  int y_ = -1, x_ = 0;
};

// Reaches half a side beyond the image at both ends, so paths cross the edges: a side of 200 gives
// -100 to 300.
double Coordinate(fuzz::FuzzInput& in, int side) { return in.Size(-side / 2.0, side * 1.5); }

void FuzzRasterizer(fuzz::FuzzInput& in) {
  const int w = static_cast<int>(in.Int(-1, 300)), h = static_cast<int>(in.Int(-1, 300));
  platform::Rasterizer r(w, h);
  r.SetFillRule(in.Bool() ? platform::FillRule::EvenOdd : platform::FillRule::NonZero);
  // The bounds are the sizes the rasteriser reports, not w and h, which can be -1.
  CheckingPainter painter(r.Width(), r.Height());
  for (int rounds = static_cast<int>(in.Int(1, 3)); rounds > 0; --rounds) {
    for (std::int64_t i = in.Int(0, 200); i > 0 && !in.Empty(); --i) {
      switch (in.Byte() % 5) {
        case 0: {
          // A braced list is evaluated left to right, so x is read before y; two reads written as
          // call arguments would have no fixed order.
          const double p[] = {Coordinate(in, w), Coordinate(in, h)};
          r.MoveToPixels(p[0], p[1]);
        } break;
        case 1: {
          // Raw words, with no range applied, so a path can start far outside the image; the
          // fixed-point line below is held to 25600 units either way.
          const platform::Fixed p[] = {static_cast<platform::Fixed>(in.Word(4)),
                                       static_cast<platform::Fixed>(in.Word(4))};
          r.MoveTo(p[0], p[1]);
        } break;
        case 2: {
          const platform::Fixed p[] = {static_cast<platform::Fixed>(in.Int(-64 * 400, 64 * 400)),
                                       static_cast<platform::Fixed>(in.Int(-64 * 400, 64 * 400))};
          r.LineTo(p[0], p[1]);
        } break;
        // Remainders 3 and 4 both land here, which makes this the most frequent operation.
        default: {
          const double p[] = {Coordinate(in, w), Coordinate(in, h)};
          r.LineToPixels(p[0], p[1]);
        } break;
      }
    }
    painter.Restart();
    r.Rasterize(painter);
    // Holds for an empty path too: with no spans to deliver, the painter must still be told that
    // the work is done.
    if (!painter.Done()) fuzz::Fail("a rasterisation without its last batch");
    // Without the clear, the next round goes on from whatever state this one left in the
    // rasteriser.
    if (in.Bool()) r.Clear();
  }
}

void FuzzContext(fuzz::FuzzInput& in) {
  const int w = static_cast<int>(in.Int(0, 256)), h = static_cast<int>(in.Int(0, 256));
  platform::RgbaImage image(w, h);
  drawing::RasterGraphicContext gc(image);
  auto colour = [&in] { return Color{in.Byte(), in.Byte(), in.Byte(), in.Byte()}; };
  // Arguments are read into arrays first: the order in which a call's arguments are evaluated
  // differs between compilers, and the fuzzer (clang) and the replay (g++) must read alike.
  auto points = [&](int n) {
    // n is at most 6, the size of the array; entries past n stay 0. Even places are x values
    // scaled to the width, odd ones y values scaled to the height.
    std::array<double, 6> p{};
    for (int i = 0; i < n; ++i) p[i] = Coordinate(in, i % 2 == 0 ? w : h);
    return p;
  };
  for (std::int64_t op = in.Int(0, 120); op > 0 && !in.Empty(); --op) {
    switch (in.Byte() % 16) {
      case 0: {
        const auto p = points(2);
        gc.MoveTo(p[0], p[1]);
        break;
      }
      case 1:
      case 2: {
        const auto p = points(2);
        gc.LineTo(p[0], p[1]);
        break;
      }
      case 3: {
        const auto p = points(4);
        gc.QuadCurveTo(p[0], p[1], p[2], p[3]);
        break;
      }
      case 4: {
        const auto p = points(6);
        gc.CubicCurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
        break;
      }
      case 5: {
        const auto c = points(2);
        const double arc[] = {in.Size(0, 200), in.Size(0, 200), in.Size(-7, 7), in.Size(-14, 14)};
        gc.ArcTo(c[0], c[1], arc[0], arc[1], arc[2], arc[3]);
        break;
      }
      case 6:
        gc.Close();
        break;
      case 7: {
        drawing::Matrix m;
        // The entries are drawn independently of each other, so the matrix may flatten or mirror
        // the path.
        for (double& v : m) v = in.Size(-3, 3);
        gc.SetMatrixTransform(m);
        break;
      }
      case 8:
        if (in.Bool()) {
          gc.Rotate(in.Size(-7, 7));
        } else {
          const double t[] = {in.Size(-300, 300), in.Size(-300, 300)};
          gc.Translate(t[0], t[1]);
        }
        break;
      case 9:
        gc.SetLineWidth(in.Size(0, 20));
        break;
      case 10: {
        // The list is read in its own statement because the offset in the call below takes bytes
        // from the same input.
        const std::vector<double> dash = in.Doubles(6);
        gc.SetLineDash(dash, in.Size(0, 20));
        break;
      }
      case 11:
        gc.SetStrokeColor(colour());
        gc.SetFillColor(colour());
        break;
      case 12:
        gc.Stroke();
        break;
      case 13:
        gc.Fill();
        break;
      case 14:
        gc.FillStroke();
        break;
      default: {
        // Text as glyph outlines, at any size and resolution.
        if (auto font = GetDefaultFont()) gc.SetFont(*font);
        gc.SetDPI(in.Size(1, 200));
        gc.SetFontSize(in.Size(1, 40));
        const std::string text = in.Text(12);
        if (in.Bool()) {
          (void)gc.GetStringBounds(text);
        } else {
          const auto p = points(2);
          (void)gc.CreateStringPath(text, p[0], p[1]);
          gc.Fill();
        }
        break;
      }
    }
  }
  // Paints whatever path the loop left behind, so an input without any paint operation still
  // reaches the stroking and filling.
  gc.FillStroke();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  // The first read picks the half to run. Saved inputs depend on it staying first.
  if (in.Bool()) {
    FuzzRasterizer(in);
  } else {
    FuzzContext(in);
  }
  return 0;
}
