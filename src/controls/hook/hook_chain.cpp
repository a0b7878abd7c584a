#include "controls/hook/hook_chain.h"

#include "controls/hook/callback_error.h"

#include <algorithm>
#include <map>
#include <utility>

namespace controls::hook {

namespace {

constexpr Msg kNcDestroy = 0x82; // the last message a window gets

using ChainKey = std::pair<const ProcedureHost*, Hwnd>;

// Chains by window. Entries are dropped when their window is destroyed.
std::map<ChainKey, std::shared_ptr<HookChain>>& chains() {
  static std::map<ChainKey, std::shared_ptr<HookChain>> all;
  return all;
}

struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  int& depth;
};

} // namespace

std::shared_ptr<HookChain> HookChain::find(const ProcedureHost& host, Hwnd hwnd) {
  auto it = chains().find({&host, hwnd});
  return it == chains().end() ? nullptr : it->second;
}

std::shared_ptr<HookChain> HookChain::attach(ProcedureHost& host, Hwnd hwnd) {
  if (auto existing = find(host, hwnd))
    return existing;
  if (hwnd == 0 || !host.isWindow(hwnd))
    return nullptr;
  auto chain = std::make_shared<HookChain>(host, hwnd);
  std::weak_ptr<HookChain> weak = chain;
  // The procedure reaches the chain only while it lives; the chain stays in place for the
  // window's life, so it never has to be taken out from under a newer procedure.
  auto own = std::make_shared<WindowProc>();
  WindowProc front = [weak, own](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (auto c = weak.lock())
      return c->dispatch(h, m, w, l);
    return *own ? (*own)(h, m, w, l) : 0;
  };
  WindowProc previous = host.subclass(hwnd, std::move(front));
  if (!previous)
    return nullptr;
  *own = previous;
  chain->own_ = std::move(previous);
  chains()[{&host, hwnd}] = chain;
  return chain;
}

void HookChain::add(std::shared_ptr<HookEntry> entry) {
  if (entry && std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
    entries_.push_back(std::move(entry));
}

void HookChain::remove(const std::shared_ptr<HookEntry>& entry) {
  if (!entry)
    return;
  entry->detached = true;
  if (depth_ == 0)
    purge();
}

std::size_t HookChain::hookCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->detached; }));
}

LResult HookChain::dispatch(Hwnd hwnd, Msg msg, WParam wParam, LParam lParam) {
  HookCall call{hwnd, msg, wParam, lParam};
  return run(entries_.size(), call);
}

LResult HookChain::callBelow(const HookEntry& entry, Hwnd hwnd, Msg msg, WParam wParam,
                             LParam lParam) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].get() == &entry) {
      HookCall call{hwnd, msg, wParam, lParam};
      return run(i, call);
    }
  }
  return 0;
}

LResult HookChain::run(std::size_t top, HookCall& call) {
  auto self = shared_from_this(); // a callback may destroy the window and with it the chain
  if (call.uMsg == kNcDestroy)
    destroyPending_ = true;
  {
    DepthGuard guard(depth_);
    // Hooks added while this message runs see only later messages: `top` was fixed before.
    for (std::size_t i = top; i-- > 0;) {
      auto entry = entries_[i];
      if (!entry->detached && entry->before.watches(call.uMsg))
        invoke(*entry, true, call);
      if (call.bHandled)
        break;
    }
    if (!call.bHandled) {
      call.lReturn = own_ ? own_(call.hwnd, call.uMsg, call.wParam, call.lParam) : 0;
      for (std::size_t i = 0; i < top && i < entries_.size(); ++i) {
        auto entry = entries_[i];
        if (!entry->detached && entry->after.watches(call.uMsg))
          invoke(*entry, false, call);
      }
    }
  }
  if (depth_ == 0) {
    purge();
    if (destroyPending_)
      forget();
  }
  return call.lReturn;
}

void HookChain::invoke(HookEntry& entry, bool before, HookCall& call) {
  if (!entry.callback)
    return;
  // Errors of a control never cross into the event loop: the message goes on as if the
  // callback had returned.
  try {
    entry.callback(before, call);
  } catch (...) {
    reportCallbackError();
  }
}

void HookChain::purge() {
  std::erase_if(entries_, [](const auto& e) { return e->detached; });
}

void HookChain::forget() {
  if (destroyed_)
    return;
  destroyed_ = true;
  for (auto& e : entries_)
    e->detached = true;
  entries_.clear();
  chains().erase({host_, hwnd_});
}

} // namespace controls::hook
