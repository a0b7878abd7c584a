#include "platform/ole/picture_data_check.h"

#include "platform/ole/byte_reader.h"

#include <algorithm>
#include <cstdlib>

namespace win {
namespace {

using Reader = detail::ByteReader;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Walks run-length codes from `at`; complete when the end mark or the last row's end is reached
// with every code inside the data.
bool runLengthComplete(const Reader& r, std::uint64_t at, std::int64_t rows, bool fourBit) {
  std::int64_t rowsEnded = 0;
  while (r.has(at, 2)) {
    const std::uint32_t count = r.u8(at), code = r.u8(at + 1);
    at += 2;
    if (count != 0)
      continue; // a run of one colour
    if (code == 0) {
      if (++rowsEnded >= rows)
        return true;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      at += 2; // a jump: right and up
    } else {
      const std::uint64_t bytes = fourBit ? (code + 1) / 2 : code;
      at += (bytes + 1) & ~std::uint64_t(1); // literal pixels, padded to a 16-bit boundary
    }
  }
  return false;
}

} // namespace

bool bitmapDataComplete(std::string_view bytes) {
  const Reader r{bytes};
  if (!r.has(0, 18) || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  const std::uint64_t pixelOffset = r.u32(10);
  const std::uint32_t headerSize = r.u32(14);
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = kRgb;
  std::uint64_t colourBytes = 4;
  if (headerSize == 12) {
    if (!r.has(14, 12))
      return false;
    width = r.u16(18);
    height = r.u16(20);
    bits = r.u16(24);
    colourBytes = 3;
  } else if (headerSize >= 40) {
    if (!r.has(14, headerSize))
      return false;
    width = std::int32_t(r.u32(18));
    height = std::int32_t(r.u32(22));
    bits = r.u16(28);
    compression = r.u32(30);
  } else {
    return false;
  }
  const std::int64_t rows = std::llabs(height);
  if (width < 1 || rows < 1 || width * rows > kPictureMaxPixels)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return false;
  if (bits <= 8 && !r.has(14 + headerSize, colourBytes * 2)) // at least a two-colour table
    return false;
  // A table longer than the depth can index leaves the toolkit's reader with pixels it never
  // writes, so the picture would differ from load to load.
  if (headerSize >= 40 && bits <= 8 && r.u32(46) > (std::uint32_t(1) << bits))
    return false;
  // The toolkit's reader takes the pixels from after the headers and the colour table whatever
  // the offset says: pixels that would start inside them leave it reading past the data. The
  // layer decodes run-length and bit-field pixels itself, from the offset, but pixels inside the
  // header or the masks are no sound bitmap either. The masks lie after the 40-byte header
  // (three, four with BI_ALPHABITFIELDS), inside the later headers.
  std::uint64_t pixelsFrom = 14 + std::uint64_t(headerSize);
  if (compression == kBitfields || compression == kAlphaBitfields)
    pixelsFrom = std::max<std::uint64_t>(pixelsFrom, 54 + (compression == kBitfields ? 12 : 16));
  if (bits <= 8 && compression == kRgb) {
    const std::uint32_t used = headerSize >= 40 ? r.u32(46) : 0;
    pixelsFrom += colourBytes * (used ? used : std::uint64_t(1) << bits);
  }
  if (pixelOffset < pixelsFrom)
    return false;
  switch (compression) {
  case kRgb:
  case kBitfields:
  case kAlphaBitfields: {
    const std::int64_t stride = ((bits * width + 31) & ~std::int64_t(31)) / 8;
    return r.has(pixelOffset, std::uint64_t(stride * rows));
  }
  case kRle8:
  case kRle4:
    if (height < 0 || bits != (compression == kRle8 ? 8u : 4u))
      return false;
    return runLengthComplete(r, pixelOffset, rows, compression == kRle4);
  default:
    return false;
  }
}

bool iconDataComplete(std::string_view bytes) {
  const Reader r{bytes};
  if (!r.has(0, 6) || r.u16(0) != 0 || (r.u16(2) != 1 && r.u16(2) != 2))
    return false;
  const std::uint32_t count = r.u16(4);
  if (count == 0 || !r.has(6, 16 * std::uint64_t(count)))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 6 + 16 * std::uint64_t(i);
    const std::uint64_t size = r.u32(at + 8), offset = r.u32(at + 12);
    if (size < 16 || !r.has(offset, size))
      return false;
  }
  return true;
}

} // namespace win
