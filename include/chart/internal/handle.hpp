// What the type-erasing handles (Series, ValueProvider, BoundedValueProvider, Range) share: the
// three ways to build one (a value, a std::shared_ptr, std::ref), the exclusion of handle types
// from the converting constructors, target<T>(), and the detection of contract operations that a
// type declares with the wrong shape. Not part of the public surface.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "chart/export.hpp"

namespace chart {

class Series;
class ValueProvider;
class BoundedValueProvider;
class Range;

namespace internal {

template <class T>
inline constexpr bool kIsHandle = std::is_same_v<std::remove_cv_t<T>, Series> ||
                                  std::is_same_v<std::remove_cv_t<T>, ValueProvider> ||
                                  std::is_same_v<std::remove_cv_t<T>, BoundedValueProvider> ||
                                  std::is_same_v<std::remove_cv_t<T>, Range>;

// The type a handle holds when built from an argument of type A: T for std::shared_ptr<T> and
// std::reference_wrapper<T>, else the decayed type (a value that is copied or moved in).
template <class A>
struct HeldOf {
  using type = std::decay_t<A>;
};
template <class T>
struct HeldOf<std::shared_ptr<T>> {
  using type = T;
};
template <class T>
struct HeldOf<std::reference_wrapper<T>> {
  using type = T;
};
template <class A>
using Held = typename HeldOf<std::remove_cvref_t<A>>::type;

template <class A>
inline constexpr bool kIsPointerLike = !std::is_same_v<std::decay_t<A>, Held<A>>;

// A handle can be built from A: the held type is an object type and no handle (a handle copies
// as a shared reference instead of being wrapped again), and a value can be copied or moved in.
template <class A>
concept Holdable = std::is_object_v<Held<A>> && !std::is_array_v<Held<A>> && !kIsHandle<Held<A>> &&
                   (kIsPointerLike<A> || std::is_constructible_v<std::decay_t<A>, A>);

// The shared pointer a handle keeps for each way of building it. std::ref gives a pointer without
// control block: the object is not owned and nothing is allocated.
template <class A>
std::shared_ptr<void> Share(A&& a) {
  using T = Held<A>;
  using Raw = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Raw, std::shared_ptr<T>>) {
    return std::const_pointer_cast<std::remove_const_t<T>>(std::forward<A>(a));
  } else if constexpr (std::is_same_v<Raw, std::reference_wrapper<T>>) {
    return std::shared_ptr<void>(std::shared_ptr<void>(),
                                 const_cast<std::remove_const_t<T>*>(&a.get()));
  } else {
    return std::make_shared<T>(std::forward<A>(a));
  }
}

// The identity of a held type; a handle built over a const object only gives out const pointers.
struct TypeTag {
  const std::type_info* type;
  bool is_const;
};
template <class T>
inline constexpr TypeTag kTypeTag{&typeid(T), std::is_const_v<T>};

template <class U>
bool Holds(const TypeTag& tag) noexcept {
  return *tag.type == typeid(U) && (std::is_const_v<U> || !tag.is_const);
}

// The result of a contract operation has exactly the type the contract gives (references to it
// allowed).
template <class Result, class R>
concept Returns = std::same_as<std::remove_cvref_t<Result>, R>;

[[noreturn]] CHART_EXPORT void ThrowAbsent(const char* handle, const char* operation);
[[noreturn]] CHART_EXPORT void ThrowMissing(const char* handle, const char* operation);

// The storage of every handle: a shared pointer and one static table of operations per held
// type; no table means an absent handle.
template <class Ops>
class HandleStorage {
 public:
  HandleStorage() = default;
  // A null pointer gives an absent handle.
  HandleStorage(std::shared_ptr<void> ptr, const Ops* ops)
      : ptr_(std::move(ptr)), ops_(ptr_ != nullptr ? ops : nullptr) {}

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  template <class U>
  U* target() const noexcept {
    if (ops_ == nullptr || !Holds<U>(ops_->type)) return nullptr;
    return static_cast<U*>(ptr_.get());
  }

  const Ops& ops(const char* handle, const char* operation) const {
    if (ops_ == nullptr) ThrowAbsent(handle, operation);
    return *ops_;
  }
  void* get() const noexcept { return ptr_.get(); }
  const std::shared_ptr<void>& shared() const noexcept { return ptr_; }
  const Ops* table() const noexcept { return ops_; }

 private:
  std::shared_ptr<void> ptr_;
  const Ops* ops_ = nullptr;
};

// The optional operations of a contract (capabilities) are looked for by name, so that one
// declared with another shape is a compile error rather than a silently missing capability.
// Declares<T>: T declares a member of that name, whatever its shape (overloads, templates and
// data members included). A class that cannot be derived from is probed by taking the member's
// address.
#define CHART_INTERNAL_MEMBER_PROBE(Name)                \
  struct Probe##Name {                                   \
    int Name;                                            \
  };                                                     \
  template <class T>                                     \
  struct Mix##Name : T, Probe##Name {};                  \
  template <class T>                                     \
  concept Declares##Name =                               \
      std::is_class_v<T> &&                              \
      ((std::is_final_v<T> && requires { &T::Name; }) || \
       (!std::is_final_v<T> && !requires { &Mix##Name<std::remove_cv_t<T>>::Name; }));

CHART_INTERNAL_MEMBER_PROBE(GetValue)
CHART_INTERNAL_MEMBER_PROBE(GetBoundedValue)
CHART_INTERNAL_MEMBER_PROBE(Len)
CHART_INTERNAL_MEMBER_PROBE(GetValueFormatters)
CHART_INTERNAL_MEMBER_PROBE(GetTicks)

#undef CHART_INTERNAL_MEMBER_PROBE

}  // namespace internal
}  // namespace chart
