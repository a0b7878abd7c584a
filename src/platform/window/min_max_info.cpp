/*
 * Builds the default record from the work area and screen metrics, then lets the window's
 * procedure chain adjust it, but only while the handle names a live window.
 */
#include "platform/window/min_max_info.h"

#include "platform/window/window.h"

namespace win {

MINMAXINFO GetMinMaxInfo(HWND hwnd) {
  const RECT work = workArea();
  MINMAXINFO info{};
  info.ptMaxSize = {work.width(), work.height()};
  info.ptMaxPosition = {work.left, work.top};
  info.ptMinTrackSize = {1, 1};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (IsWindow(hwnd))
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

} // namespace win
