#pragma once
// DrawText's arrangement of text in a rectangle: lines split at CR/LF (unless single-line) and,
// with DT_WORDBREAK, at spaces where a line would pass the right edge (a word wider than the
// rectangle stays whole); "&x" marks x as the access key (underlined) and "&&" stands for one
// "&" unless DT_NOPREFIX; DT_CENTER and DT_RIGHT place each line; DT_VCENTER and DT_BOTTOM act
// only with DT_SINGLELINE; DT_END_ELLIPSIS cuts a single line that is too wide and ends it in
// "...". DT_CALCRECT changes only the right and bottom edges of the rectangle.
#include "platform/gdi/text_measure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

inline constexpr std::uint32_t DT_TOP = 0x0;
inline constexpr std::uint32_t DT_LEFT = 0x0;
inline constexpr std::uint32_t DT_CENTER = 0x1;
inline constexpr std::uint32_t DT_RIGHT = 0x2;
inline constexpr std::uint32_t DT_VCENTER = 0x4;
inline constexpr std::uint32_t DT_BOTTOM = 0x8;
inline constexpr std::uint32_t DT_WORDBREAK = 0x10;
inline constexpr std::uint32_t DT_SINGLELINE = 0x20;
inline constexpr std::uint32_t DT_EXPANDTABS = 0x40;
inline constexpr std::uint32_t DT_NOCLIP = 0x100;
inline constexpr std::uint32_t DT_CALCRECT = 0x400;
inline constexpr std::uint32_t DT_NOPREFIX = 0x800;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr std::uint32_t DT_HIDEPREFIX = 0x100000;

struct TextLine {
  std::u16string text; // as shown: prefixes taken out
  int x = 0;           // left edge of the line
  int y = 0;           // top of the line
  int width = 0;
  int underline = -1; // index in `text` of the access-key character, -1 for none
};

struct TextLayout {
  std::vector<TextLine> lines;
  int left = 0, top = 0, right = 0, bottom = 0; // what DT_CALCRECT gives
  int height = 0;                               // DrawText's return value
};

// The rectangle is (left, top, right, bottom), right and bottom exclusive.
TextLayout layoutText(const TextMeasure& measure, std::u16string_view text, int left, int top,
                      int right, int bottom, std::uint32_t format);

} // namespace win
