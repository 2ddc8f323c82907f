// ValueProvider: the contract of a source of (x, y) points, and its handle. Series that plot
// points and the indicator series' inner series are read through it.
//
// A type is a value provider when, called on a T& with a const lvalue index, it offers
//   std::pair<double, double> GetValue(std::int64_t index);  std::int64_t Len();
// Readers visit indexes 0 <= index < Len() in ascending order.
//
// The handle is a shared reference built from a value (its own copy: build a large series once
// and reuse the handle), a std::shared_ptr<T> (the caller's object, shared) or std::ref(obj)
// (unowned, for a call that ends before obj does). Default-constructed it is absent and its
// operations throw std::logic_error.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

#include "chart/internal/handle.hpp"

namespace chart {

template <class T>
concept ValueProviderLike = requires(T& t, const std::int64_t& i) {
  { t.GetValue(i) } -> internal::Returns<std::pair<double, double>>;
  { t.Len() } -> internal::Returns<std::int64_t>;
};

namespace internal {

struct ValueProviderOps {
  TypeTag type;
  std::pair<double, double> (*GetValue)(void*, std::int64_t);
  std::int64_t (*Len)(void*);
};

template <class T>
inline constexpr ValueProviderOps kValueProviderOps{
    .type = kTypeTag<T>,
    .GetValue = [](void* p, std::int64_t i) -> std::pair<double, double> {
      return static_cast<T*>(p)->GetValue(i);
    },
    .Len = [](void* p) -> std::int64_t { return static_cast<T*>(p)->Len(); },
};

}  // namespace internal

class ValueProvider {
 public:
  // Absent.
  ValueProvider() = default;
  // From a value provider's value (copied), a std::shared_ptr to one (shared; null gives an
  // absent handle) or std::ref of one (not owned).
  template <class A>
  requires internal::Holdable<A> && ValueProviderLike<internal::Held<A>> ValueProvider(A&& a)
      : h_(internal::Share(std::forward<A>(a)), &internal::kValueProviderOps<internal::Held<A>>) {}

  explicit operator bool() const noexcept { return static_cast<bool>(h_); }
  // The held object when it is a T (built in any of the three ways), else nullptr.
  template <class T>
  T* target() const noexcept {
    return h_.template target<T>();
  }

  std::pair<double, double> GetValue(std::int64_t index) const {
    return h_.ops("ValueProvider", "GetValue").GetValue(h_.get(), index);
  }
  std::int64_t Len() const { return h_.ops("ValueProvider", "Len").Len(h_.get()); }

 private:
  friend class Series;
  ValueProvider(std::shared_ptr<void> ptr, const internal::ValueProviderOps* ops)
      : h_(std::move(ptr), ops) {}
  internal::HandleStorage<internal::ValueProviderOps> h_;
};

}  // namespace chart
