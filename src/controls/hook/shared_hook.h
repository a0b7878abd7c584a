#pragma once
// The hook shared by the option button, check box, text box, scroll bar and list box: one slot
// per hooked window, numbered from 0; a slot freed by a detach is taken by the next attach, and
// the tables grow as messages are added.
#include "controls/hook/hook_chain.h"
#include "controls/hook/message_when.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace controls::hook {

class SharedHook {
public:
  // zSubclass_Proc: the message comes by reference; what the before pass leaves in it goes on
  // to the window's procedure and to the after pass.
  using Callback = std::function<void(bool bBefore, bool& bHandled, std::int32_t& lReturn,
                                      Hwnd& lng_hWnd, Msg& uMsg, WParam& wParam, LParam& lParam)>;

  SharedHook(ProcedureHost& host, Callback callback);
  ~SharedHook();
  SharedHook(const SharedHook&) = delete;
  SharedHook& operator=(const SharedHook&) = delete;

  // The slot that now holds the window; -1 when the window cannot be hooked.
  int SubclassWindow(Hwnd hwnd);
  void AddWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when = MessageWhen::After);
  void RemoveWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when = MessageWhen::After);
  void UnsubclassWindow(Hwnd hwnd);
  void UnsubclassAll();
  // Scans from the highest slot down: when adding, the first free slot; otherwise the first
  // slot of that window. -1 when there is none.
  int FindSubclassSlot(Hwnd hwnd, bool adding = false) const;

  int slotCount() const { return static_cast<int>(slots_.size()); }
  Hwnd slotWindow(int slot) const;
  const MessageTable* table(Hwnd hwnd, bool before) const;

private:
  struct Slot {
    Hwnd hwnd = 0;
    std::shared_ptr<HookEntry> entry;
    std::weak_ptr<HookChain> chain;
  };

  HookEntry* entryOf(Hwnd hwnd) const;

  ProcedureHost& host_;
  Callback callback_;
  std::vector<Slot> slots_;
};

} // namespace controls::hook
