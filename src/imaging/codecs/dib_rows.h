#pragma once
// Uncompressed device-independent bitmap rows (rows padded to 4 bytes) of 1, 4, 8, 16 (5-5-5),
// 24 or 32 bits per pixel, expanded into 32-bpp blue, green, red rows as the screen's bitmaps
// hold them. The fourth byte is the stored one for 32 bits and 0 otherwise.
#include "imaging/codecs/byte_view.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

// Bytes of one stored row padded to 4, in 64 bits so that no header's bit count or width can
// overflow it (RowByteWidth takes an 8-bit count).
constexpr std::int64_t dibRowBytes(std::int64_t bitCount, std::int64_t width) {
  return ((bitCount * width + 31) & ~std::int64_t(31)) / 8;
}

// Pixel x of a row of packed palette indexes (1, 2, 4 or 8 bits, the first pixel in the most
// significant bits of its byte).
inline std::uint32_t paletteIndex(const std::uint8_t* row, std::int32_t x, int bitCount) {
  const std::size_t bit = std::size_t(x) * std::size_t(bitCount);
  return (row[bit / 8] >> (8 - bitCount - int(bit % 8))) & ((1u << bitCount) - 1);
}

struct DibRows {
  ByteView rows;                 // the stored rows, in the order they are to be written
  ByteView colourTable;          // 4 bytes an entry (blue, green, red, unused), for 8 bits or fewer
  std::uint32_t colourCount = 0; // entries in use; an index beyond them reads as black
  std::int32_t bitCount = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Writes height rows of width pixels, outStride bytes apart. False, writing nothing, for a depth
// it does not know or rows that do not lie inside the given bytes.
bool expandDibRows(const DibRows& source, std::uint8_t* out, std::size_t outStride);

} // namespace imaging
