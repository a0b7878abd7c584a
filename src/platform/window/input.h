#pragma once
// Synthetic input that takes the user's road: Qt events handed to the window's widget, turned
// into messages by the bridge and run through every hook and procedure. Tests drive windows with
// it; the controls' keystroke sender (Tab / Shift+Tab) uses moveFocus.
#include "platform/window/types.h"

#include <string>

namespace win::input {

// A press and release of `button` (1 left, 2 right, 4 middle) at a client point of `hwnd`
// (its centre by default), delivered to the deepest window there.
void click(HWND hwnd, int x = -1, int y = -1, int button = 1);
void doubleClick(HWND hwnd, int x = -1, int y = -1);
// A move with no button held, at a client point.
void mouseMove(HWND hwnd, int x, int y);
// Each character as a key press and release, to the window that takes keys inside `hwnd` (an
// edit field it holds, else itself). "\r" is Enter, "\b" Backspace.
void typeText(HWND hwnd, const std::u16string& text);
// One key by virtual-key code, with modifiers.
void pressKey(HWND hwnd, int vk, bool shift = false, bool control = false, bool alt = false);
// Moves the keyboard focus to the next (or previous) control, as Tab and Shift+Tab do.
void moveFocus(bool backwards);
// The window inside `hwnd` that takes the keys.
HWND keyTarget(HWND hwnd);

} // namespace win::input
