#pragma once
// A device context that draws into a control window's retained surface, for one drawing. Each
// drawing asks for the window to be shown again, unless `notify` is false: a paint handler
// draws while the window is being shown, and asking again would paint for ever.
#include "platform/gdi/gdi_raii.h"
#include "platform/window/types.h"

namespace controls {

class SurfaceDC {
public:
  explicit SurfaceDC(win::HWND hwnd, bool notify = true);
  win::HDC get() const { return dc_.get(); }
  explicit operator bool() const { return bool(dc_); }

private:
  win::UniqueDC dc_;
};

} // namespace controls
