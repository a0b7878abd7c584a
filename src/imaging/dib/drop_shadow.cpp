// c32bppDIB drop shadows: a blurred silhouette of the picture's alpha in one colour.
#include "imaging/dib/c32bpp_dib.h"

#include <algorithm>
#include <vector>

namespace imaging {

std::unique_ptr<c32bppDIB> c32bppDIB::CreateDropShadow(std::int32_t blurDepth,
                                                       std::uint32_t Color) const {
  if (!handle_)
    return nullptr;
  // The blur radius is clamped to 0..10. For d = 3 the box is 7 pixels square and the shadow is 6
  // pixels wider and taller than the picture.
  const std::int32_t d = std::clamp(blurDepth, 0, 10);
  const std::int32_t e = 2 * d + 1; // the side of the averaging box
  auto shadow = std::make_unique<c32bppDIB>();
  shadow->gdiToken(gdiToken_);
  // The shadow grows by d on every side so the blur has room to spread past the picture's edge.
  if (!shadow->InitializeDIB(width_ + 2 * d, height_ + 2 * d) || !shadow->BitsPointer())
    return nullptr;
  const std::int32_t sw = shadow->Width(), sh = shadow->Height();
  const std::uint32_t boxArea = std::uint32_t(e) * std::uint32_t(e);
  // Color has red in its low byte, while the buffer stores blue, green, red, alpha.
  const std::uint8_t red = Color & 0xFF, green = (Color >> 8) & 0xFF, blue = (Color >> 16) & 0xFF;

  // Alpha of source column `column` summed over buffer rows first .. last.
  auto columnSum = [this](std::int32_t column, std::int32_t first, std::int32_t last) {
    std::uint32_t sum = 0;
    for (std::int32_t row = first; row <= last; ++row)
      sum += bits_[(std::size_t(row) * std::size_t(width_) + std::size_t(column)) * 4 + 3];
    return sum;
  };

  // A running box sum along each row over a ring of the last e column sums.
  std::vector<std::uint32_t> ring(std::size_t(e), 0);
  for (std::int32_t r = 0; r < sh; ++r) {
    // Output row r averages source rows r-2d .. r, clipped to the picture. For d = 2, row 0 uses
    // row 0 only and row 4 uses rows 0..4. Rows past the picture's bottom leave an empty range, so
    // their sums stay 0.
    const std::int32_t first = std::max(0, r - 2 * d);
    const std::int32_t last = std::min(r, height_ - 1);
    // The ring is cleared for each row, and column 0's sum is primed into slot e-1. The window at
    // output column c then covers source columns c-2d .. c, and slot c % e always holds the sum
    // leaving next.
    std::fill(ring.begin(), ring.end(), 0u);
    std::uint32_t total = 0;
    if (first <= last) {
      ring[std::size_t(e - 1)] = columnSum(0, first, last);
      total = ring[std::size_t(e - 1)];
    }
    std::uint8_t* out = shadow->BitsPointer() + std::size_t(r) * std::size_t(sw) * 4;
    for (std::int32_t c = 0; c < sw; ++c, out += 4) {
      // The divisor is always the full box area, so the edges fade. With d = 1 the area is 9, and
      // one opaque source pixel gives 255 / 9 = 28 to each of the nine shadow pixels around it.
      const std::uint8_t a = std::uint8_t(total / boxArea);
      // The colour is stored premultiplied by the shadow alpha. A zero alpha leaves the colour
      // bytes unwritten.
      if (a == 255) {
        out[0] = blue;
        out[1] = green;
        out[2] = red;
      } else if (a != 0) {
        out[0] = std::uint8_t(unsigned(a) * blue / 255);
        out[1] = std::uint8_t(unsigned(a) * green / 255);
        out[2] = std::uint8_t(unsigned(a) * red / 255);
      }
      out[3] = a;
      std::uint32_t& oldest = ring[std::size_t(c % e)];
      const std::uint32_t next =
          c + 1 <= width_ - 1 && first <= last ? columnSum(c + 1, first, last) : 0;
      total = total - oldest + next;
      oldest = next;
    }
  }
  shadow->SetAlpha(true);
  // Type 7 is the premultiplied-alpha type, matching the premultiplied colours written above.
  shadow->SetImageType(7);
  return shadow;
}

bool c32bppDIB::RenderDropShadow_JIT(win::HDC hdc, std::int32_t X, std::int32_t Y,
                                     std::int32_t blurDepth, std::uint32_t Color,
                                     std::int32_t Opacity) const {
  // A new shadow is built on every call and discarded after drawing. Its top-left corner lands at
  // X, Y, so it extends 2d pixels further right and down than the picture.
  const std::unique_ptr<c32bppDIB> shadow = CreateDropShadow(blurDepth, Color);
  if (!shadow)
    return false;
  return shadow->Render(hdc, X, Y, shadow->Width(), shadow->Height(), 0, 0, shadow->Width(),
                        shadow->Height(), Opacity, true, true, nullptr, -1, 0, 0, false);
}

} // namespace imaging
