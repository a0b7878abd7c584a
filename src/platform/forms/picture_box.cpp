#include "platform/forms/picture_box.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/surface_paint.h"
#include "platform/gdi/system_colors.h"

#include <QImage>
#include <QPainter>

namespace forms {
namespace {

int buttonOf(win::WPARAM bits) {
  return ((bits & win::MK_LBUTTON) ? 1 : 0) | ((bits & win::MK_RBUTTON) ? 2 : 0) |
         ((bits & win::MK_MBUTTON) ? 4 : 0);
}

int shiftOf(win::WPARAM bits) {
  return ((bits & win::MK_SHIFT) ? 1 : 0) | ((bits & win::MK_CONTROL) ? 2 : 0);
}

} // namespace

void PictureBox::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  picture_ = bag.ReadProperty(u"Picture", Picture());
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
        const float x = float(pixelsToTwips(win::GET_X_LPARAM(l)));
        const float y = float(pixelsToTwips(win::GET_Y_LPARAM(l)));
        switch (m) {
        case win::WM_SIZE:
          paint();
          break;
        case win::WM_MOUSEMOVE:
          raiseEvent(MouseMove, buttonOf(w), shiftOf(w), x, y);
          return 0;
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_MBUTTONDOWN:
          pressed_ = m == win::WM_LBUTTONDOWN;
          raiseEvent(MouseDown,
                     m == win::WM_LBUTTONDOWN   ? 1
                     : m == win::WM_RBUTTONDOWN ? 2
                                                : 4,
                     shiftOf(w), x, y);
          return 0;
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
        case win::WM_MBUTTONUP:
          raiseEvent(MouseUp,
                     m == win::WM_LBUTTONUP   ? 1
                     : m == win::WM_RBUTTONUP ? 2
                                              : 4,
                     shiftOf(w), x, y);
          if (m == win::WM_LBUTTONUP && pressed_) {
            pressed_ = false;
            raiseEvent(Click);
          }
          return 0;
        default:
          break;
        }
        return detail::routeCommonMessages(h, m, w, l);
      });
  setWindow(win::CreateWindowEx(p));
  paint();
}

void PictureBox::paint() {
  detail::fillSurface(hWnd(), backColor_);
  if (!picture_ || !hWnd())
    return;
  win::WindowSurface* s = win::windowSurface(hWnd());
  if (!s || s->width == 0 || s->height == 0)
    return;
  QImage target(reinterpret_cast<uchar*>(s->pixels.data()), s->width, s->height, s->width * 4,
                QImage::Format_ARGB32_Premultiplied);
  QImage img;
  if (img.loadFromData(reinterpret_cast<const uchar*>(picture_.bytes().data()),
                       int(picture_.bytes().size()))) {
    QPainter p(&target);
    p.drawImage(0, 0, img);
  }
  win::InvalidateRect(hWnd());
}

void PictureBox::picture(const Picture& p) {
  picture_ = p;
  paint();
}

void PictureBox::BackColor(std::uint32_t color) {
  backColor_ = color;
  paint();
}

} // namespace forms
