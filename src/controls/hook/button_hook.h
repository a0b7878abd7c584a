#pragma once
// The push button's own hook: one hook per window it watches (its own window and the form that
// holds it), found through a registry keyed "h" + the window handle in decimal, in the order of
// registration; each table holds at most 32 messages.
#include "controls/hook/hook_entry.h"
#include "controls/hook/message_when.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace controls::hook {

class ButtonHook {
public:
  static constexpr std::size_t kTableRoom = 32;

  // The owner's callback: bBefore, bHandled, lReturn, window, message, wParam, lParam and the
  // window's user parameter.
  using Callback = std::function<void(bool bBefore, bool& bHandled, std::int32_t& lReturn,
                                      win::HWND lng_hWnd, win::UINT uMsg, win::WPARAM wParam,
                                      win::LPARAM lParam, std::int32_t& lParamUser)>;

  // `ownCallback` is the control's own callback, used when sc_Subclass is given no owner.
  explicit ButtonHook(Callback ownCallback);
  ~ButtonHook();
  ButtonHook(const ButtonHook&) = delete;
  ButtonHook& operator=(const ButtonHook&) = delete;

  // Attaches a hook to the window. `ordinal` counts the owner's callback back from its last
  // method; only the last one (1) is a callback. False when the window does not exist, the
  // callback cannot be found, or this control already hooks the window.
  bool sc_Subclass(win::HWND hwnd, std::int32_t userParam = 0, int ordinal = 1,
                   Callback owner = {});
  void AddWatchedMessage(win::HWND hwnd, std::int32_t msg, MessageWhen when = MessageWhen::After);
  void RemoveWatchedMessage(win::HWND hwnd, std::int32_t msg,
                            MessageWhen when = MessageWhen::After);
  void UnsubclassWindow(win::HWND hwnd);
  void UnsubclassAll();
  std::int32_t CallPreviousProc(win::HWND hwnd, win::UINT uMsg, win::WPARAM wParam,
                                win::LPARAM lParam);
  std::int32_t GetUserParam(win::HWND hwnd) const;
  void SetUserParam(win::HWND hwnd, std::int32_t value);

  // The registry as it stands: keys in the order of registration.
  std::vector<std::string> registryKeys() const;
  // The window's table (null when not hooked), for inspection.
  const MessageTable* table(win::HWND hwnd, bool before) const;

private:
  struct Block {
    std::string key;
    win::HWND hwnd = 0;
    std::shared_ptr<std::int32_t> userParam;
    std::shared_ptr<HookEntry> entry;
  };

  static std::string keyOf(win::HWND hwnd);
  Block* findBlock(win::HWND hwnd);
  const Block* findBlock(win::HWND hwnd) const;

  Callback own_;
  bool hasRegistry_ = false;
  std::vector<std::unique_ptr<Block>> registry_;
};

} // namespace controls::hook
