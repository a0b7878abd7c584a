#pragma once
// Fresh heap blocks filled with a chosen byte while a piece of code runs, so that two runs with
// different bytes show whether any output comes from memory nobody wrote. It needs the
// sanitizers' allocation hook (the fuzz build and the sanitizer build); elsewhere the blocks keep
// whatever the heap held, and available() says so.
#include <cstddef>
#include <cstring>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace fuzzing {

class HeapFill {
public:
  static bool available() { return installed(); }

  // Runs body with every block allocated meanwhile filled with `byte`.
  template <typename Body> static void with(unsigned char byte, Body body) {
    installed();
    state().byte = byte;
    state().active = true;
    body();
    state().active = false;
  }

private:
  struct State {
    bool active = false;
    unsigned char byte = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
  static bool installed() {
    static const bool done = __sanitizer_install_malloc_and_free_hooks &&
                             __sanitizer_install_malloc_and_free_hooks(&onMalloc, nullptr) != 0;
    return done;
  }
  static void onMalloc(const volatile void* block, std::size_t size) {
    if (state().active && block)
      std::memset(const_cast<void*>(block), state().byte, size);
  }
};

} // namespace fuzzing
