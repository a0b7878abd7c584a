#pragma once
// Whether a key or mouse button is down now (GetAsyncKeyState's answer reduced to down / up):
// VK_SHIFT, VK_CONTROL, VK_MENU and the mouse buttons VK_LBUTTON, VK_RBUTTON, VK_MBUTTON.
namespace win {

bool isKeyDown(int virtualKey);

} // namespace win
