#pragma once
// Small pictures for the pixel, effect and region tests: premultiplied BGRA given per pixel,
// counted from the top.
#include "imaging/dib/c32bpp_dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace pixels_test {

constexpr std::uint32_t bgra(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
  return b | g << 8 | r << 16 | a << 24;
}

inline std::uint32_t pixelAt(const imaging::c32bppDIB& dib, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, dib.BitsPointer() + (std::size_t(dib.Height() - 1 - y) * dib.Width() + x) * 4, 4);
  return v;
}

inline void fill(imaging::c32bppDIB& dib, int w, int h, bool alpha,
                 const std::function<std::uint32_t(int, int)>& pixel) {
  ASSERT_TRUE(dib.InitializeDIB(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = pixel(x, y);
      std::memcpy(dib.BitsPointer() + (std::size_t(h - 1 - y) * w + x) * 4, &v, 4);
    }
  dib.SetAlpha(alpha);
}

// A picture with every pixel distinct and alpha from 0 to 255, valid premultiplied.
inline std::uint32_t varied(int x, int y) {
  const std::uint32_t a = (x * 53 + y * 31) % 256;
  return a == 0 ? 0 : bgra((x * 7 + y) % (a + 1), (x + 3 * y) % (a + 1), (x * y) % (a + 1), a);
}

} // namespace pixels_test
