/*
 * Routes the messages common to every runtime window: child notifications go to the control that
 * sent them, timer ticks to callbacks registered by window and id, and everything else to default
 * handling.
 */
#include "platform/forms/routing.h"

#include <map>

namespace forms::detail {
namespace {

std::map<std::pair<win::HWND, std::uintptr_t>, std::function<void()>>& timers() {
  static std::map<std::pair<win::HWND, std::uintptr_t>, std::function<void()>> map;
  return map;
}

} // namespace

std::uintptr_t addTimerTarget(win::HWND hwnd, std::function<void()> onTimer) {
  // Ids start at 0x5001 and only grow, one sequence shared by all windows.
  static std::uintptr_t lastId = 0x5000;
  const std::uintptr_t id = ++lastId;
  timers()[{hwnd, id}] = std::move(onTimer);
  return id;
}

void removeTimerTarget(win::HWND hwnd, std::uintptr_t id) {
  timers().erase({hwnd, id});
}

win::LRESULT routeCommonMessages(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  if (msg == win::WM_COMMAND && lp) {
    // For WM_COMMAND from a child, lParam carries the child's handle and the high word of wParam
    // its notification code.
    if (Control* c = controlFromWindow(win::HWND(lp))) {
      c->onCommand(int(win::HIWORD(wp)));
      return 0;
    }
  }
  if (msg == win::WM_TIMER) {
    auto it = timers().find({h, wp});
    // A tick with no registered callback falls through to the default handling.
    if (it != timers().end()) {
      const auto callback = it->second; // the handler may stop the timer
      callback();
      return 0;
    }
  }
  return win::DefWindowProc(h, msg, wp, lp);
}

} // namespace forms::detail
