#pragma once
// Windows without a screen: each has a procedure that can be replaced, and its own handling
// records what reached it.
#include "controls/hook/hook_types.h"

#include <map>
#include <vector>

namespace hooktest {

using namespace controls::hook;

class FakeWindows : public ProcedureHost {
public:
  FakeWindows() = default;
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;
  ~FakeWindows() override {
    while (!procs_.empty())
      destroy(procs_.begin()->first);
  }
  Hwnd create(LResult ownResult = 7) {
    const Hwnd h = next_++;
    procs_[h] = [this, h, ownResult](Hwnd hwnd, Msg m, WParam w, LParam l) -> LResult {
      ownSeen.push_back({hwnd, m, w, l});
      return ownResult;
    };
    return h;
  }
  void destroy(Hwnd h) {
    send(h, 0x82, 0, 0);
    procs_.erase(h);
  }
  bool isWindow(Hwnd h) const override { return procs_.count(h) != 0; }
  WindowProc subclass(Hwnd h, WindowProc proc) override {
    auto it = procs_.find(h);
    if (it == procs_.end())
      return {};
    WindowProc previous = std::move(it->second);
    it->second = std::move(proc);
    return previous;
  }
  LResult send(Hwnd h, Msg m, WParam w = 0, LParam l = 0) {
    auto it = procs_.find(h);
    if (it == procs_.end())
      return 0;
    WindowProc proc = it->second; // the procedure may be replaced while it runs
    return proc(h, m, w, l);
  }

  struct Seen {
    Hwnd hwnd;
    Msg msg;
    WParam wParam;
    LParam lParam;
  };
  std::vector<Seen> ownSeen;

private:
  static inline Hwnd next_ = 100; // handles are never reused, as in the window layer
  std::map<Hwnd, WindowProc> procs_;
};

} // namespace hooktest
