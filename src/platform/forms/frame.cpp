#include "platform/forms/frame.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/surface_paint.h"
#include "platform/gdi/system_colors.h"

namespace forms {

void Frame::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  caption_ = bag.ReadProperty(u"Caption", std::u16string());
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  foreColor_ = bag.ReadProperty(u"ForeColor", win::kButtonTextColor);
  borderStyle_ = bag.ReadProperty(u"BorderStyle", std::int32_t(1));
  font_ = bag.ReadProperty(u"Font", Parent().font());
  win::CreateParams p;
  p.style = win::WS_CHILD;
  const RECT r = pixelRect();
  p.x = r.left;
  p.y = r.top;
  p.width = r.width();
  p.height = r.height();
  p.parent = container;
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
  detail::paintFrame(hWnd(), caption_, font_, foreColor_, backColor_, borderStyle_ != 0);
}

void Frame::Caption(const std::u16string& caption) {
  caption_ = caption;
  paint();
}

void Frame::BackColor(std::uint32_t color) {
  backColor_ = color;
  paint();
}

} // namespace forms
