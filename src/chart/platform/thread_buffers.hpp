// Large buffers kept per thread between uses, so that a render does not pay again for fresh
// memory: each page of a new large block costs a fault and zeroing, more than the work done in it.
// Handing a buffer back is safe at any time, also from an owner destroyed after the thread's kept
// buffers are gone (one held in a static, or in a thread_local at thread exit): it is then freed.
#pragma once

namespace chart::platform {

// The calling thread's instance of Kept (a default-constructible set of buffers).
template <class Kept>
class ThreadBuffers {
 public:
  // The thread's buffers, made on first use; null once they are destroyed (the thread or the
  // process is ending).
  static Kept* Get() {
    if (state_ == State::Gone) return nullptr;
    thread_local Holder holder;
    return &holder.kept;
  }
  // The thread's buffers when they exist and are not yet destroyed; never makes them, so it is
  // safe from any destructor.
  static Kept* IfLive() { return state_ == State::Live ? Get() : nullptr; }
  // Frees the thread's buffers; later uses keep buffers again.
  static void Release() {
    if (Kept* kept = IfLive()) *kept = Kept{};
  }

 private:
  enum class State : unsigned char { Unused, Live, Gone };
  struct Holder {
    Holder() { state_ = State::Live; }
    ~Holder() { state_ = State::Gone; }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    Kept kept;
  };
  // Trivially destructible, so it stays readable after the thread's other thread_local objects
  // (and, on the main thread, during the destruction of statics).
  static inline thread_local State state_ = State::Unused;
};

}  // namespace chart::platform
