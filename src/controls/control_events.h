#pragma once
// The events the skinned controls raise to their form, and the raising of the mouse and key
// events from the runtime's arguments: handlers take 16-bit values by reference and may change
// them, and a key code a handler changes goes back to the runtime.
#include <cstdint>
#include <functional>

namespace controls {

using MouseEvent =
    std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)>;
using KeyEvent = std::function<void(std::int16_t& KeyCode, std::int16_t& Shift)>;
using KeyPressEvent = std::function<void(std::int16_t& KeyAscii)>;

void raiseMouse(const MouseEvent& event, int button, int shift, float x, float y);
void raiseKey(const KeyEvent& event, int& keyCode, int shift);
void raiseKeyPress(const KeyPressEvent& event, int& keyAscii);

} // namespace controls
