// Large buffers kept per thread between uses, so that a render does not pay again for fresh
// memory: each page of a new large block costs a fault and zeroing, more than the work done in it.
//
// Every kept buffer follows one policy. A user takes a buffer before it needs the room and grows
// it as it goes; when done, it gives the buffer back. A buffer given back is kept when it holds at
// most kKeptBufferLimit bytes, and a thread keeps the Count largest of a kind; any other is freed
// at once. Release frees all the thread's kept buffers of a kind.
//
// Giving back is safe at any time, also from an owner destroyed after the thread's kept buffers
// are gone (one held in a static, or in a thread_local at thread exit): the buffer is then freed.
// Only taking makes the thread's kept buffers; giving back never does.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace chart::platform {

// The most bytes a kept buffer may hold.
inline constexpr std::size_t kKeptBufferLimit = std::size_t{16} << 20;

// The calling thread's instance of Kept (a default-constructible set of working state, such as a
// compressor's tables), made on first use. Buffers that grow with the input go through
// ThreadBuffers instead, which caps what it keeps.
template <class Kept>
class ThreadKept {
 public:
  // The thread's instance, made on first use; null once it is destroyed (the thread or the
  // process is ending).
  static Kept* Get() {
    if (state_ == State::Gone) return nullptr;
    thread_local Holder holder;
    return &holder.kept;
  }
  // The thread's instance when it exists and is not yet destroyed; never makes it, so it is safe
  // from any destructor.
  static Kept* IfLive() { return state_ == State::Live ? Get() : nullptr; }
  // Frees everything the thread's instance holds; a later use starts from a fresh one.
  static void Release() {
    if (Kept* kept = IfLive()) {
      // Swapped out, not assigned from an empty one: a string move-assigned from an empty one
      // keeps its storage.
      Kept gone;
      using std::swap;
      swap(gone, *kept);
    }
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

// The calling thread's kept buffers of one kind: Buffer (a std::vector, a std::string or a type
// with the same capacity() and value_type) used for Use, at most Count of them.
template <class Buffer, class Use, std::size_t Count = 1>
class ThreadBuffers {
 public:
  static_assert(Count >= 1);

  // The smallest kept buffer with room for at least size elements, with what it held when it was
  // given back; or, when none has, an empty one for the caller to grow. Makes the thread's kept
  // buffers of this kind, so that what is taken can be kept when it is given back.
  static Buffer Take(std::size_t size = 0) {
    Buffer taken;
    Pool* pool = Kept::Get();
    if (pool == nullptr) return taken;
    Buffer* best = nullptr;
    for (Buffer& kept : pool->buffers) {
      if (Bytes(kept) != 0 && kept.capacity() >= size &&
          (best == nullptr || kept.capacity() < best->capacity())) {
        best = &kept;
      }
    }
    if (best != nullptr) {
      using std::swap;
      swap(taken, *best);
    }
    return taken;
  }

  // Takes buffer's storage, leaving it empty. The storage is kept for a later Take on this thread
  // when it holds at most kKeptBufferLimit bytes and fewer than Count are kept, or in place of a
  // smaller kept one (which is freed); it is freed otherwise, and always when the thread's kept
  // buffers of this kind are not made yet or are gone.
  static void Give(Buffer& buffer) {
    Buffer given;
    using std::swap;
    swap(given, buffer);
    const std::size_t bytes = Bytes(given);
    if (bytes == 0 || bytes > kKeptBufferLimit) return;
    Pool* pool = Kept::IfLive();
    if (pool == nullptr) return;
    Buffer* smallest = &pool->buffers[0];
    for (Buffer& kept : pool->buffers) {
      if (Bytes(kept) < Bytes(*smallest)) smallest = &kept;
    }
    if (Bytes(*smallest) < bytes) swap(*smallest, given);
  }

  // Frees the thread's kept buffers of this kind; later ones are kept again.
  static void Release() { Kept::Release(); }

  // The bytes of storage buffer holds beyond what an empty one does.
  static std::size_t Bytes(const Buffer& buffer) {
    const std::size_t empty = Buffer().capacity();  // a string's room inside itself
    return buffer.capacity() > empty ? buffer.capacity() * sizeof(typename Buffer::value_type) : 0;
  }

 private:
  struct Pool {
    std::array<Buffer, Count> buffers;
  };
  using Kept = ThreadKept<Pool>;
};

}  // namespace chart::platform
