#pragma once
// The timers a control runs on its own window (WM_TIMER with the id in wParam). Controls use the
// window timers; a test can put a clock of its own in their place.
#include "platform/window/types.h"

#include <cstdint>

namespace controls {

class ControlTimers {
public:
  virtual ~ControlTimers() = default;
  // Starts (or restarts) timer `id` of the window with a period of `ms` milliseconds.
  virtual void start(win::HWND hwnd, std::uintptr_t id, unsigned ms) = 0;
  virtual void stop(win::HWND hwnd, std::uintptr_t id) = 0;
};

// SetTimer and KillTimer of the window layer.
ControlTimers& windowTimers();

} // namespace controls
