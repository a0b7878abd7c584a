#include "controls/hook/button_hook.h"

#include "controls/hook/callback_error.h"

#include <algorithm>

namespace controls::hook {

ButtonHook::ButtonHook(ProcedureHost& host, Callback ownCallback)
    : host_(host), own_(std::move(ownCallback)) {}

ButtonHook::~ButtonHook() {
  try {
    UnsubclassAll();
  } catch (...) {
    reportCallbackError();
  }
}

std::string ButtonHook::keyOf(Hwnd hwnd) {
  return "h" + std::to_string(hwnd);
}

ButtonHook::Block* ButtonHook::findBlock(Hwnd hwnd) {
  const std::string key = keyOf(hwnd);
  for (auto& b : registry_)
    if (b->key == key)
      return b.get();
  return nullptr;
}

const ButtonHook::Block* ButtonHook::findBlock(Hwnd hwnd) const {
  return const_cast<ButtonHook*>(this)->findBlock(hwnd);
}

bool ButtonHook::sc_Subclass(Hwnd hwnd, std::int32_t userParam, int ordinal, Callback owner) {
  if (hwnd == 0 || !host_.isWindow(hwnd))
    return false;
  Callback callback = owner ? std::move(owner) : own_;
  if (ordinal != 1 || !callback)
    return false;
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
      [user = block->userParam, callback](bool before, HookCall& call) {
        std::int32_t result = static_cast<std::int32_t>(call.lReturn);
        callback(before, call.bHandled, result, call.hwnd, call.uMsg, call.wParam, call.lParam,
                 *user);
        call.lReturn = result;
      },
      kTableRoom);
  auto chain = HookChain::attach(host_, hwnd);
  if (!chain)
    return false;
  chain->add(block->entry);
  block->chain = chain;
  registry_.push_back(std::move(block));
  return true;
}

void ButtonHook::AddWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when) {
  Block* b = findBlock(hwnd);
  if (!b)
    return;
  if (includesBefore(when))
    b->entry->before.add(msg);
  if (includesAfter(when))
    b->entry->after.add(msg);
}

void ButtonHook::RemoveWatchedMessage(Hwnd hwnd, std::int32_t msg, MessageWhen when) {
  Block* b = findBlock(hwnd);
  if (!b)
    return;
  if (includesBefore(when))
    b->entry->before.remove(msg);
  if (includesAfter(when))
    b->entry->after.remove(msg);
}

void ButtonHook::UnsubclassWindow(Hwnd hwnd) {
  if (!hasRegistry_)
    return;
  auto it = std::find_if(registry_.begin(), registry_.end(),
                         [key = keyOf(hwnd)](const auto& b) { return b->key == key; });
  if (it == registry_.end())
    return;
  std::unique_ptr<Block> block = std::move(*it);
  registry_.erase(it);
  block->entry->before.clear();
  block->entry->after.clear();
  // Never called again once detached; the chain drops the entry when no message of the window
  // is being handled any more.
  if (auto chain = block->chain.lock())
    chain->remove(block->entry);
  else
    block->entry->detached = true;
}

void ButtonHook::UnsubclassAll() {
  if (!hasRegistry_)
    return;
  while (!registry_.empty())
    UnsubclassWindow(registry_.back()->hwnd);
  hasRegistry_ = false;
}

std::int32_t ButtonHook::CallPreviousProc(Hwnd hwnd, Msg uMsg, WParam wParam, LParam lParam) {
  Block* b = findBlock(hwnd);
  if (!b)
    return 0;
  auto chain = b->chain.lock();
  if (!chain)
    return 0;
  auto entry = b->entry; // the call may detach the window
  return static_cast<std::int32_t>(chain->callBelow(*entry, hwnd, uMsg, wParam, lParam));
}

std::int32_t ButtonHook::GetUserParam(Hwnd hwnd) const {
  const Block* b = findBlock(hwnd);
  return b ? *b->userParam : 0;
}

void ButtonHook::SetUserParam(Hwnd hwnd, std::int32_t value) {
  if (Block* b = findBlock(hwnd))
    *b->userParam = value;
}

std::vector<std::string> ButtonHook::registryKeys() const {
  std::vector<std::string> keys;
  for (const auto& b : registry_)
    keys.push_back(b->key);
  return keys;
}

const MessageTable* ButtonHook::table(Hwnd hwnd, bool before) const {
  const Block* b = findBlock(hwnd);
  if (!b)
    return nullptr;
  return before ? &b->entry->before : &b->entry->after;
}

} // namespace controls::hook
