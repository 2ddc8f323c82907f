// BoundedValueProvider: the contract of a source of points with two y values (a band), and its
// handle.
//
// A type is a bounded value provider when, called on a T& with a const lvalue index, it offers
//   std::tuple<double, double, double> GetBoundedValue(std::int64_t index);  std::int64_t Len();
// giving x, y1 and y2 for 0 <= index < Len(), read in ascending order.
//
// The handle is built and shared as a ValueProvider handle is (chart/value_provider.hpp).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "chart/internal/handle.hpp"

namespace chart {

template <class T>
concept BoundedValueProviderLike = requires(T& t, const std::int64_t& i) {
  { t.GetBoundedValue(i) } -> internal::Returns<std::tuple<double, double, double>>;
  { t.Len() } -> internal::Returns<std::int64_t>;
};

namespace internal {

struct BoundedValueProviderOps {
  TypeTag type;
  std::tuple<double, double, double> (*GetBoundedValue)(void*, std::int64_t);
  std::int64_t (*Len)(void*);
};

template <class T>
inline constexpr BoundedValueProviderOps kBoundedValueProviderOps{
    .type = kTypeTag<T>,
    .GetBoundedValue = [](void* p, std::int64_t i) -> std::tuple<double, double, double> {
      return static_cast<T*>(p)->GetBoundedValue(i);
    },
    .Len = [](void* p) -> std::int64_t { return static_cast<T*>(p)->Len(); },
};

}  // namespace internal

class BoundedValueProvider {
 public:
  // Absent.
  BoundedValueProvider() = default;
  // From a bounded value provider's value (copied), a std::shared_ptr to one (shared; null gives
  // an absent handle) or std::ref of one (not owned).
  template <class A>
  requires internal::Holdable<A> && BoundedValueProviderLike<internal::Held<A>>
  BoundedValueProvider(A&& a)
      : h_(internal::Share(std::forward<A>(a)),
           &internal::kBoundedValueProviderOps<internal::Held<A>>) {}

  explicit operator bool() const noexcept { return static_cast<bool>(h_); }
  // The held object when it is a T (built in any of the three ways), else nullptr.
  template <class T>
  T* target() const noexcept {
    return h_.template target<T>();
  }

  std::tuple<double, double, double> GetBoundedValue(std::int64_t index) const {
    return h_.ops("BoundedValueProvider", "GetBoundedValue").GetBoundedValue(h_.get(), index);
  }
  std::int64_t Len() const { return h_.ops("BoundedValueProvider", "Len").Len(h_.get()); }

 private:
  friend class Series;
  BoundedValueProvider(std::shared_ptr<void> ptr, const internal::BoundedValueProviderOps* ops)
      : h_(std::move(ptr), ops) {}
  internal::HandleStorage<internal::BoundedValueProviderOps> h_;
};

}  // namespace chart
