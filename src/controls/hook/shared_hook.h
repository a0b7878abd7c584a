#pragma once
// The hook shared by the option button, check box, text box, scroll bar and list box: one slot
// per hooked window, numbered from 0; a slot freed by a detach is taken by the next attach, and
// the tables grow as messages are added.
#include "controls/hook/hook_entry.h"
#include "controls/hook/message_when.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace controls::hook {

class SharedHook {
public:
  // zSubclass_Proc: the message comes by reference; what the before pass leaves in it goes on
  // to the window's procedure and to the after pass.
  using Callback =
      std::function<void(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND& lng_hWnd,
                         win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam)>;

  explicit SharedHook(Callback callback);
  ~SharedHook();
  SharedHook(const SharedHook&) = delete;
  SharedHook& operator=(const SharedHook&) = delete;

  // The slot that now holds the window; -1 when the window cannot be hooked.
  int SubclassWindow(win::HWND hwnd);
  void AddWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when = MessageWhen::After);
  void RemoveWatchedMessage(win::HWND hwnd, std::int32_t msg,
                            MessageWhen when = MessageWhen::After);
  void UnsubclassWindow(win::HWND hwnd);
  void UnsubclassAll();
  // Scans from the highest slot down: when adding, the first free slot; otherwise the first
  // slot of that window. -1 when there is none.
  int FindSubclassSlot(win::HWND hwnd, bool adding = false) const;

  int slotCount() const { return static_cast<int>(slots_.size()); }
  win::HWND slotWindow(int slot) const;
  const MessageTable* table(win::HWND hwnd, bool before) const;

private:
  struct Slot {
    win::HWND hwnd = 0;
    std::shared_ptr<HookEntry> entry;
  };

  HookEntry* entryOf(win::HWND hwnd) const;

  Callback callback_;
  std::vector<Slot> slots_;
};

// A hook that hands every watched message to `control.zSubclass_Proc`, attached to `hwnd`;
// null when the window cannot be hooked.
template <class Control>
std::unique_ptr<SharedHook> hookWindowOf(Control& control, win::HWND hwnd) {
  auto hook = std::make_unique<SharedHook>(
      [&control](bool before, bool& handled, std::int32_t& ret, win::HWND& h, win::UINT& m,
                 win::WPARAM& w,
                 win::LPARAM& l) { control.zSubclass_Proc(before, handled, ret, h, m, w, l); });
  if (hook->SubclassWindow(hwnd) < 0)
    return nullptr;
  return hook;
}

} // namespace controls::hook
