// Charts rendered through the raster renderer into PNG streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.hpp"
#include "chart/continuous_range.hpp"
#include "chart/continuous_series.hpp"
#include "chart/legend.hpp"
#include "chart/math.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/time_series.hpp"
#include "tests/png_decode.hpp"

namespace chart {
namespace {

// Returns the PNG bytes as a string. The check is an EXPECT because an ASSERT can't be used in a
// function that returns a value, so after a failed render the caller still gets whatever reached
// the stream. The error message is read only when the check fails.
std::string RenderPNG(const Chart& c) {
  std::ostringstream out;
  auto done = c.Render(PNG, out);
  EXPECT_TRUE(done) << done.error().message();
  return out.str();
}

// Forwards every call to a raster renderer and keeps the text bodies it draws.
class TextSpy final : public Renderer {
 public:
  // Takes over the inner renderer but only borrows the list, which has to outlive the spy.
  explicit TextSpy(std::unique_ptr<Renderer> inner, std::vector<std::string>* texts)
      : inner_(std::move(inner)), texts_(texts) {}
  void ArcTo(std::int64_t cx, std::int64_t cy, double rx, double ry, double s, double d) override {
    inner_->ArcTo(cx, cy, rx, ry, s, d);
  }
  void Circle(double r, std::int64_t x, std::int64_t y) override { inner_->Circle(r, x, y); }
  void ClearTextRotation() override { inner_->ClearTextRotation(); }
  void Close() override { inner_->Close(); }
  void Fill() override { inner_->Fill(); }
  void FillStroke() override { inner_->FillStroke(); }
  double GetDPI() override { return inner_->GetDPI(); }
  void LineTo(std::int64_t x, std::int64_t y) override { inner_->LineTo(x, y); }
  // Measuring is passed on without being noted, so a label that is measured during layout and
  // drawn later counts once.
  Box MeasureText(std::string_view body) override { return inner_->MeasureText(body); }
  void MoveTo(std::int64_t x, std::int64_t y) override { inner_->MoveTo(x, y); }
  void QuadCurveTo(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y) override {
    inner_->QuadCurveTo(cx, cy, x, y);
  }
  std::expected<void, Error> Save(std::ostream& w) override { return inner_->Save(w); }
  void SetDPI(double dpi) override { inner_->SetDPI(dpi); }
  void SetFillColor(Color c) override { inner_->SetFillColor(c); }
  void SetFont(FontPtr f) override { inner_->SetFont(std::move(f)); }
  void SetFontColor(Color c) override { inner_->SetFontColor(c); }
  void SetFontSize(double size) override { inner_->SetFontSize(size); }
  void SetStrokeColor(Color c) override { inner_->SetStrokeColor(c); }
  void SetStrokeDashArray(std::span<const double> d) override { inner_->SetStrokeDashArray(d); }
  void SetStrokeWidth(double w) override { inner_->SetStrokeWidth(w); }
  void SetTextRotation(double radians) override { inner_->SetTextRotation(radians); }
  void Stroke() override { inner_->Stroke(); }
  // Notes the body before forwarding it. Repeated labels are kept, in drawing order.
  void Text(std::string_view body, std::int64_t x, std::int64_t y) override {
    texts_->emplace_back(body);
    inner_->Text(body, x, y);
  }

 private:
  std::unique_ptr<Renderer> inner_;
  std::vector<std::string>* texts_;
};

TEST(ChartPNG, ADayByDaySeriesWithATitleRendersIntoAnImage) {
  std::vector<Time> days;
  double now = 1.7e18;  // a fixed instant, 2023-11-14
  // Counting down gives ascending times: three days, two days and one day before now, with 86400e9
  // nanoseconds to a day.
  for (int back = 3; back >= 1; --back) days.push_back(Float64ToTime(now - back * 86400e9));
  Chart c{.Title = "Hello!",
          .TitleStyle = {.Show = true},
          .XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}, .Range = ContinuousRange{.Min = 0, .Max = 4}},
          .Series = {TimeSeries{.Name = "goog", .XValues = days, .YValues = {1, 2, 3}}}};
  std::string png = RenderPNG(c);
  ASSERT_FALSE(png.empty());
  fixtures::Decoded image = fixtures::Decode(png);
  // The chart sets no size, so these are the default width and height.
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 400);
}

TEST(ChartPNG, AChartWithALegendRendersIntoAnImage) {
  Chart c{.Series = {ContinuousSeries{
              .Name = "values", .XValues = {1, 2, 3, 4, 5}, .YValues = {1, 2, 3, 4, 5}}}};
  // Added in a second step because Legend needs a chart that already exists.
  c.Elements = {Legend(c)};
  std::string png = RenderPNG(c);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(fixtures::Decode(png).width, 1024);
}

TEST(ChartPNG, MeasuringTheAxesLeavesNoColouredOutlines) {
  // Everything here is grey: black series, grey axes and labels on white. An outline of a
  // measured axis box would bring red or blue pixels.
  Chart c{.XAxis = {.Style = {.Show = true}},
          .YAxis = {.Style = {.Show = true}},
          .Series = {ContinuousSeries{.Style = {.Show = true, .StrokeColor = {0, 0, 0, 255}},
                                      .XValues = {0, 10},
                                      .YValues = {0, 4}}}};
  fixtures::Decoded image = fixtures::Decode(RenderPNG(c));
  // Stops here on a wrong size. With an empty image the loops below would count nothing and the
  // test would pass.
  ASSERT_EQ(image.width, 1024);
  int coloured = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      platform::Rgba8 p = image.At(x, y);
      // Grey has equal channels, and blending grey with white keeps them equal. A difference of up
      // to 8 is tolerated; a pixel of (217, 0, 116) differs by 217 and counts.
      if (std::abs(p.R - p.G) > 8 || std::abs(p.G - p.B) > 8) ++coloured;
    }
  }
  EXPECT_EQ(coloured, 0);
}

TEST(ChartPNG, AllThreeAxesGetTicksOnALargeRasterImage) {
  std::vector<std::string> texts;
  // Stands in for PNG as the provider: it makes the raster renderer at the requested size, hands
  // any error on unchanged and otherwise wraps the renderer. It holds texts by reference, so the
  // list is declared first.
  RendererProvider spy = [&](std::int64_t w,
                             std::int64_t h) -> std::expected<std::unique_ptr<Renderer>, Error> {
    auto inner = PNG(w, h);
    if (!inner) return std::unexpected(inner.error());
    return std::make_unique<TextSpy>(std::move(*inner), &texts);
  };
  // The three ranges are shifted by 0.1 against each other, so an end label tells which axis it
  // came from: 9.80 is x, 9.90 is y and 9.70 is the secondary axis.
  Chart c{.Width = 1024,
          .Height = 1024,
          .XAxis = {.Style = {.Show = true}, .Range = ContinuousRange{.Min = 9.8, .Max = 19.8}},
          .YAxis = {.Style = {.Show = true}, .Range = ContinuousRange{.Min = 9.9, .Max = 19.9}},
          .YAxisSecondary = {.Style = {.Show = true},
                             .Range = ContinuousRange{.Min = 9.7, .Max = 19.7}},
          .Series = {ContinuousSeries{.XValues = {10, 19}, .YValues = {10, 19}},
                     ContinuousSeries{
                         .YAxis = YAxisTypeSecondary, .XValues = {10, 19}, .YValues = {10, 19}}}};
  std::ostringstream out;
  ASSERT_TRUE(c.Render(spy, out));
  EXPECT_FALSE(out.str().empty());
  for (const char* label : {"9.80", "19.80", "9.90", "19.90", "9.70", "19.70"}) {
    // The list holds strings, so this compares the characters and not the pointers.
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
  // More than the two ends of each axis.
  EXPECT_GT(texts.size(), 12u);
}

}  // namespace
}  // namespace chart
