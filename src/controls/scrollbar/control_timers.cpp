/*
 * Puts the window layer's SetTimer and KillTimer behind ControlTimers; windowTimers hands out one
 * function-local static instance that every caller shares.
 */
#include "controls/scrollbar/control_timers.h"

#include "platform/window/window.h"

namespace controls {
namespace {

class WindowTimers final : public ControlTimers {
public:
  void start(win::HWND hwnd, std::uintptr_t id, unsigned ms) override {
    win::SetTimer(hwnd, id, ms);
  }
  void stop(win::HWND hwnd, std::uintptr_t id) override { win::KillTimer(hwnd, id); }
};

} // namespace

ControlTimers& windowTimers() {
  static WindowTimers timers;
  return timers;
}

} // namespace controls
