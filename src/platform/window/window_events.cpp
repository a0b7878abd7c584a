// What happens to a window as a whole: focus, size and place, paint, close, activation and the
// mouse leaving it.
#include "platform/qt/event_translation.h"

#include <QWindowStateChangeEvent>

namespace win::detail {

bool takeMouseLeave(HWND hwnd);

bool translateFocus(EventContext& c, QEvent* e) {
  ToolkitEvent ev{c.hwnd, e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS, false, e};
  runChain(ev, 0, 0);
  return c.passOn(e);
}

// A top-level window's place as its record holds it, not as GetWindowRect reads it: that comes
// from the toolkit, which already holds a move the window manager made (a drag by the caption)
// that the window has not been told of.
namespace {
bool movedByToolkit(HWND hwnd, const QRect& g) {
  const RECT known = recordedRect(hwnd);
  return known.left != g.x() || known.top != g.y();
}
} // namespace

// Only changes the window's record does not know yet are reported: a move or resize asked for
// by code was told already.
bool translateGeometry(EventContext& c, QEvent* e) {
  const QRect g = c.self->geometry();
  const RECT r = GetClientRect(c.hwnd);
  const RECT w = GetWindowRect(c.hwnd);
  if (e->type() == QEvent::Resize && (r.width() != g.width() || r.height() != g.height())) {
    POINT origin{w.left, w.top};
    if (HWND parent = GetParent(c.hwnd))
      ScreenToClient(parent, origin);
    const bool topLevel = c.self->isWindow();
    noteGeometry(c.hwnd, topLevel ? g.x() : origin.x, topLevel ? g.y() : origin.y, g.width(),
                 g.height());
    ToolkitEvent ev{c.hwnd, WM_SIZE, false, e};
    runChain(ev, c.self->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
             MAKELPARAM(g.width(), g.height()));
  } else if (e->type() == QEvent::Move && c.self->isWindow() && movedByToolkit(c.hwnd, g)) {
    noteGeometry(c.hwnd, g.x(), g.y(), g.width(), g.height());
    ToolkitEvent ev{c.hwnd, WM_MOVE, false, e};
    runChain(ev, 0, MAKELPARAM(g.x(), g.y()));
  }
  return c.passOn(e);
}

bool translatePaint(EventContext& c, QEvent* e) {
  ToolkitEvent ev{c.hwnd, WM_PAINT, false, e};
  runChain(ev, 0, 0);
  return c.passOn(e); // the widget always shows its surface
}

// The window manager's close: the window goes only when the chain lets WM_CLOSE through.
bool translateClose(EventContext& c, QEvent* e) {
  e->ignore();
  ToolkitEvent ev{c.hwnd, WM_CLOSE, false, e};
  runChain(ev, 0, 0);
  if (!c.gone() && ev.defaultReached)
    DestroyWindow(c.hwnd);
  return true;
}

bool translateActivation(EventContext& c, QEvent* e) {
  if (!c.self->isWindow())
    return c.bridge->baseEvent(e);
  const bool active = e->type() == QEvent::WindowActivate;
  ToolkitEvent nc{c.hwnd, WM_NCACTIVATE, false, e};
  runChain(nc, active ? 1 : 0, 0);
  if (c.gone())
    return true;
  ToolkitEvent ev{c.hwnd, WM_ACTIVATE, false, e};
  runChain(ev, active ? WA_ACTIVE : WA_INACTIVE, 0);
  // A window manager that raised the owner over its owned windows (it did not know them as
  // its own) has them put back above it.
  if (active && !c.gone())
    noteActivated(c.hwnd);
  return c.passOn(e);
}

// A top-level window minimised or brought back hears WM_SIZE, as on the platform, though its
// widget keeps its size: a window that draws itself on a resize (a skinned frame) then shows
// its normal look again. Minimised, the client size is reported as 0 by 0.
bool translateWindowState(EventContext& c, QEvent* e) {
  if (!c.self->isWindow())
    return c.bridge->baseEvent(e);
  noteWindowState(c.hwnd);
  const bool wasMinimized =
      static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
  const bool r = c.passOn(e);
  const bool minimized = c.self->isMinimized();
  if (c.gone() || minimized == wasMinimized)
    return r;
  const RECT client = GetClientRect(c.hwnd);
  ToolkitEvent ev{c.hwnd, WM_SIZE, false, e};
  runChain(ev, minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
           minimized ? 0 : MAKELPARAM(client.width(), client.height()));
  return r;
}

// One WM_MOUSELEAVE per TrackMouseLeave: when the cursor leaves the window, and when the window
// is hidden or minimised under it (its widget hears Hide, also when a parent or its top-level
// window goes), since the cursor is then over it no more.
bool translateLeave(EventContext& c, QEvent* e) {
  if (takeMouseLeave(c.hwnd)) {
    try {
      SendMessage(c.hwnd, WM_MOUSELEAVE, 0, 0);
    } catch (...) {
      reportEscapedError("a window message");
    }
  }
  return c.passOn(e);
}

} // namespace win::detail
