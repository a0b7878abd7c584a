/*
 * Rethrows the exception in flight and prints its what() text, or a generic line, to stderr.
 */
#include "controls/hook/callback_error.h"

#include <cstdio>
#include <exception>

namespace controls::hook {

void reportCallbackError() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "message hook: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "message hook: unknown error\n");
  }
}

} // namespace controls::hook
