#include "platform/forms/label.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/gdi/system_colors.h"

namespace forms {

void Label::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  caption_ = bag.ReadProperty(u"Caption", std::u16string());
  foreColor_ = bag.ReadProperty(u"ForeColor", win::kButtonTextColor);
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  backStyle_ = bag.ReadProperty(u"BackStyle", std::int32_t(1));
  font_ = bag.ReadProperty(u"Font", Parent().font());
  win::CreateParams p;
  p.className = u"STATIC";
  p.text = caption_;
  p.style = win::WS_CHILD;
  const RECT r = pixelRect();
  p.x = r.left;
  p.y = r.top;
  p.width = r.width();
  p.height = r.height();
  p.parent = container;
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == win::WM_LBUTTONDOWN)
          pressed_ = true;
        if (m == win::WM_LBUTTONUP && pressed_) {
          pressed_ = false;
          raiseEvent(Click);
        }
        if (m == win::WM_LBUTTONDBLCLK)
          raiseEvent(DblClick);
        return detail::routeCommonMessages(h, m, w, l);
      });
  setWindow(win::CreateWindowEx(p));
  win::setWindowFont(hWnd(), font_.spec());
  applyColors();
}

void Label::applyColors() {
  if (hWnd())
    win::setWindowColors(hWnd(), foreColor_, backColor_, backStyle_ != 0);
}

void Label::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (hWnd())
    win::SetWindowText(hWnd(), caption);
}

void Label::ForeColor(std::uint32_t color) {
  foreColor_ = color;
  applyColors();
}

void Label::BackColor(std::uint32_t color) {
  backColor_ = color;
  applyColors();
}

} // namespace forms
