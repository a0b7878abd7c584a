/*
 * Creates the frame's child window from its design and repaints its caption, colours and border on
 * each resize or caption or colour change; controls nested in the frame use this same window as
 * their container.
 */
#include "platform/forms/frame.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/surface_paint.h"

namespace forms {

void Frame::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  readCaptionLook(bag);
  // BorderStyle 0 draws no border; any other value, the default 1 included, draws it, since paint
  // passes borderStyle_ != 0.
  borderStyle_ = bag.ReadProperty(u"BorderStyle", std::int32_t(1));
  win::CreateParams p = childWindowParams(container);
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == win::WM_SIZE)
          paint();
        return detail::routeCommonMessages(h, m, w, l);
      });
  setWindow(win::CreateWindowEx(p));
  paint();
}

void Frame::paint() {
  detail::paintFrame(hWnd(), Caption(), font(), ForeColor(), BackColor(), borderStyle_ != 0);
}

} // namespace forms
