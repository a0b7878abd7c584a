#pragma once
// A device context that draws into a control window's retained surface, for one drawing. Each
// drawing asks for the window to be shown again (the layer ignores that request while the window
// is painting itself, since that paint shows the drawing already).
#include "platform/gdi/gdi_raii.h"
#include "platform/window/types.h"

namespace controls {

class SurfaceDC {
public:
  explicit SurfaceDC(win::HWND hwnd);
  win::HDC get() const { return dc_.get(); }
  explicit operator bool() const { return bool(dc_); }

private:
  win::UniqueDC dc_;
};

} // namespace controls
