#pragma once
// Types the message hook shares with the window layer: a window's procedure and the values that
// travel with one message.
#include <cstdint>
#include <functional>

namespace controls::hook {

using Hwnd = std::intptr_t;
using Msg = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using WindowProc = std::function<LResult(Hwnd, Msg, WParam, LParam)>;

// What the hook needs from the window layer: install a procedure in front of a window's own.
class ProcedureHost {
public:
  virtual ~ProcedureHost() = default;
  virtual bool isWindow(Hwnd hwnd) const = 0;
  // Makes `proc` the window's procedure and returns a callable that reaches the procedure it
  // replaced; an empty callable when the window cannot be subclassed.
  virtual WindowProc subclass(Hwnd hwnd, WindowProc proc) = 0;
};

} // namespace controls::hook
