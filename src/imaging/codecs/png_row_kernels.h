#pragma once
// The PNG reader's inner loops over one row: undoing the row filters in place and turning RGBA
// pixels into premultiplied blue-green-red-alpha. SSE2 where the compiler targets it (every x86-64
// build), one byte or pixel at a time otherwise; both give the same bytes.
#include <cstddef>
#include <cstdint>

namespace imaging {

// Undoes filter type 1 to 4 over the n bytes of a row; prior is the row above (null for the top
// row, whose missing neighbours count 0), step the bytes of one pixel (1 to 8).
void unfilterSub(std::uint8_t* row, std::int64_t n, int step);
void unfilterUp(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n);
void unfilterAverage(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n, int step);
void unfilterPaeth(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n, int step);
// Average over 1 to 4 rows at once, `stride` bytes apart, each under the one before, the first
// under prior (not null); Paeth over two rows, second under first, first under prior. The same
// bytes as one row after the other, in less time than that.
void unfilterAverageRows(std::uint8_t* first, std::size_t stride, int rows,
                         const std::uint8_t* prior, std::int64_t n, int step);
void unfilterPaethTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* prior,
                          std::int64_t n, int step);

// One pixel premultiplied: each colour c becomes c x alpha \ 255 (so alpha 0 gives all zero).
inline void storePremultiplied(std::uint8_t* px, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                               std::uint32_t a) {
  px[3] = std::uint8_t(a);
  if (a == 255) {
    px[0] = std::uint8_t(b);
    px[1] = std::uint8_t(g);
    px[2] = std::uint8_t(r);
    return;
  }
  px[0] = std::uint8_t(b * a / 255);
  px[1] = std::uint8_t(g * a / 255);
  px[2] = std::uint8_t(r * a / 255);
}

// count adjacent pixels of 8-bit RGBA (rgba8) or 16-bit RGBA (rgba16, whose low bytes are
// dropped) into premultiplied BGRA at out.
void premultiplyRgba8(const std::uint8_t* rgba8, std::uint8_t* out, std::int32_t count);
void premultiplyRgba16(const std::uint8_t* rgba16, std::uint8_t* out, std::int32_t count);
// count adjacent pixels of 8-bit RGB into opaque BGRA.
void rgb8ToBgra(const std::uint8_t* rgb, std::uint8_t* out, std::int32_t count);

} // namespace imaging
