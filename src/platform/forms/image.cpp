/*
 * Creates the image's child window from the design's Picture, Stretch and MousePointer keys. It
 * draws the picture on creation, on each resize and on each new picture, and turns a left press
 * followed by a release into Click.
 */
#include "platform/forms/image.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/surface_paint.h"

namespace forms {

void Image::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  picture_ = bag.ReadProperty(u"Picture", Picture());
  stretch_ = bag.ReadProperty(u"Stretch", false);
  // 99, the custom pointer, is the hand this program's designs give it.
  const int pointer = bag.ReadProperty(u"MousePointer", std::int32_t(0));
  win::CreateParams p = childWindowParams(container);
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == win::WM_SIZE)
          detail::paintPicture(h, picture_, stretch_);
        if (m == win::WM_LBUTTONDOWN)
          pressed_ = true;
        // A release counts only after a press this window saw; the click is raised and the release
        // is not passed on to the common routing.
        if (m == win::WM_LBUTTONUP && pressed_) {
          pressed_ = false;
          raiseEvent(Click);
          return 0;
        }
        return detail::routeCommonMessages(h, m, w, l);
      });
  setWindow(win::CreateWindowEx(p));
  if (pointer == 99)
    win::setWindowCursor(hWnd(), win::LoadCursor(win::IDC_HAND));
  detail::paintPicture(hWnd(), picture_, stretch_);
}

void Image::picture(const Picture& p) {
  picture_ = p;
  detail::paintPicture(hWnd(), picture_, stretch_);
}

} // namespace forms
