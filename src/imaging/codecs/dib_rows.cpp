/*
 * Turns stored DIB rows into 32-bpp pixels. It first checks the depth and size, then checks that
 * the whole padded image lies inside the row bytes. Each pixel is then written by one branch on
 * depth: a palette lookup, 5-5-5 widening, a three-byte copy or a four-byte copy.
 */
#include "imaging/codecs/dib_rows.h"

#include <algorithm>
#include <cstring>

namespace imaging {

bool expandDibRows(const DibRows& s, std::uint8_t* out, std::size_t outStride) {
  const int b = s.bitCount;
  if ((b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) || s.width < 1 || s.height < 1)
    return false;
  // For 1 bit and width 33, the row is (33 + 31) & ~31 = 64 bits, so 8 bytes. Stride times height
  // is taken in 64 bits so the check cannot wrap.
  const std::uint64_t stride = std::uint64_t(dibRowBytes(b, s.width));
  if (!s.rows.holds(0, stride * std::uint64_t(s.height)))
    return false;
  // Only entries actually present count: a colourCount of 256 with 40 table bytes gives 10, so no
  // index reads past the table.
  const std::uint32_t usable = std::min<std::uint64_t>(s.colourCount, s.colourTable.size() / 4);
  for (std::int32_t r = 0; r < s.height; ++r) {
    const std::uint8_t* row = s.rows.data() + std::size_t(stride) * std::size_t(r);
    std::uint8_t* o = out + outStride * std::size_t(r);
    for (std::int32_t x = 0; x < s.width; ++x, o += 4) {
      if (b <= 8) {
        const std::uint32_t index = paletteIndex(row, x, b);
        if (index < usable) {
          std::memcpy(o, s.colourTable.data() + 4 * index, 3);
        } else {
          o[0] = o[1] = o[2] = 0;
        }
        o[3] = 0;
      } else if (b == 16) {
        const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        // Repeats the top bits into the low ones, so 31 gives 248 | 7 = 255 and 0 stays 0.
        const auto widen = [](std::uint32_t c5) { return std::uint8_t((c5 << 3) | (c5 >> 2)); };
        o[0] = widen(v & 31);
        o[1] = widen((v >> 5) & 31);
        o[2] = widen((v >> 10) & 31);
        o[3] = 0;
      } else if (b == 24) {
        std::memcpy(o, row + 3 * std::size_t(x), 3);
        o[3] = 0;
      } else {
        // 32-bit rows keep their stored fourth byte.
        std::memcpy(o, row + 4 * std::size_t(x), 4);
      }
    }
  }
  return true;
}

} // namespace imaging
