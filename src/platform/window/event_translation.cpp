// Qt events to messages: which translation an event takes, and what they all share.
#include "platform/qt/event_translation.h"

#include "platform/window/application.h"

namespace win::detail {

// Walks up the parent chain to the nearest bridge with a handle, so Qt's inner child widgets
// report their window's handle; 0 when no ancestor is bridged.
HWND hwndOfWidget(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* b = dynamic_cast<BridgeBase*>(w); b && b->hwnd)
      return b->hwnd;
  return 0;
}

// Exceptions from message handlers stop here instead of unwinding through Qt's event dispatch.
// Both cases clear defaultReached, so finish accepts the event rather than passing it on to Qt's
// default handling.
LRESULT runChain(ToolkitEvent& ev, WPARAM wParam, LPARAM lParam) {
  try {
    return dispatchToolkit(ev, wParam, lParam);
  } catch (const ProgramEnd&) {
    ev.defaultReached = false;
  } catch (...) {
    reportEscapedError("a window message");
    ev.defaultReached = false;
  }
  return 0;
}

// When the window went away during dispatch, the bridge is not touched and the event counts as
// handled.
bool EventContext::finish(const ToolkitEvent& ev, QEvent* e) const {
  if (gone())
    return true;
  if (ev.defaultReached)
    return bridge->baseEvent(e);
  e->accept();
  return true;
}

bool translateEvent(BridgeBase* bridge, QWidget* self, QWidget* coords, QEvent* e) {
  const HWND hwnd = bridge->hwnd;
  // Without a live handle, the event goes straight to Qt's own handling.
  if (!hwnd || !IsWindow(hwnd))
    return bridge->baseEvent(e);
  EventContext c{bridge, self, coords, hwnd, self};
  switch (e->type()) {
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
    return translateMouse(c, e);
  case QEvent::Wheel:
    return translateWheel(c, e);
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    return translateKey(c, e);
  case QEvent::InputMethod:
    return translateInputMethod(c, e);
  case QEvent::FocusIn:
  case QEvent::FocusOut:
    return translateFocus(c, e);
  case QEvent::Resize:
  case QEvent::Move:
    return translateGeometry(c, e);
  case QEvent::Paint:
    return translatePaint(c, e);
  case QEvent::Close:
    return translateClose(c, e);
  case QEvent::WindowActivate:
  case QEvent::WindowDeactivate:
    return translateActivation(c, e);
  case QEvent::Leave:
  case QEvent::Hide:
    return translateLeave(c, e);
  case QEvent::WindowStateChange:
    return translateWindowState(c, e);
  // Event types with no translation keep Qt's behaviour.
  default:
    return bridge->baseEvent(e);
  }
}

} // namespace win::detail
