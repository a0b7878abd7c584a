#pragma once
#include <atomic>

namespace win {

// A lock held for a few instructions at a time and almost never contended (the handle tables, the
// layer's small shared states): the uncontended way in and out is one atomic operation each; a
// thread that finds it held sleeps until it is let go (0 free, 1 held, 2 held with a thread
// waiting).
class ShortLock {
public:
  void lock() {
    int free = 0;
    if (!state_.compare_exchange_strong(free, 1, std::memory_order_acquire))
      wait(free);
  }
  void unlock() {
    if (state_.exchange(0, std::memory_order_release) == 2)
      state_.notify_one();
  }

private:
  void wait(int seen) {
    if (seen != 2)
      seen = state_.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
      state_.wait(2, std::memory_order_relaxed);
      seen = state_.exchange(2, std::memory_order_acquire);
    }
  }
  std::atomic<int> state_{0};
};

} // namespace win
