#pragma once
// Image bytes (BMP, PNG, ICO, JPEG as the toolkit reads them, GIF by giflib) as 32-bpp pixels, for
// controls that blend pictures themselves. Malformed data give no pixels, never a crash.
#include <cstdint>
#include <string_view>
#include <vector>

namespace win {

struct ImagePixels {
  int width = 0;
  int height = 0;
  // Rows top-down; each pixel blue, green, red, alpha bytes, colours premultiplied by alpha.
  std::vector<std::uint32_t> pixels;
  bool isBitmap = false; // BMP data: no alpha of their own
  explicit operator bool() const { return width > 0 && height > 0; }
};

ImagePixels decodeImagePixels(std::string_view bytes);

} // namespace win
