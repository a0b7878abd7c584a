/*
 * Simulates mouse and keyboard input on windows by building Qt events and sending them
 * synchronously to the widgets behind window handles. Coordinates default to the client centre,
 * and the handle is then replaced by the child window at that point. Typing into a window with an
 * empty class name goes to an EDIT inside it. Because sendEvent runs handlers before returning, a
 * window can be destroyed between press and release, so the window is checked again between the
 * two.
 */
#include "platform/window/input.h"

#include "platform/qt/virtual_keys.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace win {
// From the bridge: the widget of a window.
QWidget* widgetOfWindow(HWND hwnd);
} // namespace win

namespace win::input {
namespace {

// 2 is the right button, 4 the middle one, and any other value the left.
Qt::MouseButton qtButton(int button) {
  return button == 2 ? Qt::RightButton : button == 4 ? Qt::MiddleButton : Qt::LeftButton;
}

void sendMouse(HWND hwnd, QEvent::Type type, POINT p, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QWidget* w = widgetOfWindow(hwnd);
  if (!w)
    return;
  QWidget* target = w;
  QPoint local(p.x, p.y);
  // A scroll area takes mouse input on its viewport, so the point is moved into viewport
  // coordinates.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    target = area->viewport();
    local = target->mapFrom(w, local);
  }
  QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held,
                Qt::NoModifier);
  QCoreApplication::sendEvent(target, &e);
}

POINT resolve(HWND& hwnd, int x, int y) {
  const RECT r = GetClientRect(hwnd);
  // A negative coordinate means the centre, e.g. a 200×100 client area with x = y = -1 gives (100,
  // 50).
  POINT p{x < 0 ? r.width() / 2 : x, y < 0 ? r.height() / 2 : y};
  // hwnd is passed by reference, so the caller's handle becomes the child window found at the
  // point.
  hwnd = childWindowAt(hwnd, p);
  return p;
}

void sendKey(HWND hwnd, int qtKey, const QString& text, Qt::KeyboardModifiers mods) {
  QWidget* w = widgetOfWindow(hwnd);
  if (!w)
    return;
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(w, &press);
  // The press handler may have destroyed the window, so the widget is looked up again before the
  // release.
  if (!(w = widgetOfWindow(hwnd)))
    return;
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

} // namespace

// Only a window with an empty class name is searched. Its direct children are tried first, then
// the first EDIT found deeper through each child in turn. When no EDIT is found, the window itself
// is returned.
HWND keyTarget(HWND hwnd) {
  if (GetClassName(hwnd) != u"")
    return hwnd;
  for (HWND c : childWindows(hwnd))
    if (GetClassName(c) == u"EDIT")
      return c;
  for (HWND c : childWindows(hwnd))
    if (HWND inner = keyTarget(c); GetClassName(inner) == u"EDIT")
      return inner;
  return hwnd;
}

void click(HWND hwnd, int x, int y, int button) {
  const POINT p = resolve(hwnd, x, y);
  const Qt::MouseButton b = qtButton(button);
  sendMouse(hwnd, QEvent::MouseButtonPress, p, b, b);
  // The release is sent only if the press left the window alive.
  if (IsWindow(hwnd))
    sendMouse(hwnd, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}

void doubleClick(HWND hwnd, int x, int y) {
  const POINT p = resolve(hwnd, x, y);
  sendMouse(hwnd, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  sendMouse(hwnd, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  sendMouse(hwnd, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  // Press, release, double-click and release is the sequence Qt delivers for a real double click.
  sendMouse(hwnd, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void mouseMove(HWND hwnd, int x, int y) {
  const POINT p = resolve(hwnd, x, y);
  sendMouse(hwnd, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}

void typeText(HWND hwnd, const std::u16string& text) {
  const HWND target = keyTarget(hwnd);
  for (char16_t c : text) {
    int key = Qt::Key_unknown;
    // CR and LF both become Return, and LF is sent as CR text.
    if (c == u'\r' || c == u'\n')
      key = Qt::Key_Return;
    else if (c == u'\b')
      key = Qt::Key_Backspace;
    else if (c < 0x80)
      key = QChar(c).toUpper().unicode();
    sendKey(target, key, QString(QChar(c == u'\n' ? u'\r' : c)), Qt::NoModifier);
  }
}

void pressKey(HWND hwnd, int vk, bool shift, bool control, bool alt) {
  Qt::KeyboardModifiers mods;
  if (shift)
    mods |= Qt::ShiftModifier;
  if (control)
    mods |= Qt::ControlModifier;
  if (alt)
    mods |= Qt::AltModifier;
  const int key = detail::qtKeyFromVirtualKey(vk);
  QString text;
  // With control, a letter gives its control character, e.g. 'C' gives 3, while a digit stays
  // itself. Without control, letters are lowercased unless shift is held ('A' + 32 is 'a'), and
  // digits are sent as they are.
  if (vk == VK_BACK)
    text = QString(QChar(8));
  else if (vk == VK_RETURN)
    text = QString(QChar(13));
  else if (vk == VK_ESCAPE)
    text = QString(QChar(27));
  else if (vk == VK_SPACE)
    text = " ";
  else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
    text = control ? QString(QChar(char16_t(vk >= 'A' ? vk - 'A' + 1 : vk)))
                   : QString(QChar(char16_t(shift || vk < 'A' ? vk : vk + 32)));
  sendKey(keyTarget(hwnd), key, text, mods);
}

void moveFocus(bool backwards) {
  QWidget* w = QApplication::focusWidget();
  if (!w)
    return;
  QWidget* next = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
  // Skips widgets that take no tab focus or are disabled or hidden; a full circle back to w stops
  // the search.
  while (next && next != w &&
         !(next->focusPolicy() & Qt::TabFocus && next->isEnabled() && next->isVisible()))
    next = backwards ? next->previousInFocusChain() : next->nextInFocusChain();
  if (next)
    next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

} // namespace win::input
