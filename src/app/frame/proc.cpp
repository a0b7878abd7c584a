#include "app/frame/proc.h"

#include "platform/window/min_max_info.h"

#include <cstring>

namespace app {
namespace {

// The module's one record and the frame's previous procedure (there is one frame).
struct MinMaxHook {
  win::MINMAXINFO record{};
  win::WNDPROC previous;
  win::WNDPROC installed;
};

MinMaxHook& hook() {
  static MinMaxHook h;
  return h;
}

} // namespace

void InstallMinMaxHook(win::HWND window, std::int32_t minWidth, std::int32_t minHeight,
                       std::int32_t maxWidth, std::int32_t maxHeight) {
  if (maxWidth == 0)
    maxWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
  if (maxHeight == 0)
    maxHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
  win::MINMAXINFO& r = hook().record;
  r = {};
  r.ptMaxSize = {maxWidth, maxHeight};
  r.ptMaxPosition = {0, 0};
  r.ptMinTrackSize = {minWidth, minHeight};
  r.ptMaxTrackSize = r.ptMaxSize;
  // Installing twice must not make the hook its own predecessor.
  if (hook().installed && win::GetWindowProc(window) == hook().installed)
    return;
  hook().installed = win::makeWindowProc(&FrameWindowProc);
  hook().previous = win::SetWindowProc(window, hook().installed);
}

win::LRESULT FrameWindowProc(win::HWND window, win::UINT msg, win::WPARAM wParam,
                             win::LPARAM lParam) {
  if (msg == win::WM_GETMINMAXINFO) {
    if (lParam)
      std::memcpy(reinterpret_cast<win::MINMAXINFO*>(lParam), &hook().record,
                  sizeof(win::MINMAXINFO));
    return 0;
  }
  const win::WNDPROC previous = hook().previous; // the call may reinstall the hook
  const win::LRESULT result = win::CallWindowProc(previous, window, msg, wParam, lParam);
  return msg == win::WM_COMMAND ? 0 : result;
}

} // namespace app
