#include "controls/draw/window_drawing.h"

#include "platform/window/window.h"

namespace controls {

WindowDrawing::WindowDrawing(win::HWND hwnd) : hwnd_(hwnd) {
  if (!hwnd)
    return; // a DC of no window would be the screen's
  client_ = win::GetClientRect(hwnd);
  dc_.emplace(hwnd);
}

WindowDrawing::~WindowDrawing() {
  if (*this)
    win::InvalidateRect(hwnd_);
}

} // namespace controls
