#pragma once
// One control's hook on one window: its before and after tables and its callback, placed in the
// window's chain of message hooks. The chain runs the before passes newest first, then the
// window's procedure, then the after passes oldest first; a before pass that sets bHandled ends
// the message with its lReturn. A detached entry is never called again, even while the message
// that detached it is still being handled, and the chain drops it when that message ends.
#include "controls/hook/message_table.h"
#include "platform/window/window.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace controls::hook {

struct HookEntry {
  // bBefore, bHandled, lReturn, then the message by reference: what a before pass changes goes
  // on to the window's procedure and to the after pass.
  using Callback =
      std::function<void(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND hwnd,
                         win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam)>;

  explicit HookEntry(Callback cb, std::size_t tableCapacity = 0)
      : before(tableCapacity), after(tableCapacity), callback(std::move(cb)) {}

  MessageTable before;
  MessageTable after;
  Callback callback;
  bool detached = false;
  win::HookHandle handle;
};

// Puts the entry into the window's chain; false when the window does not exist.
bool attachEntry(win::HWND hwnd, const std::shared_ptr<HookEntry>& entry);
// Takes it out: never called again from now on.
void detachEntry(HookEntry& entry);

} // namespace controls::hook
