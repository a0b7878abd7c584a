#include "controls/hook/hook_entry.h"

#include "controls/hook/callback_error.h"

namespace controls::hook {

namespace {

void invoke(HookEntry& e, bool before, bool& handled, win::LRESULT& result, win::HWND hwnd,
            win::UINT& msg, win::WPARAM& wParam, win::LPARAM& lParam) {
  if (!e.callback)
    return;
  // Errors of a control never cross into the event loop: the message goes on as if the
  // callback had returned.
  try {
    auto ret = static_cast<std::int32_t>(result);
    e.callback(before, handled, ret, hwnd, msg, wParam, lParam);
    result = ret;
  } catch (...) {
    reportCallbackError();
  }
}

} // namespace

bool attachEntry(win::HWND hwnd, const std::shared_ptr<HookEntry>& entry) {
  if (!entry || !win::IsWindow(hwnd))
    return false;
  win::MessageHook hook;
  // The chain holds a share of the entry, so a detach from inside its own callback frees
  // nothing that is still running.
  hook.before = [entry](bool& handled, win::LRESULT& result, win::HWND hwnd, win::UINT& msg,
                        win::WPARAM& wParam, win::LPARAM& lParam) {
    if (entry->detached || !entry->before.watches(msg))
      return;
    // Each hook starts its before pass with the message not handled and no result yet.
    bool mine = false;
    win::LRESULT ret = 0;
    invoke(*entry, true, mine, ret, hwnd, msg, wParam, lParam);
    if (mine) {
      handled = true;
      result = ret;
    }
  };
  hook.after = [entry](win::LRESULT& result, win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                       win::LPARAM lParam) {
    if (entry->detached || !entry->after.watches(msg))
      return;
    bool handled = false;
    invoke(*entry, false, handled, result, hwnd, msg, wParam, lParam);
  };
  entry->handle = win::addMessageHook(hwnd, std::move(hook));
  return static_cast<bool>(entry->handle);
}

void detachEntry(HookEntry& entry) {
  entry.detached = true;
  entry.before.clear();
  entry.after.clear();
  // Reset a moved-out handle: dropping the chain's share may end the entry itself.
  win::HookHandle handle = std::move(entry.handle);
  handle.reset();
}

} // namespace controls::hook
