#pragma once
// One drawing over a control's whole window through the window's own DC. Without a window or a
// DC there is nothing to draw on; after a drawing the window asks to be shown again.
#include "platform/gdi/gdi_raii.h"
#include "platform/window/types.h"

#include <optional>

namespace controls {

class WindowDrawing {
public:
  explicit WindowDrawing(win::HWND hwnd);
  ~WindowDrawing();
  WindowDrawing(const WindowDrawing&) = delete;
  WindowDrawing& operator=(const WindowDrawing&) = delete;

  explicit operator bool() const { return dc_ && *dc_; }
  win::HDC dc() const { return dc_ ? dc_->get() : 0; }
  // The client area as the drawing began.
  const win::RECT& client() const { return client_; }

private:
  win::HWND hwnd_;
  win::RECT client_{};
  std::optional<win::WindowDC> dc_;
};

} // namespace controls
