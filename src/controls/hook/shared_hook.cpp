#include "controls/hook/shared_hook.h"

#include "controls/hook/callback_error.h"

namespace controls::hook {

SharedHook::SharedHook(ProcedureHost& host, Callback callback)
    : host_(host), callback_(std::move(callback)) {}

SharedHook::~SharedHook() {
  try {
    UnsubclassAll();
  } catch (...) {
    reportCallbackError();
  }
}

int SharedHook::FindSubclassSlot(Hwnd hwnd, bool adding) const {
  for (int i = static_cast<int>(slots_.size()); i-- > 0;) {
    if (adding ? slots_[i].hwnd == 0 : slots_[i].hwnd == hwnd)
      return i;
  }
  return -1;
}

int SharedHook::SubclassWindow(Hwnd hwnd) {
  if (hwnd == 0)
    return -1;
  int slot = FindSubclassSlot(0, true);
  if (slot < 0) {
    slots_.emplace_back();
    slot = static_cast<int>(slots_.size()) - 1;
  }
  auto chain = HookChain::attach(host_, hwnd);
  if (!chain)
    return -1; // the slot stays free; the control goes without its hooked messages
  auto entry = std::make_shared<HookEntry>([cb = callback_](bool before, HookCall& call) {
    if (!cb)
      return;
    std::int32_t result = static_cast<std::int32_t>(call.lReturn);
    cb(before, call.bHandled, result, call.hwnd, call.uMsg, call.wParam, call.lParam);
    call.lReturn = result;
  });
  chain->add(entry);
  slots_[slot] = Slot{hwnd, std::move(entry), chain};
  return slot;
}

HookEntry* SharedHook::entryOf(Hwnd hwnd) const {
  if (hwnd == 0)
    return nullptr;
  const int slot = FindSubclassSlot(hwnd);
  return slot < 0 ? nullptr : slots_[slot].entry.get();
}

void SharedHook::AddWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when) {
  HookEntry* e = entryOf(hwnd);
  if (!e)
    return;
  if (includesBefore(when))
    e->before.add(msg);
  if (includesAfter(when))
    e->after.add(msg);
}

void SharedHook::RemoveWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when) {
  HookEntry* e = entryOf(hwnd);
  if (!e)
    return;
  if (includesBefore(when))
    e->before.remove(msg);
  if (includesAfter(when))
    e->after.remove(msg);
}

void SharedHook::UnsubclassWindow(Hwnd hwnd) {
  if (hwnd == 0)
    return;
  const int slot = FindSubclassSlot(hwnd);
  if (slot < 0)
    return;
  Slot old = std::move(slots_[slot]);
  slots_[slot] = Slot{};
  old.entry->before.clear();
  old.entry->after.clear();
  if (auto chain = old.chain.lock())
    chain->remove(old.entry);
  else
    old.entry->detached = true;
}

void SharedHook::UnsubclassAll() {
  for (int i = static_cast<int>(slots_.size()); i-- > 0;) {
    if (slots_[i].hwnd != 0)
      UnsubclassWindow(slots_[i].hwnd);
  }
}

Hwnd SharedHook::slotWindow(int slot) const {
  return slot >= 0 && slot < slotCount() ? slots_[slot].hwnd : 0;
}

const MessageTable* SharedHook::table(Hwnd hwnd, bool before) const {
  const HookEntry* e = entryOf(hwnd);
  if (!e)
    return nullptr;
  return before ? &e->before : &e->after;
}

} // namespace controls::hook
