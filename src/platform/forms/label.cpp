/*
 * Creates the label as a STATIC child window from its design and sets its font and colours. It
 * raises Click for a press and release inside it and DblClick for a double click; caption and
 * colour changes go straight to the window once it exists.
 */
#include "platform/forms/label.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"

namespace forms {

void Label::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  readCaptionLook(bag);
  backStyle_ = bag.ReadProperty(u"BackStyle", std::int32_t(1));
  win::CreateParams p = childWindowParams(container);
  p.className = u"STATIC";
  p.text = Caption();
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == win::WM_LBUTTONDOWN)
          pressed_ = true;
        // A click is a press and a release over the label: slid off before the release,
        // the press comes to nothing.
        if (m == win::WM_LBUTTONUP && pressed_) {
          pressed_ = false;
          const win::RECT r = win::GetClientRect(h);
          const int x = win::GET_X_LPARAM(l), y = win::GET_Y_LPARAM(l);
          // The release point is in client coordinates: for a 100 x 20 label, a release at (100,
          // 5) lies just outside and raises nothing.
          if (x >= 0 && y >= 0 && x < r.right && y < r.bottom)
            raiseEvent(Click);
        }
        if (m == win::WM_LBUTTONDBLCLK)
          raiseEvent(DblClick);
        return detail::routeCommonMessages(h, m, w, l);
      });
  setWindow(win::CreateWindowEx(p));
  win::setWindowFont(hWnd(), font().spec());
  showColors();
}

void Label::showCaption() {
  // Before createWindow has made the window there is nothing to update.
  if (hWnd())
    win::SetWindowText(hWnd(), Caption());
}

void Label::showColors() {
  if (hWnd())
    win::setWindowColors(hWnd(), ForeColor(), BackColor(), backStyle_ != 0);
}

} // namespace forms
