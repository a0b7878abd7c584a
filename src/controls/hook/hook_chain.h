#pragma once
// The one chain of hooks in front of a window's procedure. For each message: the before passes
// run from the newest hook to the oldest; a hook that sets bHandled ends the message with its
// lReturn (nothing older runs, and no after pass); otherwise the window's own procedure runs and
// the after passes follow from the oldest hook to the newest. A hook removed while a message is
// being handled is never called again and leaves the chain when the outermost dispatch ends, so
// hooks of one window may end in any order, also from inside their own callbacks.
#include "controls/hook/hook_types.h"
#include "controls/hook/message_table.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace controls::hook {

// One message as the hooks of a window see it.
struct HookCall {
  Hwnd hwnd = 0;
  Msg uMsg = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  bool bHandled = false;
  LResult lReturn = 0;
};

// One hook: its two tables and its callback. Owned by whoever attached it; the chain holds a
// share of it while it is attached.
struct HookEntry {
  using Callback = std::function<void(bool bBefore, HookCall& call)>;

  explicit HookEntry(Callback cb, std::size_t tableCapacity = 0)
      : before(tableCapacity), after(tableCapacity), callback(std::move(cb)) {}

  MessageTable before;
  MessageTable after;
  Callback callback;
  bool detached = false;
};

class HookChain : public std::enable_shared_from_this<HookChain> {
public:
  // The window's chain, put in front of its procedure when it has none yet; null when the
  // window does not exist or cannot be subclassed.
  static std::shared_ptr<HookChain> attach(ProcedureHost& host, Hwnd hwnd);
  // The window's chain when it has one.
  static std::shared_ptr<HookChain> find(const ProcedureHost& host, Hwnd hwnd);

  HookChain(const ProcedureHost& host, Hwnd hwnd) : host_(&host), hwnd_(hwnd) {}

  void add(std::shared_ptr<HookEntry> entry);
  // Detaches the entry: it is never called again; it leaves the list at once, or when the
  // outermost dispatch of this window ends.
  void remove(const std::shared_ptr<HookEntry>& entry);

  LResult dispatch(Hwnd hwnd, Msg msg, WParam wParam, LParam lParam);
  // Runs the message through what lies below `entry` only: the older hooks and the window's
  // own procedure. 0 when the entry is not in the chain.
  LResult callBelow(const HookEntry& entry, Hwnd hwnd, Msg msg, WParam wParam, LParam lParam);

  std::size_t hookCount() const;
  bool dispatching() const { return depth_ > 0; }

private:
  LResult run(std::size_t top, HookCall& call);
  void invoke(HookEntry& entry, bool before, HookCall& call);
  void purge();
  void forget();

  const ProcedureHost* host_;
  Hwnd hwnd_;
  WindowProc own_;
  std::vector<std::shared_ptr<HookEntry>> entries_;
  int depth_ = 0;
  bool destroyPending_ = false;
  bool destroyed_ = false;
};

} // namespace controls::hook
