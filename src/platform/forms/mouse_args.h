#pragma once
// The Button and Shift arguments the runtime gives its mouse and key events: Button 1 left,
// 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt, added together.
#include "platform/window/messages.h"

namespace forms {

// The runtime's mouse event a window message raises (a double click raises none of them).
enum class MouseEvent { None, Down, Move, Up };
MouseEvent mouseEventOf(win::UINT message);

struct MouseArgs {
  int Button = 0;
  int Shift = 0;
};

// For a press or release, Button is the button the message names; for a move, the buttons held,
// added together; 0 for any other message. Shift and Ctrl come from the message's key bits,
// Alt (which mouse messages do not carry) from altDown.
MouseArgs mouseArgs(win::UINT message, win::WPARAM keyBits, bool altDown);
// The same with the Alt key as it is now.
MouseArgs mouseArgs(win::UINT message, win::WPARAM keyBits);

// The Shift argument of a key event: the modifier keys as they are now.
int keyShiftState();

} // namespace forms
