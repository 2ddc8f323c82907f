// Series: the contract of anything a chart plots, and the handle that a chart's series list holds.
//
// A type is a series when, called on a T& with const lvalue arguments, it offers
//   std::string GetName();  chart::Style GetStyle();  chart::YAxisType GetYAxis();
//   void Render(chart::Renderer&, const chart::Box& canvasBox, const chart::Range& xrange,
//               const chart::Range& yrange, const chart::Style& defaults);
// A series may also be a ValueProvider (GetValue and Len), a BoundedValueProvider
// (GetBoundedValue and Len) and a ValueFormatterProvider:
//   std::pair<chart::ValueFormatter, chart::ValueFormatter> GetValueFormatters();  // x, y
// The chart finds these capabilities at run time through the handle. Declaring one of these
// operations with another shape is a compile error. No base class is needed: any type with these
// members will do.
//
// The handle is a shared reference: copies refer to one series object, so copying a chart record
// shares its series. Build it from
//   - a value (`chart::ContinuousSeries{...}`): the handle owns its own copy, and what a render
//     does to it (caches filled) lands on that copy; building from an lvalue copies the record
//     with its data, so build a large series once and reuse the handle;
//   - a std::shared_ptr<T>: the handle shares the caller's object (a caching series, an inner
//     series shared by several indicators);
//   - std::ref(obj): the handle refers to obj without owning it or allocating, for a call that
//     ends before obj does (a series handing itself to a Draw routine in its own Render).
// A default-constructed handle is absent; its operations throw std::logic_error. Renders that
// share a series must not run at the same time.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "chart/bounded_value_provider.hpp"
#include "chart/box.hpp"
#include "chart/internal/handle.hpp"
#include "chart/range.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/value_formatter.hpp"
#include "chart/value_provider.hpp"

namespace chart {

// The y axis a series is plotted against: the primary axis (drawn right of the canvas) or the
// secondary one (drawn left of it).
enum YAxisType : std::int64_t {
  YAxisTypePrimary = 0,
  YAxisTypeSecondary = 1,
};

template <class T>
concept SeriesLike = requires(T& t, Renderer& r, const Box& box, const Range& xrange,
                              const Range& yrange, const chart::Style& defaults) {
  { t.GetName() } -> internal::Returns<std::string>;
  { t.GetStyle() } -> internal::Returns<chart::Style>;
  { t.GetYAxis() } -> internal::Returns<YAxisType>;
  { t.Render(r, box, xrange, yrange, defaults) } -> std::same_as<void>;
};

template <class T>
concept ValueFormatterProviderLike = requires(T& t) {
  { t.GetValueFormatters() } -> internal::Returns<std::pair<ValueFormatter, ValueFormatter>>;
};

namespace internal {

struct SeriesOps {
  TypeTag type;
  std::string (*GetName)(void*);
  chart::Style (*GetStyle)(void*);
  YAxisType (*GetYAxis)(void*);
  void (*Render)(void*, Renderer&, const Box&, const Range&, const Range&, const chart::Style&);
  // Capabilities: null when the series lacks them.
  std::pair<ValueFormatter, ValueFormatter> (*GetValueFormatters)(void*);
  const ValueProviderOps* valueProvider;
  const BoundedValueProviderOps* boundedValueProvider;
};

template <class T>
constexpr SeriesOps MakeSeriesOps() {
  static_assert(!DeclaresGetValue<T> || ValueProviderLike<T>,
                "a series' GetValue must be callable as std::pair<double, double> "
                "GetValue(std::int64_t), together with std::int64_t Len()");
  static_assert(!DeclaresGetBoundedValue<T> || BoundedValueProviderLike<T>,
                "a series' GetBoundedValue must be callable as std::tuple<double, double, "
                "double> GetBoundedValue(std::int64_t), together with std::int64_t Len()");
  static_assert(
      !DeclaresLen<T> ||
          requires(T & t) {
            { t.Len() } -> Returns<std::int64_t>;
          },
      "a series' Len must be callable as std::int64_t Len()");
  static_assert(!DeclaresGetValueFormatters<T> || ValueFormatterProviderLike<T>,
                "a series' GetValueFormatters must be callable as std::pair<chart::ValueFormatter, "
                "chart::ValueFormatter> GetValueFormatters()");
  SeriesOps ops{
      .type = kTypeTag<T>,
      .GetName = [](void* p) -> std::string { return static_cast<T*>(p)->GetName(); },
      .GetStyle = [](void* p) -> chart::Style { return static_cast<T*>(p)->GetStyle(); },
      .GetYAxis = [](void* p) -> YAxisType { return static_cast<T*>(p)->GetYAxis(); },
      .Render =
          [](void* p, Renderer& r, const Box& box, const Range& xrange, const Range& yrange,
             const chart::Style& defaults) {
            static_cast<T*>(p)->Render(r, box, xrange, yrange, defaults);
          },
      .GetValueFormatters = nullptr,
      .valueProvider = nullptr,
      .boundedValueProvider = nullptr,
  };
  if constexpr (ValueFormatterProviderLike<T>) {
    ops.GetValueFormatters = [](void* p) -> std::pair<ValueFormatter, ValueFormatter> {
      return static_cast<T*>(p)->GetValueFormatters();
    };
  }
  if constexpr (ValueProviderLike<T>) ops.valueProvider = &kValueProviderOps<T>;
  if constexpr (BoundedValueProviderLike<T>) {
    ops.boundedValueProvider = &kBoundedValueProviderOps<T>;
  }
  return ops;
}

template <class T>
inline constexpr SeriesOps kSeriesOps = MakeSeriesOps<T>();

}  // namespace internal

class Series {
 public:
  // Absent.
  Series() = default;
  // From a series value (copied into a new shared object), a std::shared_ptr to one (shared; a
  // null pointer gives an absent handle) or std::ref of one (not owned).
  template <class A>
  requires internal::Holdable<A> && SeriesLike<internal::Held<A>> Series(A&& a)
      : h_(internal::Share(std::forward<A>(a)), &internal::kSeriesOps<internal::Held<A>>) {}

  explicit operator bool() const noexcept { return static_cast<bool>(h_); }
  // The held object when it is a T (built in any of the three ways), else nullptr.
  template <class T>
  T* target() const noexcept {
    return h_.template target<T>();
  }

  std::string GetName() const { return ops("GetName").GetName(h_.get()); }
  chart::Style GetStyle() const { return ops("GetStyle").GetStyle(h_.get()); }
  YAxisType GetYAxis() const { return ops("GetYAxis").GetYAxis(h_.get()); }
  void Render(Renderer& r, const Box& canvasBox, const Range& xrange, const Range& yrange,
              const chart::Style& defaults) const {
    ops("Render").Render(h_.get(), r, canvasBox, xrange, yrange, defaults);
  }

  // Whether the series offers value formatters (the ValueFormatterProvider capability).
  bool HasValueFormatters() const {
    return ops("HasValueFormatters").GetValueFormatters != nullptr;
  }
  // The x and y formatters; throws std::logic_error when HasValueFormatters() is false.
  std::pair<ValueFormatter, ValueFormatter> GetValueFormatters() const {
    const internal::SeriesOps& o = ops("GetValueFormatters");
    if (o.GetValueFormatters == nullptr) internal::ThrowMissing("Series", "GetValueFormatters");
    return o.GetValueFormatters(h_.get());
  }

  // Handles to the same object as a value provider or a bounded value provider, sharing its
  // ownership; absent when the series lacks that capability (or this handle is absent).
  ValueProvider AsValueProvider() const {
    if (!h_) return {};
    return ValueProvider(h_.shared(), h_.table()->valueProvider);
  }
  BoundedValueProvider AsBoundedValueProvider() const {
    if (!h_) return {};
    return BoundedValueProvider(h_.shared(), h_.table()->boundedValueProvider);
  }

 private:
  const internal::SeriesOps& ops(const char* operation) const {
    return h_.ops("Series", operation);
  }
  internal::HandleStorage<internal::SeriesOps> h_;
};

}  // namespace chart
