#pragma once
// Proc: the frame's size limits, answered by a window procedure put in front of the frame's own.
#include "platform/window/window.h"

#include <cstdint>

namespace app {

// Fills the module's min/max record (a maximum of 0 becomes the screen's width or height),
// keeps the window's current procedure and installs FrameWindowProc in its place.
void InstallMinMaxHook(win::HWND window, std::int32_t minWidth, std::int32_t minHeight,
                       std::int32_t maxWidth, std::int32_t maxHeight);

// WM_GETMINMAXINFO: copies the record over the one lParam points to and answers 0.
// WM_COMMAND: passed on, answered 0. Everything else: passed on, its result returned.
win::LRESULT FrameWindowProc(win::HWND window, win::UINT msg, win::WPARAM wParam,
                             win::LPARAM lParam);

} // namespace app
