#pragma once
// The metafile test pictures: each is 48 x 24 pixels and fills the rectangle 12..35 x 6..17 with
// one colour; the renderer smooths edges, so the rectangle's border pixels may go either way,
// while every other pixel is exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace readers_test {

struct MetafileCase {
  const char* file;
  std::int32_t type;
  std::uint32_t colour; // 0xRRGGBB
};

inline constexpr MetafileCase kMetafileCases[] = {
    {"metafile/placeable.wmf", 2, 0xFF0000},
    {"metafile/plain.wmf", 2, 0x0000FF},
    {"metafile/picture.emf", 4, 0x00FF00},
};

// The drawn rectangle opaque in its colour, everything off it transparent (all 0), the border
// pixels one or the other, and no pixel in between. `pixel` gives 0xAARRGGBB from the top left.
inline ::testing::AssertionResult
showsMetafileRectangle(int width, int height, const std::function<std::uint32_t(int, int)>& pixel,
                       std::uint32_t colour) {
  constexpr int kLeft = 12, kTop = 6, kRight = 36, kBottom = 18; // right and bottom exclusive
  if (width != 48 || height != 24)
    return ::testing::AssertionFailure() << "size " << width << "x" << height;
  const std::uint32_t drawn = 0xFF000000u | colour;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const std::uint32_t got = pixel(x, y);
      const bool inside = x > kLeft && x < kRight - 1 && y > kTop && y < kBottom - 1;
      const bool outside = x < kLeft - 1 || x > kRight || y < kTop - 1 || y > kBottom;
      const bool ok = inside ? got == drawn : outside ? got == 0 : (got == 0 || got >> 24 == 255);
      if (!ok)
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << got;
    }
  return ::testing::AssertionSuccess();
}

} // namespace readers_test
