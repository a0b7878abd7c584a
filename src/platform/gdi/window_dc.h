#pragma once
// For the window layer: where GetDC(window) draws. The provider hands out the surface (the window's
// backing image) of a window handle, or null for an unknown window.
#include "platform/gdi/surface.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace win {

void setWindowSurfaceProvider(std::function<std::shared_ptr<SurfaceTarget>(std::uintptr_t)> p);

} // namespace win
