#pragma once
// Colour property values that name a system colour rather than an RGB value: the high bit set and
// the COLOR_* index in the low bits, as forms and controls store them in their properties.
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace win {

constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

constexpr std::uint32_t systemColorValue(int index) {
  return kSystemColorFlag | std::uint32_t(index);
}

constexpr bool isSystemColorValue(std::uint32_t value) {
  return (value & kSystemColorFlag) != 0;
}

constexpr std::uint32_t kWindowBackgroundColor = systemColorValue(5); // COLOR_WINDOW
constexpr std::uint32_t kWindowTextColor = systemColorValue(8);       // COLOR_WINDOWTEXT
constexpr std::uint32_t kHighlightColor = systemColorValue(13);       // COLOR_HIGHLIGHT
constexpr std::uint32_t kButtonFaceColor = systemColorValue(15);      // COLOR_BTNFACE
constexpr std::uint32_t kButtonTextColor = systemColorValue(18);      // COLOR_BTNTEXT

// A colour property value as RGB: a system colour's current RGB (0 for an index outside the
// scheme), any other value as it is.
COLORREF rgbOfColorValue(std::uint32_t value);

} // namespace win
