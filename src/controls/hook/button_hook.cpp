/*
 * Keeps one block for each hooked window in a registry searched by string key. Each block holds
 * the key, the window, a shared user parameter and the hook entry placed in the window's message
 * hook chain. sc_Subclass builds and attaches a block, the watched-message calls edit its two
 * tables, and the unsubclass calls take it out of the registry before detaching its entry. Calls
 * that name a window without a block do nothing or return 0 or null.
 */
#include "controls/hook/button_hook.h"

#include "controls/hook/callback_error.h"

#include <algorithm>

namespace controls::hook {

ButtonHook::ButtonHook(Callback ownCallback) : own_(std::move(ownCallback)) {}

ButtonHook::~ButtonHook() {
  try {
    // An exception while detaching is reported instead of leaving the destructor.
    UnsubclassAll();
  } catch (...) {
    reportCallbackError();
  }
}

std::string ButtonHook::keyOf(win::HWND hwnd) {
  // Appended rather than prefixed: GCC 12 warns falsely on inserting at the front of a string.
  std::string key = "h";
  // A handle of 1234 gives the key "h1234".
  key += std::to_string(hwnd);
  return key;
}

ButtonHook::Block* ButtonHook::findBlock(win::HWND hwnd) {
  const std::string key = keyOf(hwnd);
  // This is a linear search, and keys are unique because sc_Subclass refuses a window it already
  // hooks.
  for (auto& b : registry_)
    if (b->key == key)
      return b.get();
  return nullptr;
}

const ButtonHook::Block* ButtonHook::findBlock(win::HWND hwnd) const {
  return const_cast<ButtonHook*>(this)->findBlock(hwnd);
}

bool ButtonHook::sc_Subclass(win::HWND hwnd, std::int32_t userParam, int ordinal, Callback owner) {
  if (hwnd == 0 || !win::IsWindow(hwnd))
    return false;
  // A given owner callback wins; otherwise the control's own callback is copied in.
  Callback callback = owner ? std::move(owner) : own_;
  if (ordinal != 1 || !callback)
    return false;
  // The flag is set before the duplicate check, so even a refused repeat counts as having a
  // registry.
  hasRegistry_ = true;
  if (findBlock(hwnd))
    return false;

  auto block = std::make_unique<Block>();
  block->key = keyOf(hwnd);
  block->hwnd = hwnd;
  block->userParam = std::make_shared<std::int32_t>(userParam);
  // The button's callback gets the message by value: what it changes stays with it. The
  // closure shares the user parameter, so a detach from inside the callback frees nothing in use.
  block->entry = std::make_shared<HookEntry>(
      [user = block->userParam, callback](
          bool before, bool& handled, std::int32_t& ret, win::HWND h, win::UINT& m, win::WPARAM& w,
          win::LPARAM& l) { callback(before, handled, ret, h, m, w, l, *user); },
      kTableRoom);
  // On failure the block is dropped unregistered, so nothing refers to it.
  if (!attachEntry(hwnd, block->entry))
    return false;
  registry_.push_back(std::move(block));
  return true;
}

void ButtonHook::AddWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when) {
  Block* b = findBlock(hwnd);
  if (!b)
    return;
  if (includesBefore(when))
    b->entry->before.add(msg);
  if (includesAfter(when))
    b->entry->after.add(msg);
}

void ButtonHook::RemoveWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when) {
  Block* b = findBlock(hwnd);
  if (!b)
    return;
  if (includesBefore(when))
    b->entry->before.remove(msg);
  if (includesAfter(when))
    b->entry->after.remove(msg);
}

void ButtonHook::UnsubclassWindow(win::HWND hwnd) {
  if (!hasRegistry_)
    return;
  auto it = std::find_if(registry_.begin(), registry_.end(),
                         [key = keyOf(hwnd)](const auto& b) { return b->key == key; });
  if (it == registry_.end())
    return;
  // The block leaves the registry before its entry is detached and is freed when this function
  // returns; the closure keeps its own share of the user parameter.
  std::unique_ptr<Block> block = std::move(*it);
  registry_.erase(it);
  detachEntry(*block->entry);
}

void ButtonHook::UnsubclassAll() {
  if (!hasRegistry_)
    return;
  // Blocks are removed newest first: each pass takes out the last block, so the loop ends once the
  // registry is empty.
  while (!registry_.empty())
    UnsubclassWindow(registry_.back()->hwnd);
  hasRegistry_ = false;
}

std::int32_t ButtonHook::CallPreviousProc(win::HWND hwnd, win::UINT uMsg, win::WPARAM wParam,
                                          win::LPARAM lParam) {
  if (!findBlock(hwnd))
    return 0;
  // Calls whatever procedure the window layer now reports for the window, with the result cut to
  // 32 bits.
  return static_cast<std::int32_t>(
      win::CallWindowProc(win::GetWindowProc(hwnd), hwnd, uMsg, wParam, lParam));
}

std::int32_t ButtonHook::GetUserParam(win::HWND hwnd) const {
  const Block* b = findBlock(hwnd);
  // An unhooked window and a stored 0 both give 0.
  return b ? *b->userParam : 0;
}

void ButtonHook::SetUserParam(win::HWND hwnd, std::int32_t value) {
  if (Block* b = findBlock(hwnd))
    *b->userParam = value;
}

std::vector<std::string> ButtonHook::registryKeys() const {
  std::vector<std::string> keys;
  for (const auto& b : registry_)
    keys.push_back(b->key);
  return keys;
}

const MessageTable* ButtonHook::table(win::HWND hwnd, bool before) const {
  const Block* b = findBlock(hwnd);
  if (!b)
    return nullptr;
  return before ? &b->entry->before : &b->entry->after;
}

} // namespace controls::hook
