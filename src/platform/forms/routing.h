#pragma once
// Inside the runtime: message routing shared by every window it makes.
#include "platform/forms/control.h"

namespace forms::detail {

win::LRESULT routeCommonMessages(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
// Timers of the timer control: (window, id) -> the callback that runs on WM_TIMER.
std::uintptr_t addTimerTarget(win::HWND hwnd, std::function<void()> onTimer);
void removeTimerTarget(win::HWND hwnd, std::uintptr_t id);

} // namespace forms::detail
