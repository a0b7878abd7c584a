#pragma once
// Fresh heap blocks filled with a pattern while a piece of code runs, so that two runs with other
// patterns show whether any output comes from memory nobody wrote. The pattern counts up from its
// first byte, so that a byte read as an index or a colour differs from block to block and from
// run to run (a single byte might stand for the same black in both). It needs the
// sanitizers' allocation hook (the fuzz build and the sanitizer build); elsewhere the blocks keep
// whatever the heap held, and available() says so.
#include <algorithm>
#include <array>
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

  // Runs body with every block allocated meanwhile filled with first, first + 1, ...
  template <typename Body> static void with(unsigned char first, Body body) {
    installed();
    state().byte = first;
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
                             __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return done;
  }
  static void onFree(const volatile void*) {} // the hooks are installed in pairs only
  // Copies whole periods of the pattern: a byte loop under the sanitizers took most of the time
  // of a large picture's decode.
  static void onMalloc(const volatile void* block, std::size_t size) {
    if (!state().active || !block)
      return;
    static const auto pattern = [] {
      std::array<unsigned char, 2 * 256> bytes{};
      for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
      return bytes;
    }();
    auto* bytes = static_cast<unsigned char*>(const_cast<void*>(block));
    const unsigned char* period = pattern.data() + state().byte;
    for (std::size_t done = 0; done < size; done += 256)
      std::memcpy(bytes + done, period, std::min<std::size_t>(256, size - done));
  }
};

} // namespace fuzzing
