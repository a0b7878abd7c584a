#pragma once
// GetP: the colour that a skin's name spells.
#include <cstdint>
#include <string>

namespace app {

// "BG" + RRGGBB -> red + 256 x green + 65536 x blue. A channel whose two digits are missing or
// not hexadecimal is 0.
std::int32_t ColorFromSkinName(const std::u16string& skinName);

} // namespace app
