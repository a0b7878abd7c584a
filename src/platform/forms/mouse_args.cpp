/*
 * Maps mouse window messages onto the runtime's mouse events and their Button and Shift arguments.
 * The button comes from the message itself or its key bits, and Shift and Ctrl from the key bits.
 * Alt comes from the caller or from the keyboard's current state.
 */
#include "platform/forms/mouse_args.h"

#include "platform/window/key_state.h"

namespace forms {
namespace {

constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

int heldButtons(win::WPARAM keyBits) {
  return ((keyBits & win::MK_LBUTTON) ? kLeftButton : 0) |
         ((keyBits & win::MK_RBUTTON) ? kRightButton : 0) |
         ((keyBits & win::MK_MBUTTON) ? kMiddleButton : 0);
}

int buttonOf(win::UINT message, win::WPARAM keyBits) {
  switch (message) {
  case win::WM_LBUTTONDOWN:
  case win::WM_LBUTTONUP:
  case win::WM_LBUTTONDBLCLK:
    return kLeftButton;
  case win::WM_RBUTTONDOWN:
  case win::WM_RBUTTONUP:
  case win::WM_RBUTTONDBLCLK:
    return kRightButton;
  case win::WM_MBUTTONDOWN:
  case win::WM_MBUTTONUP:
  case win::WM_MBUTTONDBLCLK:
    return kMiddleButton;
  case win::WM_MOUSEMOVE:
    // A move has no button of its own, so Button adds up the buttons held: left and right held
    // give 3.
    return heldButtons(keyBits);
  default:
    return 0;
  }
}

} // namespace

// Double clicks fall to None here, although buttonOf still names their button.
MouseEvent mouseEventOf(win::UINT message) {
  switch (message) {
  case win::WM_LBUTTONDOWN:
  case win::WM_RBUTTONDOWN:
  case win::WM_MBUTTONDOWN:
    return MouseEvent::Down;
  case win::WM_MOUSEMOVE:
    return MouseEvent::Move;
  case win::WM_LBUTTONUP:
  case win::WM_RBUTTONUP:
  case win::WM_MBUTTONUP:
    return MouseEvent::Up;
  default:
    return MouseEvent::None;
  }
}

MouseArgs mouseArgs(win::UINT message, win::WPARAM keyBits, bool altDown) {
  const int shift = ((keyBits & win::MK_SHIFT) ? kShiftMask : 0) |
                    ((keyBits & win::MK_CONTROL) ? kCtrlMask : 0) | (altDown ? kAltMask : 0);
  return {buttonOf(message, keyBits), shift};
}

MouseArgs mouseArgs(win::UINT message, win::WPARAM keyBits) {
  // Mouse messages carry no Alt bit, so the key's state at the time of the call stands in for it.
  return mouseArgs(message, keyBits, win::isKeyDown(win::VK_MENU));
}

int keyShiftState() {
  return (win::isKeyDown(win::VK_SHIFT) ? kShiftMask : 0) |
         (win::isKeyDown(win::VK_CONTROL) ? kCtrlMask : 0) |
         (win::isKeyDown(win::VK_MENU) ? kAltMask : 0);
}

} // namespace forms
