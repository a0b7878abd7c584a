// A plain window (class ""): shows its retained surface; the program draws everything on it.
#include "platform/qt/qt_peer.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstddef>

namespace win::detail {
namespace {

// Pixels of one band, fewer than Qt hands to its thread pool (an image of 60000 already goes
// there), and the largest window drawn in bands.
constexpr int kBandPixels = 16000;
constexpr int kBandedUpTo = 1 << 20;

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
    const auto* pixels = reinterpret_cast<const uchar*>(s->pixels.data());
    const int stride = s->width * 4;
    // Qt blends an image of some tens of thousands of pixels or more on its thread pool, whose
    // threads it starts at the first such paint, and a thread start waits while a library is being
    // loaded (the program's start loads one as its windows paint). A window of ordinary size is
    // blended in bands on this thread (1 Mpixel in about a millisecond), with the same pixels; a
    // larger one keeps the pool.
    if (s->width * s->height > kBandedUpTo) {
      p.drawImage(0, 0,
                  QImage(pixels, s->width, s->height, stride, QImage::Format_ARGB32_Premultiplied));
      return;
    }
    const int rows = std::max(1, kBandPixels / s->width);
    for (int y = 0; y < s->height; y += rows)
      p.drawImage(0, y,
                  QImage(pixels + std::size_t(y) * std::size_t(stride), s->width,
                         std::min(rows, s->height - y), stride,
                         QImage::Format_ARGB32_Premultiplied));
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
