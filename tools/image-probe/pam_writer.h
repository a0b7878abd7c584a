#pragma once
// Writes an image of the suite as PAM (TUPLTYPE RGB_ALPHA): rows top to bottom, colours straight.
#include "imaging/dib/c32bpp_dib.h"

#include <string>

namespace probe {

// False when the file cannot be written.
bool writePam(const imaging::c32bppDIB& image, const std::string& path);

// The straight colour of a premultiplied byte, rounded to the nearest.
inline std::uint8_t unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
  if (alpha == 0)
    return 0;
  const unsigned value = (unsigned(colour) * 255 + alpha / 2) / alpha;
  return std::uint8_t(value > 255 ? 255 : value);
}

} // namespace probe
