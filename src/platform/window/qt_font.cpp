/*
 * Turns the layer's font descriptions and color values into the Qt font and color objects that
 * widgets draw with.
 */
#include "platform/qt/qt_font.h"

#include "platform/codepage/codepage.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text.h"

#include <cmath>

namespace win::detail {

QFont qtFont(const FontSpec& font) {
  // Clamped to at least one pixel, so a zero or negative size still gives a usable pixel size.
  const int pixels = std::max(1, pointsToPixels(font.size));
  QFont f(QString::fromStdU16String(mapFontFamily(font.name, pixels, font.bold)));
  f.setPixelSize(pixels);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikethrough);
  return f;
}

QColor qtColor(std::uint32_t colorRef) {
  colorRef = rgbOfColorValue(colorRef);
  // The low byte is red, the next green, the third blue.
  return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace win::detail
