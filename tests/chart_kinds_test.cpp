// What the three chart kinds share in rendering: a record without data is refused before the
// provider is asked, the provider's errors pass through unchanged and a size outside the limits
// (a PNG's tighter ones included) is refused, with nothing written; the DPI reaches the renderer
// before anything is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

#include "chart/bar_chart.hpp"
#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/error.hpp"
#include "chart/pie_chart.hpp"
#include "chart/raster_renderer.hpp"
#include "tests/drawn_shapes.hpp"

namespace chart {
namespace {

// A chart of the kind with data enough to render.
template <typename Kind>
Kind Drawable();
template <>
Chart Drawable() {
  return Chart{.Series = {ContinuousSeries{.XValues = {1, 2}, .YValues = {1, 2}}}};
}
template <>
BarChart Drawable() {
  return BarChart{.Bars = {{.Value = 1}, {.Value = 2}}};
}
template <>
PieChart Drawable() {
  return PieChart{.Values = Values{{.Label = "v", .Value = 1}}};
}

// The message for a record of the kind without data.
template <typename Kind>
const char* kNoData = "";
template <>
const char* kNoData<Chart> = "Please provide at least one series";
template <>
const char* kNoData<BarChart> = "Please provide at least one bar.";
template <>
const char* kNoData<PieChart> = "Please provide at least one value.";

template <typename Kind>
class ChartKinds : public ::testing::Test {};
using Kinds = ::testing::Types<Chart, BarChart, PieChart>;
TYPED_TEST_SUITE(ChartKinds, Kinds);

TYPED_TEST(ChartKinds, RefuseARecordWithoutDataBeforeAskingForARenderer) {
  fixtures::RecordingProvider rp;
  std::ostringstream out;
  auto rendered = TypeParam{}.Render(rp.Provider(), out);
  ASSERT_FALSE(rendered.has_value());
  EXPECT_EQ(rendered.error().message(), kNoData<TypeParam>);
  EXPECT_EQ(rp.made, 0);
  EXPECT_TRUE(out.str().empty());
}

TYPED_TEST(ChartKinds, PassTheProvidersErrorsOn) {
  const TypeParam c = Drawable<TypeParam>();
  std::ostringstream out;
  RendererProvider failing = [](std::int64_t,
                                std::int64_t) -> std::expected<std::unique_ptr<Renderer>, Error> {
    return std::unexpected(Error("no canvas today"));
  };
  EXPECT_EQ(c.Render(failing, out).error(), Error("no canvas today"));
  RendererProvider null = [](std::int64_t,
                             std::int64_t) -> std::expected<std::unique_ptr<Renderer>, Error> {
    return nullptr;
  };
  EXPECT_EQ(c.Render(null, out).error(), Error("The renderer provider gave no renderer"));
  EXPECT_EQ(c.Render(RendererProvider{}, out).error(),
            Error("The renderer provider gave no renderer"));
  EXPECT_TRUE(out.str().empty());
}

TYPED_TEST(ChartKinds, HandTheRecordsDPIToTheRendererBeforeDrawing) {
  // 0 means 92; any other value, NaN included, is handed on as it is.
  for (auto [dpi, expected] : {std::pair<double, const char*>{0, "SetDPI(92)"},
                               {150, "SetDPI(150)"},
                               {-3, "SetDPI(-3)"},
                               {std::numeric_limits<double>::quiet_NaN(), "SetDPI(NaN)"}}) {
    TypeParam c = Drawable<TypeParam>();
    c.DPI = dpi;
    fixtures::RecordingProvider rp;
    std::ostringstream out;
    ASSERT_TRUE(c.Render(rp.Provider(), out)) << dpi;
    ASSERT_FALSE(rp.calls.empty());
    EXPECT_EQ(rp.calls.front(), expected) << dpi;
  }
}

TYPED_TEST(ChartKinds, RefuseSizesOutsideTheLimitsBeforeAskingForARenderer) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // Below 1 (0 means the default size) or beyond the general bound, whatever the renderer.
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{-1, 0},
                      {0, -400},
                      {kMaxVectorImageSize + 1, 0},
                      {0, kMaxVectorImageSize + 1},
                      {kMin, 10},
                      {kMax, kMax}}) {
    TypeParam c = Drawable<TypeParam>();
    c.Width = w;
    c.Height = h;
    fixtures::RecordingProvider rp;
    std::ostringstream out;
    auto done = c.Render(rp.Provider(), out);
    ASSERT_FALSE(done) << w << "x" << h;
    EXPECT_EQ(done.error().message(), kInvalidVectorImageSizeError) << w << "x" << h;
    EXPECT_EQ(rp.made, 0);
    EXPECT_TRUE(out.str().empty());
  }
  // PNG alone holds images to 16384 pixels a side.
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{16385, 0}, {0, 16385}}) {
    TypeParam c = Drawable<TypeParam>();
    c.Width = w;
    c.Height = h;
    std::ostringstream out;
    auto done = c.Render(PNG, out);
    ASSERT_FALSE(done) << w << "x" << h;
    EXPECT_EQ(done.error().message(), kInvalidImageSizeError) << w << "x" << h;
    EXPECT_TRUE(out.str().empty());
  }
}

}  // namespace
}  // namespace chart
