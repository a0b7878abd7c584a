#include "platform/window/layered_window.h"

#include "platform/qt/qt_peer.h"
#include "platform/qt/x11_requests.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/layer_source.h"
#include "platform/window/qt_widget.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace win {
namespace {

class LayerOverlay;

// Kept in the window's record: goes, with its overlay, when the window is destroyed.
struct Layer final : detail::LayerState {
  ~Layer() override;
  LayerImage image;
  QPointer<LayerOverlay> overlay;
  QRegion mask;
  bool masked = false;
};

Layer* findLayer(HWND hwnd) {
  detail::WindowSideState* side = detail::sideState(hwnd);
  return side ? static_cast<Layer*>(side->layer.get()) : nullptr;
}

// The topmost child of a layered window: it replaces whatever the window and its children
// painted below it with the pushed image, alpha included, and lets the mouse through.
class LayerOverlay final : public QWidget {
public:
  LayerOverlay(QWidget* parent, HWND hwnd) : QWidget(parent), hwnd_(hwnd) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(event->rect(), Qt::transparent);
    const Layer* layer = findLayer(hwnd_);
    if (!layer || layer->image.pixels.empty())
      return;
    const LayerImage& im = layer->image;
    const QImage view(reinterpret_cast<const uchar*>(im.pixels.data()), im.width, im.height,
                      im.width * 4, QImage::Format_ARGB32_Premultiplied);
    p.drawImage(0, 0, view);
  }

private:
  HWND hwnd_;
};

Layer::~Layer() {
  if (overlay)
    overlay->deleteLater(); // it may be painting
}

// Per-pixel alpha needs a compositing manager; on X11 one owns the selection _NET_WM_CM_S0.
bool compositorRunning() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  const std::optional<std::uint32_t> selection = detail::x11::atom("_NET_WM_CM_S0");
  if (!selection)
    return false;
  return detail::x11::selectionOwner(*selection).value_or(0) != 0;
}

// The pixels that count as the window without a compositor: alpha of at least one half.
QRegion alphaRegion(const LayerImage& im) {
  QRegion region;
  for (int y = 0; y < im.height; ++y) {
    int x = 0;
    while (x < im.width) {
      while (x < im.width && (im.pixel(x, y) >> 24) < 128)
        ++x;
      const int start = x;
      while (x < im.width && (im.pixel(x, y) >> 24) >= 128)
        ++x;
      if (x > start)
        region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

// Where the mouse button last went down, in screen pixels: a move by caption starts from there
// (the cursor may already have moved on, and synthetic presses never move it).
class PressTracker final : public QObject {
public:
  static PressTracker& instance() {
    static PressTracker* t = [] {
      auto* p = new PressTracker;
      p->setParent(qApp); // lives as long as the application
      qApp->installEventFilter(p);
      return p;
    }();
    return *t;
  }
  std::optional<QPoint> lastPress;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress)
      lastPress = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
    return false;
  }
};

void makeLayered(HWND hwnd) {
  detail::WindowSideState* side = detail::sideState(hwnd);
  if (!side)
    return;
  if (!side->layer)
    side->layer = std::make_unique<Layer>();
  Layer& layer = *static_cast<Layer*>(side->layer.get());
  QWidget* w = detail::qtWidget(hwnd);
  if (!w || !w->isWindow())
    return;
  PressTracker::instance();
  if (!w->testAttribute(Qt::WA_TranslucentBackground)) {
    const bool shown = w->isVisible();
    w->setAttribute(Qt::WA_TranslucentBackground);
    if (shown)
      w->show();
  }
  if (!layer.overlay) {
    layer.overlay = new LayerOverlay(w, hwnd);
    layer.overlay->setGeometry(w->rect());
    layer.overlay->show();
  }
}

void applyCaption(HWND hwnd, bool caption) {
  QWidget* w = detail::qtWidget(hwnd);
  if (!w || !w->isWindow() || w->windowFlags().testFlag(Qt::FramelessWindowHint) == !caption)
    return;
  const bool shown = w->isVisible();
  using detail::titleBarFlags;
  const Qt::WindowFlags titleBar =
      titleBarFlags(WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX) | Qt::FramelessWindowHint;
  w->setWindowFlags((w->windowFlags() & ~titleBar) |
                    titleBarFlags(caption ? GetWindowStyle(hwnd) : 0));
  if (shown)
    w->show();
}

void showLayer(HWND hwnd, Layer& layer) {
  QWidget* w = detail::qtWidget(hwnd);
  if (!w || !layer.overlay)
    return;
  layer.overlay->setGeometry(w->rect());
  layer.overlay->raise();
  if (!compositorRunning()) {
    QRegion region = alphaRegion(layer.image);
    if (!layer.masked || region != layer.mask) {
      layer.mask = region;
      layer.masked = true;
      w->setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
    }
  } else if (layer.masked) {
    layer.masked = false;
    w->clearMask();
  }
  layer.overlay->update();
}

// Follows the mouse with the window until the left button goes up, where the window manager
// does not move windows itself.
class ManualMove final : public QObject {
public:
  ManualMove(HWND hwnd, POINT grab) : QObject(qApp), hwnd_(hwnd), grab_(grab) {
    qApp->installEventFilter(this);
    ++running_;
  }
  ~ManualMove() override { --running_; }
  static bool running() { return running_ > 0; }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (!(me->buttons() & Qt::LeftButton))
        return finish();
      const QPoint g = me->globalPosition().toPoint();
      const RECT r = GetWindowRect(hwnd_);
      if (IsWindow(hwnd_))
        MoveWindow(hwnd_, g.x() - grab_.x, g.y() - grab_.y, r.width(), r.height(), true);
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease)
      return finish();
    return false;
  }

private:
  bool finish() {
    qApp->removeEventFilter(this);
    deleteLater();
    return true;
  }
  inline static int running_ = 0;
  HWND hwnd_;
  POINT grab_; // the cursor's place within the window
};

} // namespace

std::int32_t GetWindowLong(HWND hwnd, int index) {
  if (index == GWL_STYLE)
    return std::int32_t(GetWindowStyle(hwnd));
  if (index == GWL_EXSTYLE)
    return std::int32_t(GetWindowExStyle(hwnd));
  return 0;
}

std::int32_t SetWindowLong(HWND hwnd, int index, std::int32_t value) {
  if (!IsWindow(hwnd) || (index != GWL_STYLE && index != GWL_EXSTYLE))
    return 0;
  const std::uint32_t style = GetWindowStyle(hwnd);
  const std::uint32_t exStyle = GetWindowExStyle(hwnd);
  if (index == GWL_STYLE) {
    detail::setWindowStyles(hwnd, std::uint32_t(value), exStyle);
    if (!GetParent(hwnd) && (style & WS_CAPTION) != (std::uint32_t(value) & WS_CAPTION))
      applyCaption(hwnd, std::uint32_t(value) & WS_CAPTION);
    return std::int32_t(style);
  }
  detail::setWindowStyles(hwnd, style, std::uint32_t(value));
  if (!GetParent(hwnd) && (std::uint32_t(value) & WS_EX_LAYERED))
    makeLayered(hwnd);
  return std::int32_t(exStyle);
}

bool UpdateLayeredWindow(HWND hwnd, HDC, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF colorKey, const BLENDFUNCTION* blend,
                         std::uint32_t flags) {
  if (!IsWindow(hwnd) || GetParent(hwnd) || !(GetWindowExStyle(hwnd) & WS_EX_LAYERED))
    return false;
  Layer* layer = findLayer(hwnd);
  if (!layer)
    return false;
  const RECT r = GetWindowRect(hwnd);
  const int cx = size ? size->cx : r.width();
  const int cy = size ? size->cy : r.height();
  if (cx <= 0 || cy <= 0 || cx > 32767 || cy > 32767)
    return false;

  if (source) {
    const POINT from = sourcePoint ? *sourcePoint : POINT{};
    const int k = blend ? blend->SourceConstantAlpha : 255;
    // The layer keeps its buffer from push to push: a frame pushed on every move and resize
    // writes into memory it already has instead of touching new pages each time.
    LayerImage& im = layer->image;
    im.width = cx;
    im.height = cy;
    detail::readLayerSource(source, from.x, from.y, cx, cy, im.pixels);
    for (std::uint32_t& p : im.pixels) {
      if (flags & ULW_COLORKEY) {
        const COLORREF c = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
        if (c == (colorKey & 0xFFFFFF)) {
          p = 0;
          continue;
        }
      }
      if (flags & ULW_OPAQUE || !(flags & ULW_ALPHA))
        p |= 0xFF000000u;
      if (k < 255) {
        std::uint32_t q = 0;
        for (int shift = 0; shift < 32; shift += 8)
          q |= std::uint32_t((((p >> shift) & 0xFF) * k + 127) / 255) << shift;
        p = q;
      }
    }
  }

  const int x = position ? position->x : r.left;
  const int y = position ? position->y : r.top;
  if (x != r.left || y != r.top || cx != r.width() || cy != r.height())
    MoveWindow(hwnd, x, y, cx, cy, true);
  if (Layer* l = findLayer(hwnd)) // the move may have run code that destroyed the window
    showLayer(hwnd, *l);
  return true;
}

const LayerImage* layeredWindowImage(HWND hwnd) {
  const Layer* layer = findLayer(hwnd);
  return layer && !layer->image.pixels.empty() ? &layer->image : nullptr;
}

RECT taskbarRect() {
  const RECT s = detail::backend().screenRect();
  const RECT w = detail::backend().workArea();
  if (w.bottom < s.bottom)
    return {s.left, w.bottom, s.right, s.bottom};
  if (w.top > s.top)
    return {s.left, s.top, s.right, w.top};
  if (w.left > s.left)
    return {s.left, s.top, w.left, s.bottom};
  if (w.right < s.right)
    return {w.right, s.top, s.right, s.bottom};
  return {};
}

namespace detail {

LRESULT nonClientButtonDown(HWND hwnd, WPARAM hitTest, LPARAM) {
  if (hitTest != HTCAPTION || GetParent(hwnd))
    return 0;
  QWidget* w = qtWidget(hwnd);
  if (!w)
    return 0;
  // On X11 the window follows the mouse by the program's own moves: a window manager that moves
  // it itself may tell the program nothing until the button goes up, and a window that must
  // stay with it (an owned one laid over it) would lag behind the whole drag.
  if (QWindow* handle = w->windowHandle(); handle && !x11::connected() && handle->startSystemMove())
    return 0;
  POINT cursor = GetCursorPos();
  if (const auto& press = PressTracker::instance().lastPress)
    cursor = {press->x(), press->y()};
  const RECT r = GetWindowRect(hwnd);
  new ManualMove(hwnd, {cursor.x - r.left, cursor.y - r.top}); // ends itself on release
  return 0;
}

} // namespace detail

bool movedByUser(HWND hwnd) {
  if (!detail::currentToolkitEvent(hwnd, WM_MOVE) || ManualMove::running())
    return false;
  QWidget* w = detail::qtWidget(hwnd);
  QWindow* handle = w ? w->windowHandle() : nullptr;
  return handle && handle->handle() &&
         detail::x11::pointerButtonHeld(std::uint32_t(handle->winId()));
}

} // namespace win
