/*
 * Checks that a concatenated series reads its members as one run of points, with lookups by global
 * index crossing member boundaries. The first test covers order, members without values and
 * out-of-range indexes; the second covers sharing a member through a pointer.
 */
#include "chart/concat_series.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chart/continuous_series.hpp"

namespace chart {
namespace {

// Yields x from firstX to firstX + 9, so starts ten apart join without a gap; y runs 1 to 10, or
// 10 to 1 when falling.
ContinuousSeries Ten(double firstX, bool rising) {
  ContinuousSeries s;
  for (int i = 0; i < 10; ++i) {
    s.XValues.push_back(firstX + i);
    s.YValues.push_back(rising ? 1 + i : 10 - i);
  }
  return s;
}

// A series that draws something but has no values, as an annotation series.
struct Marker {
  std::string GetName() const { return "marker"; }
  chart::Style GetStyle() const { return {}; }
  YAxisType GetYAxis() const { return YAxisTypePrimary; }
  void Render(Renderer&, const Box&, const Range&, const Range&, const chart::Style&) const {}
};

TEST(ConcatSeries, ReadsItsMembersOneAfterAnother) {
  ConcatSeries cs{Ten(1, true), Marker{}, Ten(11, false), Series(), Ten(21, true)};
  EXPECT_EQ(cs.Len(), 30);
  EXPECT_EQ(cs.GetValue(0), (std::pair<double, double>{1, 1}));
  EXPECT_EQ(cs.GetValue(10), (std::pair<double, double>{11, 10}));
  // Index 19 is local index 9 of the falling member, since Marker adds no length: x = 11 + 9, y =
  // 10 - 9.
  EXPECT_EQ(cs.GetValue(19), (std::pair<double, double>{20, 1}));
  EXPECT_EQ(cs.GetValue(29), (std::pair<double, double>{30, 10}));
  EXPECT_EQ(cs.GetValue(30), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(cs.GetValue(INT64_MAX), (std::pair<double, double>{0, 0}));
  // A negative index goes to the first member, which reads it as missing.
  EXPECT_TRUE(std::isnan(cs.GetValue(-1).first));
  EXPECT_EQ(ConcatSeries{}.Len(), 0);
  EXPECT_EQ(ConcatSeries{}.GetValue(0), (std::pair<double, double>{0, 0}));
}

TEST(ConcatSeries, SharesMembersAndIsAValueProvider) {
  auto first = std::make_shared<ContinuousSeries>(Ten(1, true));
  ValueProvider vp = ConcatSeries{first};
  // Appending after construction shows that length and values are read from the shared series, not
  // from a snapshot.
  first->XValues.push_back(11);
  first->YValues.push_back(11);
  EXPECT_EQ(vp.Len(), 11);
  EXPECT_EQ(vp.GetValue(10), (std::pair<double, double>{11, 11}));
}

}  // namespace
}  // namespace chart
