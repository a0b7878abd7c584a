#pragma once
// A 32-bpp pixel surface that a DC draws into: blue, green, red, alpha bytes per pixel, rows of
// `stride` bytes stored top-down or bottom-up. Blits address rows from the top of the picture.
#include <cstddef>
#include <cstdint>

namespace win {

struct Surface {
  std::uint8_t* bits = nullptr; // the first row in memory
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0; // bytes from one row in memory to the next, positive
  bool bottomUp = false;     // the first row in memory is the picture's bottom row

  explicit operator bool() const { return bits && width > 0 && height > 0; }
  // Row y of the picture, counted from the top.
  std::uint8_t* row(int y) const { return bits + stride * (bottomUp ? height - 1 - y : y); }
  std::uint32_t* pixels(int y) const { return reinterpret_cast<std::uint32_t*>(row(y)); }
  bool sameMemory(const Surface& o) const { return bits == o.bits; }
};

// Something other than a bitmap that a DC can draw into (a window's backing image): it hands out
// its current surface for the time of one drawing call and hears when the call changed it.
class SurfaceTarget {
public:
  virtual ~SurfaceTarget() = default;
  virtual Surface surface() = 0;
  virtual void changed() {}
};

} // namespace win
