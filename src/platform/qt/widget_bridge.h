#pragma once
// Inside the layer: the widgets that show windows. Each one turns its Qt events into messages
// that run through its window's chain; what reaches DefWindowProc goes on to the widget's own
// handling (baseEvent).
#include "platform/window/types.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace win::detail {

class BridgeBase {
public:
  virtual ~BridgeBase() = default;
  HWND hwnd = 0;
  // The widget's own handling of an event, bypassing the translation.
  virtual bool baseEvent(QEvent* e) = 0;
};

// The window of a widget or of the nearest bridged widget that holds it (0 for none).
HWND hwndOfWidget(QWidget* widget);

// Runs the window's chain for one Qt event of `self`; `coords` is the widget whose pixel space
// the mouse position is in. Returns what QWidget::event would.
bool translateEvent(BridgeBase* bridge, QWidget* self, QWidget* coords, QEvent* e);

template <class Base> class Bridge : public Base, public BridgeBase {
public:
  template <class... Args>
  explicit Bridge(HWND h, Args&&... args) : Base(std::forward<Args>(args)...) {
    hwnd = h;
    this->setMouseTracking(true);
    this->setAttribute(Qt::WA_Hover, false);
  }
  bool event(QEvent* e) override { return translateEvent(this, this, this, e); }
  bool baseEvent(QEvent* e) override { return Base::event(e); }
};

// Scroll areas get their mouse and paint events on the viewport.
template <class Base> class ScrollBridge : public Bridge<Base> {
public:
  using Bridge<Base>::Bridge;
  bool viewportEvent(QEvent* e) override {
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
      inViewport_ = true;
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{inViewport_};
      return translateEvent(this, this, this->viewport(), e);
    }
    default:
      return Base::viewportEvent(e);
    }
  }
  bool baseEvent(QEvent* e) override {
    return inViewport_ ? Base::viewportEvent(e) : Base::event(e);
  }

private:
  bool inViewport_ = false;
};

// Check marks take a click anywhere on their window, as the platform's buttons do.
template <class Base> class MarkBridge final : public Bridge<Base> {
public:
  using Bridge<Base>::Bridge;

protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

} // namespace win::detail
