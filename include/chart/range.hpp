// Range: the contract that maps data values along one axis to pixel offsets, and the handle that
// axes and charts hold. ContinuousRange is the linear range; callers may supply their own.
//
// A type is a range when, called on a T& with const lvalue arguments, it offers:
//   double GetDelta();  std::int64_t GetDomain();  double GetMax();  double GetMin();
//   bool IsZero();  void SetDomain(std::int64_t);  void SetMax(double);  void SetMin(double);
//   std::string String();  std::int64_t Translate(double);
// and optionally, as its own ticks (a TicksProvider):
//   std::vector<chart::Tick> GetTicks(chart::Renderer&, const chart::Style&,
//                                     const chart::ValueFormatter&);
// A GetTicks of another shape is a compile error.
//
// A Range handle is a shared reference: copies refer to one range object, and a chart render
// sets that object's pixel extent and, while fitting, its bounds. Build it from
//   - a value (`chart::ContinuousRange{...}`): the handle owns its own copy;
//   - a std::shared_ptr<T>: the handle shares the caller's object, which the caller can read
//     back after a render;
//   - std::ref(obj): the handle refers to obj without owning it; obj must outlive every use.
// A default-constructed handle is absent (the chart then makes a range of its own for the call);
// its operations throw std::logic_error. A zero range is fitted once and then kept: leave the
// handle absent to refit on every render. Renders that share a range must not run at the same
// time.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/export.hpp"
#include "chart/internal/handle.hpp"
#include "chart/renderer.hpp"
#include "chart/style.hpp"
#include "chart/value_formatter.hpp"

namespace chart {

struct Tick;

template <class T>
concept RangeLike = requires(T& t, const double& v, const std::int64_t& d) {
  { t.GetDelta() } -> internal::Returns<double>;
  { t.GetDomain() } -> internal::Returns<std::int64_t>;
  { t.GetMax() } -> internal::Returns<double>;
  { t.GetMin() } -> internal::Returns<double>;
  { t.IsZero() } -> internal::Returns<bool>;
  { t.SetDomain(d) } -> std::same_as<void>;
  { t.SetMax(v) } -> std::same_as<void>;
  { t.SetMin(v) } -> std::same_as<void>;
  { t.String() } -> internal::Returns<std::string>;
  { t.Translate(v) } -> internal::Returns<std::int64_t>;
};

template <class T>
concept TicksProviderLike = requires(T& t, Renderer& r, const chart::Style& s,
                                     const ValueFormatter& vf) {
  { t.GetTicks(r, s, vf) } -> internal::Returns<std::vector<Tick>>;
};

namespace internal {

struct RangeOps {
  TypeTag type;
  double (*GetDelta)(void*);
  std::int64_t (*GetDomain)(void*);
  double (*GetMax)(void*);
  double (*GetMin)(void*);
  bool (*IsZero)(void*);
  void (*SetDomain)(void*, std::int64_t);
  void (*SetMax)(void*, double);
  void (*SetMin)(void*, double);
  std::string (*String)(void*);
  std::int64_t (*Translate)(void*, double);
  // Null when the range offers no ticks of its own.
  std::vector<Tick> (*GetTicks)(void*, Renderer&, const chart::Style&, const ValueFormatter&);
};

template <class T>
constexpr RangeOps MakeRangeOps() {
  static_assert(!DeclaresGetTicks<T> || TicksProviderLike<T>,
                "a range's GetTicks must be callable as std::vector<chart::Tick> "
                "GetTicks(chart::Renderer&, const chart::Style&, const chart::ValueFormatter&)");
  RangeOps ops{
      .type = kTypeTag<T>,
      .GetDelta = [](void* p) { return static_cast<T*>(p)->GetDelta(); },
      .GetDomain =
          [](void* p) { return static_cast<std::int64_t>(static_cast<T*>(p)->GetDomain()); },
      .GetMax = [](void* p) { return static_cast<T*>(p)->GetMax(); },
      .GetMin = [](void* p) { return static_cast<T*>(p)->GetMin(); },
      .IsZero = [](void* p) { return static_cast<bool>(static_cast<T*>(p)->IsZero()); },
      .SetDomain = [](void* p, std::int64_t d) { static_cast<T*>(p)->SetDomain(d); },
      .SetMax = [](void* p, double v) { static_cast<T*>(p)->SetMax(v); },
      .SetMin = [](void* p, double v) { static_cast<T*>(p)->SetMin(v); },
      .String = [](void* p) -> std::string { return static_cast<T*>(p)->String(); },
      .Translate = [](void* p, double v) -> std::int64_t {
        return static_cast<T*>(p)->Translate(v);
      },
      .GetTicks = nullptr,
  };
  if constexpr (TicksProviderLike<T>) {
    ops.GetTicks = [](void* p, Renderer& r, const chart::Style& s,
                      const ValueFormatter& vf) -> std::vector<Tick> {
      return static_cast<T*>(p)->GetTicks(r, s, vf);
    };
  }
  return ops;
}

template <class T>
inline constexpr RangeOps kRangeOps = MakeRangeOps<T>();

}  // namespace internal

class CHART_EXPORT Range {
 public:
  // Absent.
  Range() = default;
  // From a range value (copied into a new shared object), a std::shared_ptr to one (shared; a
  // null pointer gives an absent handle) or std::ref of one (not owned).
  template <class A>
  requires internal::Holdable<A> && RangeLike<internal::Held<A>> Range(A&& a)
      : h_(internal::Share(std::forward<A>(a)), &internal::kRangeOps<internal::Held<A>>) {}

  explicit operator bool() const noexcept { return static_cast<bool>(h_); }
  // The held object when it is a T (built in any of the three ways), else nullptr.
  template <class T>
  T* target() const noexcept {
    return h_.template target<T>();
  }

  double GetDelta() const { return ops("GetDelta").GetDelta(h_.get()); }
  std::int64_t GetDomain() const { return ops("GetDomain").GetDomain(h_.get()); }
  double GetMax() const { return ops("GetMax").GetMax(h_.get()); }
  double GetMin() const { return ops("GetMin").GetMin(h_.get()); }
  bool IsZero() const { return ops("IsZero").IsZero(h_.get()); }
  void SetDomain(std::int64_t domain) const { ops("SetDomain").SetDomain(h_.get(), domain); }
  void SetMax(double max) const { ops("SetMax").SetMax(h_.get(), max); }
  void SetMin(double min) const { ops("SetMin").SetMin(h_.get(), min); }
  std::string String() const { return ops("String").String(h_.get()); }
  std::int64_t Translate(double value) const { return ops("Translate").Translate(h_.get(), value); }

  // Whether the range offers ticks of its own (the TicksProvider capability).
  bool HasTicks() const { return ops("HasTicks").GetTicks != nullptr; }
  // The range's own ticks; throws std::logic_error when HasTicks() is false.
  std::vector<Tick> GetTicks(Renderer& r, const chart::Style& defaults,
                             const ValueFormatter& vf) const;

 private:
  const internal::RangeOps& ops(const char* operation) const { return h_.ops("Range", operation); }
  internal::HandleStorage<internal::RangeOps> h_;
};

}  // namespace chart
