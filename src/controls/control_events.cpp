/*
 * Narrows int arguments to the 16-bit references that event handlers take, and copies back key
 * values a handler changes.
 */
#include "controls/control_events.h"

#include "platform/forms/control.h"

namespace controls {

void raiseMouse(const MouseEvent& event, int button, int shift, float x, float y) {
  // The casts keep only the low 16 bits. Mouse values that a handler changes are not returned.
  std::int16_t b = static_cast<std::int16_t>(button);
  std::int16_t s = static_cast<std::int16_t>(shift);
  forms::raiseEvent(event, b, s, x, y);
}

void raiseKey(const KeyEvent& event, int& keyCode, int shift) {
  std::int16_t code = static_cast<std::int16_t>(keyCode);
  std::int16_t s = static_cast<std::int16_t>(shift);
  forms::raiseEvent(event, code, s);
  keyCode = code;
}

void raiseKeyPress(const KeyPressEvent& event, int& keyAscii) {
  std::int16_t k = static_cast<std::int16_t>(keyAscii);
  forms::raiseEvent(event, k);
  keyAscii = k;
}

} // namespace controls
