/*
 * Creates the picture box's child window from its design block, paints its back colour and picture
 * into the window surface, and turns raw mouse messages into MouseDown, MouseMove, MouseUp and
 * Click events with twip coordinates. Setting the picture or the back colour repaints at once;
 * other messages go to the shared routing.
 */
#include "platform/forms/picture_box.h"

#include "platform/forms/decoded_picture.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_args.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/surface_paint.h"
#include "platform/gdi/system_colors.h"

#include <QImage>
#include <QPainter>

namespace forms {

void PictureBox::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  picture_ = bag.ReadProperty(u"Picture", Picture());
  win::CreateParams p = childWindowParams(container);
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        const MouseEvent event = mouseEventOf(m);
        if (event == MouseEvent::None) {
          // A resize repaints before routing, so the window's new size is filled.
          if (m == win::WM_SIZE)
            paint();
          return detail::routeCommonMessages(h, m, w, l);
        }
        const MouseArgs a = mouseArgs(m, w);
        const float x = float(pixelsToTwips(win::GET_X_LPARAM(l)));
        const float y = float(pixelsToTwips(win::GET_Y_LPARAM(l)));
        if (event == MouseEvent::Down) {
          // Only a left press arms Click; a press of any other button disarms it, so Click needs a
          // left press followed by a left release.
          pressed_ = m == win::WM_LBUTTONDOWN;
          raiseEvent(MouseDown, a.Button, a.Shift, x, y);
        } else if (event == MouseEvent::Move) {
          raiseEvent(MouseMove, a.Button, a.Shift, x, y);
        } else {
          raiseEvent(MouseUp, a.Button, a.Shift, x, y);
          if (m == win::WM_LBUTTONUP && pressed_) {
            pressed_ = false;
            raiseEvent(Click);
          }
        }
        // Mouse messages are answered here and never reach the default handling.
        return 0;
      });
  setWindow(win::CreateWindowEx(p));
  // paint draws the picture only once hWnd() is set, so it runs again after setWindow.
  paint();
}

void PictureBox::paint() {
  detail::fillSurface(hWnd(), backColor_);
  if (!picture_ || !hWnd())
    return;
  win::WindowSurface* s = win::windowSurface(hWnd());
  if (!s || s->width == 0 || s->height == 0)
    return;
  // The QImage wraps the surface's own pixels, 4 bytes a pixel with rows width * 4 bytes apart, so
  // drawing on it changes the window's pixels directly.
  QImage target(reinterpret_cast<uchar*>(s->pixels.data()), s->width, s->height, s->width * 4,
                QImage::Format_ARGB32_Premultiplied);
  if (const QImage img = pictureImage(picture_); !img.isNull()) {
    QPainter p(&target);
    // Drawn unscaled at the top-left: the back colour shows around a smaller picture and a larger
    // one is clipped.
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
