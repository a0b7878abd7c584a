// A plain window (class ""): shows its retained surface; the program draws everything on it.
#include "platform/qt/qt_peer.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace win::detail {
namespace {

// Shows the window's retained surface over whatever lies beneath.
class PlainWidget final : public Bridge<QWidget> {
public:
  using Bridge<QWidget>::Bridge;

protected:
  void paintEvent(QPaintEvent*) override {
    const WindowSurface* s = peekWindowSurface(hwnd);
    if (!s || s->width == 0 || s->height == 0)
      return;
    QPainter p(this);
    if (!s->holdsPixels()) {
      // Never drawn on: one opaque colour over the filled part, nothing elsewhere.
      if (s->fillWidth > 0 && s->fillHeight > 0)
        p.fillRect(0, 0, s->fillWidth, s->fillHeight, QColor::fromRgba(s->fill));
      return;
    }
    const QImage image(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
                       s->width * 4, QImage::Format_ARGB32_Premultiplied);
    p.drawImage(0, 0, image);
  }
  // A mouse press, move or release belongs to the window under the cursor alone: a child window
  // never hands it on to its parent (a click on a control's own child control is not the
  // control's click).
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

class PlainPeer final : public QtPeer {
public:
  PlainPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(bridged(new PlainWidget(hwnd, parent))) {
    if (p.style & WS_TABSTOP)
      widget_->setFocusPolicy(Qt::StrongFocus);
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM) override {
    return (msg == WM_CHAR || msg == WM_KEYDOWN) ? deliverKey(msg, wParam) : 0;
  }
};

} // namespace

std::unique_ptr<QtPeer> makePlainPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<PlainPeer>(hwnd, p, parent);
}

} // namespace win::detail
