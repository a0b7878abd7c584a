// Mouse buttons, moves and the wheel as mouse messages: MK_* bits, signed 16-bit positions.
#include "platform/qt/event_translation.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdint>

namespace win::detail {
namespace {

// Builds the MK_* part of a mouse message's wParam. Buttons other than left, right and middle add
// no bit, and neither do modifiers other than Shift and Control; for example, left button with
// Control gives MK_LBUTTON | MK_CONTROL.
WPARAM keyStateBits(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM bits = 0;
  if (buttons & Qt::LeftButton)
    bits |= MK_LBUTTON;
  if (buttons & Qt::RightButton)
    bits |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton)
    bits |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier)
    bits |= MK_SHIFT;
  if (mods & Qt::ControlModifier)
    bits |= MK_CONTROL;
  return bits;
}

// Right maps to column 1 and middle to column 2. Any other button, including none on a move, falls
// to the left column 0. Event types other than press, release and double click become
// WM_MOUSEMOVE.
UINT mouseMessage(QEvent::Type type, Qt::MouseButton button) {
  const int column = button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr UINT kDbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (type) {
  case QEvent::MouseButtonPress:
    return kDown[column];
  case QEvent::MouseButtonRelease:
    return kUp[column];
  case QEvent::MouseButtonDblClick:
    return kDbl[column];
  default:
    return WM_MOUSEMOVE;
  }
}

} // namespace

bool translateMouse(EventContext& c, QEvent* e) {
  if (!c.self->isEnabled())
    return c.bridge->baseEvent(
        e); // a disabled window (or one inside a disabled one) takes no input
  auto* me = static_cast<QMouseEvent*>(e);
  QPoint pos = me->position().toPoint();
  // The position arrives in the pixel space of coords, which differs from self for a scroll area's
  // viewport; mapping it makes lParam relative to the bridged window.
  if (c.coords != c.self)
    pos = c.coords->mapTo(c.self, pos);
  if (e->type() == QEvent::MouseButtonPress)
    SetCapture(c.hwnd); // as Qt grabs the mouse on a press
  ToolkitEvent ev{c.hwnd, mouseMessage(e->type(), me->button()), false, e};
  runChain(ev, keyStateBits(me->buttons(), me->modifiers()), MAKELPARAM(pos.x(), pos.y()));
  // Capture ends only when no button is left down and this window still holds it, because a
  // handler may have moved or released it during the chain.
  if (e->type() == QEvent::MouseButtonRelease && !me->buttons() && GetCapture() == c.hwnd)
    ReleaseCapture();
  return c.finish(ev, e);
}

bool translateWheel(EventContext& c, QEvent* e) {
  auto* we = static_cast<QWheelEvent*>(e);
  // The wheel message carries a screen position, unlike the button messages, which are
  // client-relative.
  const QPoint g = we->globalPosition().toPoint();
  // The vertical delta is cut to a signed 16-bit value in the high word. For example, -120 becomes
  // 0xFF88 there, with the MK_* bits below it.
  const WPARAM wp = (WPARAM(std::uint16_t(std::int16_t(we->angleDelta().y()))) << 16) |
                    keyStateBits(we->buttons(), we->modifiers());
  ToolkitEvent ev{c.hwnd, WM_MOUSEWHEEL, false, e};
  runChain(ev, wp, MAKELPARAM(g.x(), g.y()));
  return c.finish(ev, e);
}

} // namespace win::detail
