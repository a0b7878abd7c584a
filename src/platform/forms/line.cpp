/*
 * Turns a design's line into a child window just big enough to hold it, then paints the line into
 * that window at coordinates relative to the window's corner.
 */
#include "platform/forms/line.h"

#include "platform/forms/property_bag.h"
#include "platform/forms/surface_paint.h"
#include "platform/gdi/system_colors.h"

#include <algorithm>

namespace forms {

void Line::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  const int x1 = twipsToPixels(bag.ReadProperty(u"X1", std::int32_t(0)));
  const int y1 = twipsToPixels(bag.ReadProperty(u"Y1", std::int32_t(0)));
  const int x2 = twipsToPixels(bag.ReadProperty(u"X2", std::int32_t(0)));
  const int y2 = twipsToPixels(bag.ReadProperty(u"Y2", std::int32_t(0)));
  const int width = std::max(1, int(bag.ReadProperty(u"BorderWidth", std::int32_t(1))));
  const std::uint32_t color = bag.ReadProperty(u"BorderColor", win::kWindowTextColor);
  // The window reaches half the pen width, rounded up, past each end. A line from (10, 5) to (40,
  // 5) with width 3 gives pad 2 and a window at (8, 3), 35 x 5 pixels.
  const int pad = (width + 1) / 2;
  win::CreateParams p;
  p.style = win::WS_CHILD;
  p.x = std::min(x1, x2) - pad;
  p.y = std::min(y1, y2) - pad;
  p.width = std::abs(x2 - x1) + 2 * pad + 1;
  p.height = std::abs(y2 - y1) + 2 * pad + 1;
  p.parent = container;
  setWindow(win::CreateWindowEx(p));
  detail::paintLine(hWnd(), x1 - p.x, y1 - p.y, x2 - p.x, y2 - p.y, width, color);
}

} // namespace forms
