#pragma once
// Inside the layer: one translation per kind of Qt event, each running the window's chain for
// the messages the event stands for. translateEvent (widget_bridge.h) picks one.
#include "platform/qt/widget_bridge.h"
#include "platform/window/backend.h"

#include <QPointer>

namespace win::detail {

// What every translation works with: the window, its widget, and whether either went away
// while the chain ran (a handler may destroy its own window).
struct EventContext {
  BridgeBase* bridge;
  QWidget* self;
  QWidget* coords; // the widget whose pixel space the mouse position is in
  HWND hwnd;
  QPointer<QWidget> alive;
  bool gone() const { return !alive || !bridge->hwnd || !IsWindow(hwnd); }
  // After a chain that stands for the event: the widget's own handling when the chain reached
  // DefWindowProc, else the event is taken.
  bool finish(const ToolkitEvent& ev, QEvent* e) const;
  // After a chain that only reports the event: the widget always handles it.
  bool passOn(QEvent* e) const { return gone() ? true : bridge->baseEvent(e); }
};

// Runs one message for a Qt event; a handler's exception is reported, never passed on to Qt.
LRESULT runChain(ToolkitEvent& ev, WPARAM wParam, LPARAM lParam);

bool translateMouse(EventContext& c, QEvent* e);
bool translateWheel(EventContext& c, QEvent* e);
bool translateKey(EventContext& c, QEvent* e);
bool translateInputMethod(EventContext& c, QEvent* e);
bool translateFocus(EventContext& c, QEvent* e);
bool translateGeometry(EventContext& c, QEvent* e);
bool translatePaint(EventContext& c, QEvent* e);
bool translateClose(EventContext& c, QEvent* e);
bool translateActivation(EventContext& c, QEvent* e);
bool translateLeave(EventContext& c, QEvent* e);
bool translateWindowState(EventContext& c, QEvent* e);

} // namespace win::detail
