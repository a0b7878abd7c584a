/*
 * Answers whether Shift, Control, Alt or a mouse button is down from Qt's live state; every other
 * virtual key reads as up.
 */
#include "platform/window/key_state.h"

#include "platform/window/messages.h"

#include <QGuiApplication>

namespace win {

bool isKeyDown(int vk) {
  // Without an application object Qt has no state to ask, so every key reads as up.
  if (!QGuiApplication::instance())
    return false;
  // Modifiers are queried from the window system now, not taken from the last event.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (vk) {
  case VK_SHIFT:
    return mods & Qt::ShiftModifier;
  case VK_CONTROL:
    return mods & Qt::ControlModifier;
  case VK_MENU:
    return mods & Qt::AltModifier;
  case VK_LBUTTON:
    return buttons & Qt::LeftButton;
  case VK_RBUTTON:
    return buttons & Qt::RightButton;
  case VK_MBUTTON:
    return buttons & Qt::MiddleButton;
  default:
    return false;
  }
}

} // namespace win
