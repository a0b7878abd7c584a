#pragma once
// The system ANSI code page of this program: Windows-1251, fixed at start.
#include <string>
#include <string_view>

namespace win {

// One byte per 16-bit unit; a unit the code page lacks becomes the default character "?".
std::string toAnsi(std::u16string_view text);
// The position of the first unit that toAnsi would turn into "?", npos when every one fits.
std::size_t firstNonAnsi(std::u16string_view text);
// Every byte maps to one unit; the one byte 1251 leaves undefined (0x98) maps to U+0098 and
// back, so every byte string survives a round trip.
std::u16string fromAnsi(std::string_view bytes);

// UTF-8 <-> UTF-16 for the layer's own use (Qt, curl, file names); invalid input is replaced.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

} // namespace win
