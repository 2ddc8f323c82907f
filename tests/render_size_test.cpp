// The image size limits: the raster provider's 16384 pixels, and the general bound every chart
// kind applies before asking any provider.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "chart/bar_chart.hpp"
#include "chart/chart.hpp"
#include "chart/continuous_series.hpp"
#include "chart/error.hpp"
#include "chart/pie_chart.hpp"
#include "chart/raster_renderer.hpp"
#include "chart/vector_renderer.hpp"

namespace chart {
namespace {

// Renders one chart of each kind at width x height through rp.
std::expected<void, Error> RenderKind(int kind, std::int64_t width, std::int64_t height,
                                      const RendererProvider& rp, std::ostream& out) {
  // Kinds 0 and 1 have their own case and every other number gives a pie chart. A further kind
  // needs a case here and a higher bound in the loops of the tests below.
  switch (kind) {
    case 0:
      return Chart{.Width = width,
                   .Height = height,
                   .XAxis = {.Style = {.Show = true}},
                   .YAxis = {.Style = {.Show = true}},
                   .Series = {ContinuousSeries{.XValues = {1, 2, 3}, .YValues = {1, 3, 2}}}}
          .Render(rp, out);
    case 1:
      return BarChart{.Width = width,
                      .Height = height,
                      .XAxis = {.Show = true},
                      .YAxis = {.Style = {.Show = true}},
                      .Bars = {{.Label = "a", .Value = 1}, {.Label = "b", .Value = 2}}}
          .Render(rp, out);
    default:
      return PieChart{.Width = width,
                      .Height = height,
                      .Values = {{.Label = "a", .Value = 1}, {.Label = "b", .Value = 2}}}
          .Render(rp, out);
  }
}

TEST(RenderSize, VectorOutputIsNotHeldToTheRasterLimit) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    std::ostringstream svg;
    // 20000 lies above the raster limit and below the general bound, so the same chart must pass
    // with one provider and fail with the other. The height of 300 suits both, which leaves the
    // width as the only cause.
    auto done = RenderKind(kind, 20000, 300, SVG, svg);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_NE(svg.str().find("width=\"20000\""), std::string::npos);

    std::ostringstream png;
    auto refused = RenderKind(kind, 20000, 300, PNG, png);
    // Has to be an ASSERT: reading error() from a result that holds success is undefined.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), kInvalidImageSizeError);
    EXPECT_TRUE(png.str().empty());
  }
}

TEST(RenderSize, VectorOutputReachesTheGeneralBound) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    std::ostringstream svg;
    // The bound is inclusive, as both dimensions sit exactly on it. It equals 2 to the power 53;
    // one more has no exact double and would round back to the bound, so the refusal below needs
    // an integer comparison.
    auto done = RenderKind(kind, kMaxVectorImageSize, kMaxVectorImageSize, SVG, svg);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_NE(svg.str().find("width=\"9007199254740992\""), std::string::npos);

    // Each pair has one bad dimension and a harmless 1 for the other. The first pair spells out
    // its type because the list's element type is deduced from it.
    for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{kMaxVectorImageSize + 1, 1},
                        {1, kMaxVectorImageSize + 1},
                        {-1, 1}}) {
      int asked = 0;
      // Passes the request on to SVG, so a size check that came too late would show up as a count
      // above zero.
      RendererProvider counting = [&](std::int64_t pw, std::int64_t ph) {
        ++asked;
        return SVG(pw, ph);
      };
      std::ostringstream out;
      auto refused = RenderKind(kind, w, h, counting, out);
      ASSERT_FALSE(refused);
      EXPECT_EQ(refused.error().message(), kInvalidVectorImageSizeError);
      EXPECT_EQ(asked, 0);
      EXPECT_TRUE(out.str().empty());
    }
  }
}

TEST(RenderSize, MessagesAreTheNamedConstants) {
  // One stream serves all six failing renders, so the final check proves that none of them wrote
  // anything.
  std::ostringstream out;
  EXPECT_EQ(Chart{}.Render(SVG, out).error().message(), kNoSeriesError);
  EXPECT_EQ(BarChart{}.Render(SVG, out).error().message(), kNoBarsError);
  EXPECT_EQ(PieChart{}.Render(SVG, out).error().message(), kNoValuesError);
  // Equal x values give a range of no width, while the y values differ, so only x can be at fault.
  Chart flat{.Series = {ContinuousSeries{.XValues = {1, 1}, .YValues = {1, 2}}}};
  EXPECT_EQ(flat.Render(SVG, out).error().message(), kInvalidXRangeError);
  Chart noY{.Series = {ContinuousSeries{.XValues = {1, 2}}}};
  EXPECT_EQ(noY.Render(SVG, out).error().message(), kInvalidYRangeError);
  // This chart has usable data, which leaves the empty provider as the only reason to fail.
  Chart line{.Series = {ContinuousSeries{.XValues = {1, 2}, .YValues = {1, 2}}}};
  EXPECT_EQ(line.Render(RendererProvider{}, out).error().message(), kNoRendererError);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace chart
