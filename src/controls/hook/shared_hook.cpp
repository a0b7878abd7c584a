/*
 * Keeps a table of hooked windows, one slot per window, each holding the handle and a shared entry
 * whose before and after tables pick the messages that reach the callback. SubclassWindow fills
 * the highest free slot or appends one, then attaches the entry. Add/RemoveWatchedMessage edit
 * that window's tables, and UnsubclassWindow empties a slot before detaching it. A handle of 0
 * marks a free slot, so the lookups by window turn 0 away first.
 */
#include "controls/hook/shared_hook.h"

#include "controls/hook/callback_error.h"

namespace controls::hook {

SharedHook::SharedHook(Callback callback) : callback_(std::move(callback)) {}

SharedHook::~SharedHook() {
  try {
    UnsubclassAll();
  } catch (...) {
    reportCallbackError();
  }
}

int SharedHook::FindSubclassSlot(win::HWND hwnd, bool adding) const {
  for (int i = static_cast<int>(slots_.size()); i-- > 0;) {
    if (adding ? slots_[i].hwnd == 0 : slots_[i].hwnd == hwnd)
      return i;
  }
  return -1;
}

int SharedHook::SubclassWindow(win::HWND hwnd) {
  if (hwnd == 0 || !win::IsWindow(hwnd))
    return -1;
  int slot = FindSubclassSlot(0, true);
  if (slot < 0) {
    slots_.emplace_back();
    slot = static_cast<int>(slots_.size()) - 1;
  }
  // Each entry captures its own copy of the callback and skips the call when that copy is empty.
  auto entry = std::make_shared<HookEntry>(
      [cb = callback_](bool before, bool& handled, std::int32_t& ret, win::HWND h, win::UINT& m,
                       win::WPARAM& w, win::LPARAM& l) {
        if (cb)
          cb(before, handled, ret, h, m, w, l);
      });
  if (!attachEntry(hwnd, entry))
    return -1; // the slot stays free; the control goes without its hooked messages
  slots_[slot] = Slot{hwnd, std::move(entry)};
  return slot;
}

HookEntry* SharedHook::entryOf(win::HWND hwnd) const {
  if (hwnd == 0)
    return nullptr;
  const int slot = FindSubclassSlot(hwnd);
  return slot < 0 ? nullptr : slots_[slot].entry.get();
}

void SharedHook::AddWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when) {
  HookEntry* e = entryOf(hwnd);
  if (!e)
    return;
  if (includesBefore(when))
    e->before.add(msg);
  if (includesAfter(when))
    e->after.add(msg);
}

void SharedHook::RemoveWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when) {
  HookEntry* e = entryOf(hwnd);
  if (!e)
    return;
  if (includesBefore(when))
    e->before.remove(msg);
  if (includesAfter(when))
    e->after.remove(msg);
}

void SharedHook::UnsubclassWindow(win::HWND hwnd) {
  // 0 is what a free slot holds, so without this test the search would find a free slot and
  // dereference its empty entry below.
  if (hwnd == 0)
    return;
  const int slot = FindSubclassSlot(hwnd);
  if (slot < 0)
    return;
  // The slot is emptied before the detach, so the table no longer names the window while
  // detachEntry runs; old keeps the entry alive until the function returns.
  Slot old = std::move(slots_[slot]);
  slots_[slot] = Slot{};
  detachEntry(*old.entry);
}

void SharedHook::UnsubclassAll() {
  // Walking downward means UnsubclassWindow finds slot i itself, because any higher slot of the
  // same window is already cleared.
  for (int i = static_cast<int>(slots_.size()); i-- > 0;) {
    if (slots_[i].hwnd != 0)
      UnsubclassWindow(slots_[i].hwnd);
  }
}

win::HWND SharedHook::slotWindow(int slot) const {
  return slot >= 0 && slot < slotCount() ? slots_[slot].hwnd : 0;
}

const MessageTable* SharedHook::table(win::HWND hwnd, bool before) const {
  const HookEntry* e = entryOf(hwnd);
  if (!e)
    return nullptr;
  return before ? &e->before : &e->after;
}

} // namespace controls::hook
