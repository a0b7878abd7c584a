// What every window shown by a widget does alike: place, show, enable, focus, stack, cursor.
#include "platform/qt/qt_peer.h"

#include "platform/qt/cursor_qt.h"
#include "platform/qt/virtual_keys.h"
#include "platform/qt/x11_requests.h"

#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace win::detail {

QtPeer::~QtPeer() {
  if (widget_) {
    bridge_->hwnd = 0;
    widget_->hide();
    widget_->deleteLater(); // it may be inside its own event handler
  }
}

void QtPeer::setVisible(bool visible) {
  if (!widget_->isWindow()) {
    widget_->setVisible(visible);
    return;
  }
  // A window taken off the screen and shown again (hidden to the tray, minimised with its
  // owner) has the focus back on the control the user left it on.
  if (!visible && widget_->isVisible())
    hiddenFocus_ = widget_->focusWidget();
  if (visible && widget_->isMinimized()) {
    widget_->showNormal();
  } else {
    if (visible && !widget_->isVisible() && widget_->windowType() == Qt::Tool)
      widget_->createWinId(); // an owned window's state is set before its first map as well
    bool owned = false;
    if (visible && !widget_->isVisible() && widget_->windowHandle() &&
        widget_->windowHandle()->handle()) {
      const auto window = std::uint32_t(widget_->windowHandle()->winId());
      x11::startNormal(window);
      owned = widget_->windowType() == Qt::Tool; // an owned window
      if (owned)
        x11::keepOffWindowLists(window);
    }
    widget_->setVisible(visible);
    if (owned)
      x11::askSkipTaskbar(std::uint32_t(widget_->windowHandle()->winId()));
  }
  if (visible) {
    QPointer<QWidget> focus = std::exchange(hiddenFocus_, nullptr);
    if (focus && focus->isEnabled() && focus->isVisible())
      focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void QtPeer::setEnabled(bool enabled) {
  if (!enabled) {
    // The platform keeps the focus where it was while a handler disables and enables its own
    // button; Qt would pass it on to the next control. So it is parked, then given back.
    QWidget* focused = widget_->window()->focusWidget();
    if (focused && (focused == widget_ || widget_->isAncestorOf(focused))) {
      parkedFocus_ = focused;
      focused->clearFocus();
    }
    widget_->setEnabled(false);
    return;
  }
  widget_->setEnabled(true);
  QPointer<QWidget> parked = std::exchange(parkedFocus_, nullptr);
  // Given back only when nothing else took the focus meanwhile.
  if (parked && parked->isEnabled() && !widget_->window()->focusWidget())
    parked->setFocus(Qt::OtherFocusReason);
}

void QtPeer::setSizeLimits(POINT min, POINT max) {
  // As size hints the window manager keeps them when the user resizes the window.
  if (widget_->isWindow()) {
    widget_->setMinimumSize(min.x, min.y);
    widget_->setMaximumSize(max.x, max.y);
  }
}

void QtPeer::setText(const std::u16string& text) {
  if (widget_->isWindow())
    widget_->setWindowTitle(QString::fromStdU16String(text));
}

void QtPeer::raise() {
  // Stacking means something for a shown top-level window only; a hidden one is stacked when
  // it is shown (ShowWindow raises what it owns).
  if (widget_->isWindow() && widget_->isVisible())
    widget_->raise();
  widget_->activateWindow();
}

void QtPeer::stackUnder(Peer& above) {
  auto* a = dynamic_cast<QtPeer*>(&above);
  if (!a || !widget_->isWindow() || !widget_->isVisible() || !a->widget_->isVisible())
    return;
  // Where the window manager keeps them together itself, restacking is left alone: a manager
  // may take a raised window for one to focus.
  const std::vector<std::uint32_t> order =
      x11::clientStacking(std::uint32_t(widget_->windowHandle()->winId()));
  const auto mine = std::find(order.begin(), order.end(), widget_->windowHandle()->winId());
  const auto theirs = std::find(order.begin(), order.end(), a->widget_->windowHandle()->winId());
  if (mine != order.end() && theirs != order.end() && mine + 1 == theirs)
    return;
  widget_->raise();
  a->widget_->raise();
}

void QtPeer::setCursor(HCURSOR cursor) {
  if (const auto shape = qtCursorFor(cursor))
    widget_->setCursor(*shape);
  else
    widget_->unsetCursor();
}

void QtPeer::setOwner(Peer* owner) {
  auto* o = dynamic_cast<QtPeer*>(owner);
  const bool shown = widget_->isVisible();
  // An owned window stays above its owner (transient for it) and has no taskbar entry of
  // its own, as owned windows on the original platform.
  Qt::WindowFlags flags = widget_->windowFlags() | Qt::Window;
  flags.setFlag(Qt::Tool, o != nullptr);
  widget_->setParent(o ? o->widget() : nullptr, flags);
  if (shown)
    widget_->show();
}

POINT QtPeer::mapToScreen(POINT p) const {
  const QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
  return {g.x(), g.y()};
}

LRESULT QtPeer::deliverKey(UINT msg, WPARAM wParam) {
  if (msg == WM_CHAR) {
    const char16_t c = char16_t(wParam);
    QKeyEvent synth(QEvent::KeyPress,
                    c == 8    ? Qt::Key_Backspace
                    : c == 13 ? Qt::Key_Return
                              : Qt::Key_unknown,
                    Qt::NoModifier, QString(QChar(c)));
    bridge_->baseEvent(&synth);
  } else if (msg == WM_KEYDOWN) {
    QKeyEvent synth(QEvent::KeyPress, qtKeyFromVirtualKey(int(wParam)), Qt::NoModifier);
    bridge_->baseEvent(&synth);
  }
  return 0;
}

Qt::WindowFlags titleBarFlags(std::uint32_t style) {
  if (!(style & WS_CAPTION))
    return Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, bool(style & WS_MINIMIZEBOX));
  flags.setFlag(Qt::WindowMaximizeButtonHint, bool(style & WS_MAXIMIZEBOX));
  return flags;
}

void notifyParent(HWND hwnd, int code) {
  const HWND parent = GetParent(hwnd);
  if (!parent)
    return;
  try {
    SendMessage(parent, WM_COMMAND, WPARAM(std::uint32_t(code) << 16), LPARAM(hwnd));
  } catch (...) {
    reportEscapedError("a control notification");
  }
}

} // namespace win::detail
