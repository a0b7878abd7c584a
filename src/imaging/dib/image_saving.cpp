// c32bppDIB: the picture as bitmap-file bytes or PNG bytes, and the sizes in a kept icon file.
#include "imaging/codecs/ico_reader.h"
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"

#include <cstring>
#include <limits>

namespace imaging {
namespace {

// A 14-byte file header followed by a 40-byte information header.
constexpr std::uint32_t kBitmapHeaderBytes = 54;

// Writes the value's low `bytes` bytes, least significant first.
void putLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    at[i] = std::uint8_t(value >> (8 * i));
}

// The colour count code of an icon image's depth.
std::int32_t colourCountCode(std::int32_t depth) {
  // Palette depths give their colour counts. Other depths below 24 give 0xFFFF00, 24 gives
  // 0xFF000000 read as a signed value, and anything above gives -1.
  switch (depth) {
  case 1:
    return 2;
  case 2:
    return 4;
  case 4:
    return 16;
  case 8:
    return 256;
  default:
    if (depth < 24)
      return 0xFFFF00;
    return depth == 24 ? std::int32_t(0xFF000000u) : -1;
  }
}

} // namespace

bool c32bppDIB::SaveToStream(ByteArray& outStream) const {
  if (!handle_)
    return false;
  const std::uint8_t bitCount = alpha_ ? 32 : 24;
  // For 24 bpp and width 10, the row is 240 bits, padded to 256 bits, which is 32 bytes. Height 5
  // then gives 160 image bytes and a 214-byte file.
  const std::uint64_t imageBytes =
      std::uint64_t(RowByteWidth(bitCount, width_)) * std::uint64_t(height_);
  // The file-size field is 32 bits wide, so a larger image cannot be described and fails.
  if (imageBytes + kBitmapHeaderBytes > std::numeric_limits<std::uint32_t>::max()) {
    outStream.clear();
    return false;
  }
  ByteArray rows;
  // With alpha, the 32-bpp buffer is copied as it is, because its rows are already a multiple of 4
  // bytes. Without alpha, the 24-bpp rows come from GetDIBbits.
  if (!alpha_) {
    DIBbitsArray bits;
    if (!GetDIBbits(bits, true, true, false, true, true, 0, 0, 0, 0, true)) {
      outStream.clear();
      return false;
    }
    rows = std::move(bits.bytes);
  }
  // Every header field not written below stays 0, including the compression field.
  outStream.assign(std::size_t(imageBytes) + kBitmapHeaderBytes, 0);
  std::uint8_t* h = outStream.data();
  h[0] = 'B';
  h[1] = 'M';
  putLittleEndian(h + 2, std::uint32_t(imageBytes) + kBitmapHeaderBytes, 4);
  putLittleEndian(h + 10, kBitmapHeaderBytes, 4);
  putLittleEndian(h + 14, 40, 4);
  putLittleEndian(h + 18, std::uint32_t(width_), 4);
  // Under the bitmap format, a positive height marks the rows as stored bottom-up.
  putLittleEndian(h + 22, std::uint32_t(height_), 4);
  putLittleEndian(h + 26, 1, 2);
  putLittleEndian(h + 28, bitCount, 2);
  putLittleEndian(h + 34, std::uint32_t(imageBytes), 4);
  std::memcpy(h + kBitmapHeaderBytes, alpha_ ? bits_ : rows.data(), std::size_t(imageBytes));
  return true;
}

bool c32bppDIB::SaveToStream_PNG(ByteArray& outStream) const {
  if (!handle_)
    return false;
  // GDI+ is tried first; the program's own PNG writer is the fallback.
  if (cGDIPlus().SaveToPNG(std::u16string(), outStream, *this, gdiToken_))
    return true;
  return cPNGwriter().SavePNG(*this, std::u16string(), outStream);
}

std::int32_t c32bppDIB::SourceIconSizes(std::vector<IconSize>& sizeArray) const {
  if (!handle_)
    return 0;
  // Only these image types report icon sizes; every other type gives 0.
  switch (imageType_) {
  case 3:
  case 5:
  case 8:
  case 11:
  case 12:
    break;
  default:
    return 0;
  }
  if (sourceBytes_.empty()) {
    // Without kept bytes, the current picture is reported as one 32-bit entry.
    sizeArray = {IconSize{width_, height_, 32, colourCountCode(32)}};
    return 1;
  }
  // Only the directory is read: no host image.
  cICOparser reader;
  if (!reader.LoadStream(sourceBytes_, 32, 32, nullptr, 0, std::int32_t(sourceBytes_.size()), 32))
    return 0;
  sizeArray.clear();
  // The reader numbers its icons from 1.
  for (std::int32_t i = 1; i <= reader.IconCount(); ++i)
    sizeArray.push_back(IconSize{reader.Width(i), reader.Height(i), reader.bitDepth(i),
                                 colourCountCode(reader.bitDepth(i))});
  return reader.IconCount();
}

} // namespace imaging
