#include "controls/draw/surface_dc.h"

#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace controls {
namespace {

// The window's surface as the DC sees it: rows top-down, four bytes a pixel, no padding.
class WindowSurfaceTarget : public win::SurfaceTarget {
public:
  explicit WindowSurfaceTarget(win::HWND hwnd) : hwnd_(hwnd) {}
  win::Surface surface() override {
    win::Surface s;
    win::WindowSurface* w = win::windowSurface(hwnd_);
    if (!w || w->width <= 0 || w->height <= 0 ||
        w->pixels.size() < size_t(w->width) * size_t(w->height))
      return s;
    s.bits = reinterpret_cast<std::uint8_t*>(w->pixels.data());
    s.width = w->width;
    s.height = w->height;
    s.stride = std::ptrdiff_t(w->width) * 4;
    s.bottomUp = false;
    return s;
  }
  void changed() override { win::InvalidateRect(hwnd_); }

private:
  win::HWND hwnd_;
};

} // namespace

SurfaceDC::SurfaceDC(win::HWND hwnd)
    : dc_(hwnd ? win::CreateTargetDC(std::make_shared<WindowSurfaceTarget>(hwnd)) : 0) {}

} // namespace controls
