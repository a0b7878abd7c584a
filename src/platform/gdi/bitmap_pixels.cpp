/*
 * Reads one pixel of a bitmap of any supported depth as a 0x00RRGGBB-style value, blue lowest.
 * Rows are taken from the bottom when the bitmap is stored bottom-up.
 */
#include "platform/gdi/gdi_objects.h"

namespace win::gdi_detail {

std::uint32_t BitmapObject::pixel(int x, int y) const {
  if (!storage || x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  const std::uint8_t* row =
      bits() + std::size_t(stride) * std::size_t(bottomUp ? height - 1 - y : y);
  switch (bitCount) {
  case 32:
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  case 24: {
    const std::uint8_t* p = row + std::size_t(x) * 3;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
  }
  case 1:
  case 4:
  case 8: {
    const std::size_t bit = std::size_t(x) * std::size_t(bitCount);
    // Example: 4 bpp, x = 3 gives bit 12, so the low nibble of byte 1.
    const unsigned index = (row[bit / 8] >> (8 - bitCount - int(bit % 8))) & ((1u << bitCount) - 1);
    if (colors.empty())
      return bitCount == 1 && index ? 0x00FFFFFFu : 0;
    if (index >= colors.size())
      return 0;
    const RGBQUAD& c = colors[index];
    return std::uint32_t(c.rgbBlue) | std::uint32_t(c.rgbGreen) << 8 |
           std::uint32_t(c.rgbRed) << 16;
  }
  default:
    return 0;
  }
}

} // namespace win::gdi_detail
