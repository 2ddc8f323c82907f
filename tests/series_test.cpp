// The handles Series, ValueProvider, BoundedValueProvider and Range: how they are built, what
// they share, and what a caller's own types need to take part.
#include "chart/series.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "chart/continuous_range.hpp"
#include "chart/continuous_series.hpp"
#include "chart/draw.hpp"
#include "chart/tick.hpp"
#include "tests/axis_fixtures.hpp"
#include "tests/recording_renderer.hpp"

namespace chart {
namespace {

using fixtures::RecordingRenderer;
using fixtures::TickedRange;

// A caller's own series: a plain struct with the contract's methods and no base class. Its
// methods are not const, and Render counts itself.
struct DotSeries {
  std::vector<std::pair<double, double>> points;
  int renders = 0;

  std::string GetName() { return "dots"; }
  chart::Style GetStyle() { return {}; }
  YAxisType GetYAxis() { return YAxisTypeSecondary; }
  std::int64_t Len() { return static_cast<std::int64_t>(points.size()); }
  // at() throws for an index past the end, and a negative index becomes a huge size_t, so it
  // throws too.
  std::pair<double, double> GetValue(std::int64_t i) { return points.at(static_cast<size_t>(i)); }
  void Render(Renderer& r, const Box& box, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) {
    ++renders;
    // std::ref makes the drawing code read this object instead of a copy of its points. It cannot
    // be std::cref, because Len and GetValue are not const.
    Draw::LineSeries(r, box, xrange, yrange, defaults, std::ref(*this));
  }
};

// A series that is only a band, with parameters taken by value.
struct BandSeries {
  std::string GetName() const { return "band"; }
  chart::Style GetStyle() const { return {}; }
  YAxisType GetYAxis() const { return YAxisTypePrimary; }
  // Taking the handles and the box by value still satisfies the contract, which asks that the call
  // works and not that the signature matches exactly.
  void Render(Renderer&, Box, Range, Range, chart::Style) const {}
  // Len belongs to both provider contracts. With GetBoundedValue and no GetValue beside it, the
  // type is a bounded provider only.
  std::int64_t Len() const { return 1; }
  std::tuple<double, double, double> GetBoundedValue(std::int64_t) const { return {1, 2, 3}; }
};

// A series that offers nothing but the Series operations.
struct PlainSeries final {
  std::string GetName() const { return "plain"; }
  chart::Style GetStyle() const { return {}; }
  YAxisType GetYAxis() const { return YAxisTypePrimary; }
  void Render(Renderer&, const Box&, const Range&, const Range&, const chart::Style&) const {}
};

TEST(Series, PlotsACallersOwnTypeThroughTheHandle) {
  DotSeries dots{.points = {{0, 0}, {4, 2}, {8, 4}}};
  Series s = std::ref(dots);
  EXPECT_EQ(s.GetName(), "dots");
  EXPECT_EQ(s.GetYAxis(), YAxisTypeSecondary);
  EXPECT_TRUE(s.GetStyle().IsZero());
  EXPECT_FALSE(s.HasValueFormatters());

  RecordingRenderer r;
  // Both ranges map one unit to ten pixels: 8 units on 80 and 4 units on 40. Pixel y grows
  // downwards, so the point (4, 2) lands at x = 40 and y = 40 - 20 = 20.
  Range x = ContinuousRange{0, 8, 80};
  Range y = ContinuousRange{0, 4, 40};
  s.Render(r, Box{0, 0, 80, 40}, x, y, Style{.StrokeWidth = 2});
  // The count rises in the caller's own object, which shows that the handle did not render a copy.
  EXPECT_EQ(dots.renders, 1);
  ASSERT_GE(r.calls.size(), 4u);
  // Only the last four calls are compared, since the style calls that come before the path are not
  // the subject here.
  EXPECT_EQ(
      std::vector<std::string>(r.calls.end() - 4, r.calls.end()),
      (std::vector<std::string>{"MoveTo(0,40)", "LineTo(40,20)", "LineTo(80,0)", "Stroke()"}));

  ValueProvider vp = s.AsValueProvider();
  ASSERT_TRUE(vp);
  EXPECT_EQ(vp.Len(), 3);
  EXPECT_EQ(vp.GetValue(1), (std::pair<double, double>{4, 2}));
  EXPECT_FALSE(s.AsBoundedValueProvider());
}

TEST(Series, AValueIsCopiedASharedPointerSharedAndARefReferenced) {
  DotSeries dots{.points = {{1, 1}}};

  // The copy is taken now, with one point, so the point pushed next reaches dots but not the
  // handle.
  Series copied = dots;
  dots.points.push_back({2, 2});
  ASSERT_NE(copied.target<DotSeries>(), nullptr);
  EXPECT_NE(copied.target<DotSeries>(), &dots);
  EXPECT_EQ(copied.AsValueProvider().Len(), 1);
  // Copies of the handle refer to the same object: what one changes, all see.
  Series again = copied;
  EXPECT_EQ(again.target<DotSeries>(), copied.target<DotSeries>());
  // Empties the object shared by copied and again. The original dots keeps its two points, which
  // the checks at the end of this test rely on.
  again.target<DotSeries>()->points.clear();
  EXPECT_EQ(copied.AsValueProvider().Len(), 0);

  auto owned = std::make_shared<DotSeries>(dots);
  // The handle takes a share of its own: one for owned and one for the handle make two.
  Series shared = owned;
  EXPECT_EQ(shared.target<DotSeries>(), owned.get());
  EXPECT_EQ(owned.use_count(), 2);
  ValueProvider vp = shared.AsValueProvider();
  EXPECT_EQ(owned.use_count(), 3);  // the value provider shares the ownership
  // Both handles have to be emptied before the count can fall back to one, since the value
  // provider keeps the object alive without the series.
  shared = Series();
  vp = ValueProvider();
  EXPECT_EQ(owned.use_count(), 1);

  // A reference carries no ownership, so dots must outlive this handle and the providers obtained
  // from it.
  Series referenced = std::ref(dots);
  EXPECT_EQ(referenced.target<DotSeries>(), &dots);
  EXPECT_EQ(referenced.AsValueProvider().target<DotSeries>(), &dots);
  EXPECT_EQ(referenced.AsValueProvider().Len(), 2);
}

TEST(Series, TargetKnowsTheHeldTypeAndItsConstness) {
  const ContinuousSeries constant{.XValues = {1}, .YValues = {2}};
  Series s = std::cref(constant);
  EXPECT_EQ(s.target<ContinuousSeries>(), nullptr);  // no writable access to a const object
  EXPECT_EQ(s.target<const ContinuousSeries>(), &constant);
  EXPECT_EQ(s.target<DotSeries>(), nullptr);
  // A handle reports the type of the object it holds, never its own handle type.
  EXPECT_EQ(s.target<Series>(), nullptr);
  EXPECT_EQ(s.AsValueProvider().GetValue(0), (std::pair<double, double>{1, 2}));
  EXPECT_TRUE(s.HasValueFormatters());
  // The pointer is used within the same expression because the temporary handle owns the series
  // and dies at its end.
  EXPECT_EQ(Series(ContinuousSeries{}).target<ContinuousSeries>()->Len(), 0);
}

TEST(Series, CapabilitiesAreFoundOrAbsent) {
  Series band = BandSeries{};
  // BandSeries has Len but no GetValue, and Len alone does not make a value provider.
  EXPECT_FALSE(band.AsValueProvider());
  BoundedValueProvider bvp = band.AsBoundedValueProvider();
  ASSERT_TRUE(bvp);
  EXPECT_EQ(bvp.GetBoundedValue(0), (std::tuple<double, double, double>{1, 2, 3}));
  // The provider points at the object inside the series handle, not at a second copy.
  EXPECT_EQ(bvp.target<BandSeries>(), band.target<BandSeries>());

  Series plain = PlainSeries{};
  EXPECT_FALSE(plain.AsValueProvider());
  EXPECT_FALSE(plain.AsBoundedValueProvider());
  EXPECT_FALSE(plain.HasValueFormatters());
  // Asking for an absent capability throws, so callers check HasValueFormatters first.
  EXPECT_THROW(plain.GetValueFormatters(), std::logic_error);

  Series continuous = ContinuousSeries{};
  auto [fx, fy] = continuous.GetValueFormatters();
  EXPECT_EQ(fx(1.0), "1.00");
}

TEST(Series, AbsentHandlesThrowLogicError) {
  Series s;
  ValueProvider vp;
  BoundedValueProvider bvp;
  Range range;
  EXPECT_FALSE(s);
  EXPECT_FALSE(vp);
  EXPECT_FALSE(bvp);
  EXPECT_FALSE(range);
  // On an absent handle the bool test, target and the As... conversions answer with null or
  // another absent handle. Operations throw, and HasValueFormatters and HasTicks count as
  // operations.
  EXPECT_EQ(s.target<DotSeries>(), nullptr);
  RecordingRenderer r;
  EXPECT_THROW(s.GetName(), std::logic_error);
  EXPECT_THROW(s.Render(r, Box{}, range, range, Style{}), std::logic_error);
  EXPECT_THROW(s.HasValueFormatters(), std::logic_error);
  EXPECT_FALSE(s.AsValueProvider());
  EXPECT_FALSE(s.AsBoundedValueProvider());
  EXPECT_THROW(vp.GetValue(0), std::logic_error);
  EXPECT_THROW(vp.Len(), std::logic_error);
  EXPECT_THROW(bvp.GetBoundedValue(0), std::logic_error);
  EXPECT_THROW(range.Translate(0), std::logic_error);
  EXPECT_THROW(range.SetMin(0), std::logic_error);
  EXPECT_THROW(range.HasTicks(), std::logic_error);
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand, and FAIL covers
  // the case where nothing is thrown. The message names both the handle type and the method.
  try {
    range.GetDomain();
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "chart::Range::GetDomain called on an absent handle");
  }
  // A null shared pointer gives an absent handle too.
  EXPECT_FALSE(Series(std::shared_ptr<DotSeries>()));
  EXPECT_FALSE(Range(std::shared_ptr<ContinuousRange>()));
}

TEST(Series, HandlesAreNeverWrappedAgain) {
  // A Range handle has all the operations of a range, and a ValueProvider those of a value
  // provider; copying must share, not wrap.
  Range range = ContinuousRange{0, 1, 10};
  // If the copy wrapped the handle, the held type would be Range and target<ContinuousRange>()
  // would return null.
  Range copy = range;
  EXPECT_EQ(copy.target<ContinuousRange>(), range.target<ContinuousRange>());
  ValueProvider vp = ContinuousSeries{.XValues = {1}};
  ValueProvider vpCopy = vp;
  EXPECT_EQ(vpCopy.target<ContinuousSeries>(), vp.target<ContinuousSeries>());
  static_assert(!std::is_constructible_v<Range, std::shared_ptr<Range>>);
  Range viaRef = std::ref(range);  // converts to Range&: a copy of the handle
  EXPECT_EQ(viaRef.target<ContinuousRange>(), range.target<ContinuousRange>());
  static_assert(!std::is_constructible_v<ValueProvider, std::shared_ptr<ValueProvider>>);
  // A series and a value provider do not convert into each other; the way from one to the other is
  // AsValueProvider, whose result may be absent.
  static_assert(!std::is_constructible_v<Series, ValueProvider>);
  static_assert(!std::is_constructible_v<ValueProvider, Series>);
  static_assert(!std::is_convertible_v<Series, ValueProvider>);
}

TEST(Series, ContractsAreConcepts) {
  static_assert(SeriesLike<DotSeries> && ValueProviderLike<DotSeries>);
  // Constness counts: the methods of ContinuousSeries can be called on a const object, those of
  // DotSeries cannot.
  static_assert(SeriesLike<const ContinuousSeries> && !SeriesLike<const DotSeries>);
  static_assert(BoundedValueProviderLike<BandSeries> && !ValueProviderLike<BandSeries>);
  static_assert(!SeriesLike<ContinuousRange> && RangeLike<ContinuousRange>);
  static_assert(RangeLike<TickedRange> && TicksProviderLike<TickedRange>);
  static_assert(!TicksProviderLike<ContinuousRange>);
  static_assert(ValueFormatterProviderLike<ContinuousSeries> &&
                !ValueFormatterProviderLike<DotSeries>);
  // Declared capabilities are seen whatever their shape, so a wrong shape is a compile error
  // (see tests/compile_errors) instead of a silently missing capability.
  struct WrongGetValue {
    // Found by its name, yet not callable with a single index, so it is declared without meeting
    // the contract.
    std::pair<double, double> GetValue(int, int);
    std::int64_t Len();
  };
  struct Overloaded {
    // Taking the address of an overloaded member is ambiguous, so a detection built on that alone
    // would miss this type.
    void Len(int);
    void Len(double);
  };
  static_assert(internal::DeclaresGetValue<WrongGetValue> && !ValueProviderLike<WrongGetValue>);
  // PlainSeries is final, so the negative case also covers a type that cannot be derived from.
  static_assert(internal::DeclaresLen<Overloaded> && !internal::DeclaresLen<PlainSeries>);
  // Len of DotSeries is not const and still counts as declared on the const type: detection asks
  // whether the name exists, not whether it can be called.
  static_assert(internal::DeclaresLen<const DotSeries> && internal::DeclaresGetTicks<TickedRange>);
}

TEST(Range, TicksOfARangeOfItsOwn) {
  // Held by shared pointer so that the test can change the range and read what it saw while the
  // handle uses the same object.
  auto ticked = std::make_shared<TickedRange>();
  ticked->inner = {5, 10, 100};
  Range range = ticked;
  ASSERT_TRUE(range.HasTicks());
  RecordingRenderer r;
  Style defaults{.FontSize = 12};
  std::vector<Tick> ticks = range.GetTicks(r, defaults, FloatValueFormatter);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].Label, "5.00");
  // Shows that the style passed to GetTicks arrived at the caller's range.
  EXPECT_EQ(ticked->seen.FontSize, 12);
  EXPECT_EQ(range.String(), "ticked");

  Range plain = ContinuousRange{};
  EXPECT_FALSE(plain.HasTicks());
  // A range without ticks of its own throws here instead of returning an empty list, so HasTicks
  // has to be asked first.
  EXPECT_THROW(plain.GetTicks(r, defaults, FloatValueFormatter), std::logic_error);
}

}  // namespace
}  // namespace chart
