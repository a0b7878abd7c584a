#include "platform/window/qt_font.h"

#include "platform/codepage/codepage.h"
#include "platform/gdi/text.h"

#include <array>
#include <cmath>

namespace win::detail {

QFont qtFont(const FontSpec& font) {
  const int pixels = std::max(1, pointsToPixels(font.size));
  QFont f(QString::fromStdU16String(mapFontFamily(font.name, pixels)));
  f.setPixelSize(pixels);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikethrough);
  return f;
}

std::uint32_t systemColorRgb(int index) {
  // The classic Windows scheme, fixed.
  static constexpr std::array<std::uint32_t, 31> kScheme{
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
      0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
      0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
      0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF6633, 0xC8D0D4};
  return index >= 0 && index < int(kScheme.size()) ? kScheme[size_t(index)] : 0;
}

QColor qtColor(std::uint32_t colorRef) {
  if (colorRef & 0x80000000u)
    colorRef = systemColorRgb(int(colorRef & 0xFF));
  return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace win::detail
