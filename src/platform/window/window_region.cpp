/*
 * Keeps each window's region in its side state and applies it to the retained surface.
 * SetWindowRgn stores the shape and clears the pixels outside it at once. Each drawing through a
 * window DC ends in changed(), which clears them again before invalidating. installWindowDCs
 * registers a provider that makes a WindowTarget for each live handle, so GetDC reaches the
 * surface through windowSurface.
 */
#include "platform/window/window_region.h"

#include "platform/gdi/window_dc.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

#include <optional>

namespace win {

namespace {

const RegionShape* regionOf(HWND hwnd) {
  const detail::WindowSideState* side = detail::sideState(hwnd);
  return side && side->region ? &*side->region : nullptr;
}

// Clears what lies outside the window's region.
void applyRegion(HWND hwnd, WindowSurface& s) {
  const RegionShape* shape = regionOf(hwnd);
  if (!shape)
    return;
  for (int y = 0; y < s.height; ++y) {
    // A row with no spans is cleared whole; otherwise the gaps between spans are cleared, with x1
    // as the first pixel past a span. For example, width 10 with one span 2..5 clears 0-1 and 5-9.
    std::uint32_t* row = s.pixels.data() + std::size_t(y) * std::size_t(s.width);
    auto it = shape->rows().find(y);
    int x = 0;
    if (it != shape->rows().end()) {
      for (const Span& span : it->second) {
        for (; x < std::min(span.x0, s.width); ++x)
          row[x] = 0;
        x = std::max(x, span.x1);
      }
    }
    for (; x < s.width; ++x)
      row[x] = 0;
  }
}

class WindowTarget final : public SurfaceTarget {
public:
  explicit WindowTarget(HWND hwnd) : hwnd_(hwnd) {}
  Surface surface() override {
    WindowSurface* s = windowSurface(hwnd_);
    if (!s || s->pixels.empty())
      return {};
    // Rows are packed with no padding, so the stride is 4 bytes times the width.
    return Surface{reinterpret_cast<std::uint8_t*>(s->pixels.data()), s->width, s->height,
                   std::ptrdiff_t(s->width) * 4, false};
  }
  void changed() override {
    if (WindowSurface* s = windowSurface(hwnd_))
      applyRegion(hwnd_, *s);
    InvalidateRect(hwnd_);
  }

private:
  HWND hwnd_;
};

} // namespace

bool SetWindowRgn(HWND hwnd, HRGN region, bool redraw) {
  detail::WindowSideState* side = detail::sideState(hwnd);
  if (!side)
    return false;
  // The shape is copied out before the handle is deleted, because the window takes ownership of
  // it; a region of 0 clears the shape.
  side->region = regionShape(region);
  if (region)
    DeleteObject(region);
  if (WindowSurface* s = windowSurface(hwnd))
    applyRegion(hwnd, *s);
  if (redraw)
    InvalidateRect(hwnd);
  return true;
}

bool inWindowRegion(HWND hwnd, int x, int y) {
  const RegionShape* shape = regionOf(hwnd);
  return !shape || shape->contains(x, y);
}

namespace detail {

void installWindowDCs() {
  setWindowSurfaceProvider([](std::uintptr_t window) -> std::shared_ptr<SurfaceTarget> {
    const auto hwnd = static_cast<HWND>(window);
    if (!IsWindow(hwnd))
      return nullptr;
    return std::make_shared<WindowTarget>(hwnd);
  });
}

} // namespace detail

} // namespace win
