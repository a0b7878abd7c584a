#pragma once
// Small pictures for the render tests, addressed top-down like the drawing calls.
#include <array>
#include <cstdint>

#include "imaging/dib/pixel_buffer.h"

namespace render_test {

using Bgra = std::array<uint8_t, 4>;

class Picture {
public:
  Picture(int32_t w, int32_t h) { buffer_.allocate(w, h, imaging::BufferKind::kLightCopy); }
  imaging::PixelView view() { return buffer_.view(); }
  imaging::PixelBuffer& buffer() { return buffer_; }
  int32_t width() const { return buffer_.width(); }
  int32_t height() const { return buffer_.height(); }

  uint8_t* at(int32_t x, int32_t y) {
    return buffer_.view().storedRow(buffer_.height() - 1 - y) + size_t(x) * 4;
  }
  Bgra get(int32_t x, int32_t y) {
    const uint8_t* p = at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int32_t x, int32_t y, Bgra v) {
    uint8_t* p = at(x, y);
    for (int k = 0; k < 4; ++k)
      p[k] = v[k];
  }
  void fill(Bgra v) {
    for (int32_t y = 0; y < height(); ++y)
      for (int32_t x = 0; x < width(); ++x)
        set(x, y, v);
  }
  // Every pixel opaque and distinct: blue = x, green = y, red = 100.
  void fillCoordinates() {
    for (int32_t y = 0; y < height(); ++y)
      for (int32_t x = 0; x < width(); ++x)
        set(x, y, {uint8_t(x), uint8_t(y), 100, 255});
  }

private:
  imaging::PixelBuffer buffer_;
};

// Reads pixel (x, y) top-down of any bottom-up 32-bpp buffer.
inline Bgra pixelOf(imaging::PixelBuffer& b, int32_t x, int32_t y) {
  const uint8_t* p = b.view().storedRow(b.height() - 1 - y) + size_t(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

} // namespace render_test
