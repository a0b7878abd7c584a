/*
 * Creates bitmaps and DIB sections and reads their pixels back in DIB form. makeBitmap sizes and
 * allocates the storage. makeSection checks a BITMAPINFO header and records its orientation and
 * palette. The public entry points add argument checks and register the object. GetDIBits either
 * fills in a header describing the bitmap or copies scan lines out as 32-bpp rows, or as 1-bpp
 * rows through the nearest-colour choice of writeMonochromeRow.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kernel/last_error.h"

#include <cstring>
#include <limits>
#include <new>

namespace win {
using namespace gdi_detail;
namespace {

// Bytes per row, padded to 4 bytes; 0 when it does not fit.
std::int64_t paddedRow(int bitCount, int width) {
  // Example: 24 bpp, width 3 gives 72 + 31 = 103, rounded down to 96 bits, which is 12 bytes.
  return ((std::int64_t(bitCount) * width + 31) & ~std::int64_t(31)) / 8;
}

std::int64_t squaredDistance(std::uint32_t bgr, const RGBQUAD& c) {
  const std::int64_t db = std::int64_t(bgr & 0xFF) - c.rgbBlue;
  const std::int64_t dg = std::int64_t((bgr >> 8) & 0xFF) - c.rgbGreen;
  const std::int64_t dr = std::int64_t((bgr >> 16) & 0xFF) - c.rgbRed;
  return db * db + dg * dg + dr * dr;
}

// Row y (from the top) of any bitmap as 1-bpp bits: each pixel takes the nearer of the two
// colours (the first on a tie), most significant bit first; the padding stays 0.
void writeMonochromeRow(const BitmapObject& b, int y, const RGBQUAD& zero, const RGBQUAD& one,
                        std::uint8_t* row, std::size_t rowBytes) {
  std::memset(row, 0, rowBytes);
  for (int x = 0; x < b.width; ++x) {
    // Strict less-than sends a tie to bit 0.
    const std::uint32_t c = b.pixel(x, y);
    if (squaredDistance(c, one) < squaredDistance(c, zero))
      row[x / 8] |= std::uint8_t(0x80u >> (x % 8));
  }
}

} // namespace

std::shared_ptr<BitmapObject> gdi_detail::makeBitmap(int width, int height, int bitCount,
                                                     Fill fill) {
  const std::int64_t stride = paddedRow(bitCount, width);
  const std::int64_t bytes = stride * height;
  // Sizes are checked after the product is formed in 64 bits, so a huge width times height fails
  // here instead of wrapping.
  if (width <= 0 || height <= 0 || bytes > std::numeric_limits<std::int32_t>::max()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BitmapObject>();
  b->width = width;
  b->height = height;
  b->bitCount = bitCount;
  b->stride = int(stride);
  b->bytes = std::size_t(bytes);
  // The stride is a multiple of 4 bytes, so bytes / 4 counts whole 32-bit words.
  b->storage = allocatePixels(std::size_t(bytes) / 4, fill);
  if (!b->storage) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Set only when the caller asked for no fill.
  b->unwritten = fill == Fill::none;
  return b;
}

namespace {

HBITMAP makeSection(const BITMAPINFO* info, void** bits, Fill fill) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int bc = h.biBitCount;
  if (h.biSize < 40 || h.biCompression != BI_RGB || h.biPlanes != 1 ||
      !(bc == 1 || bc == 4 || bc == 8 || bc == 24 || bc == 32) ||
      h.biHeight == std::numeric_limits<std::int32_t>::min()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto b = makeBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, bc,
                      bc == 32 ? fill : Fill::zero);
  if (!b)
    return 0;
  b->dibSection = true;
  b->bottomUp = h.biHeight > 0;
  b->createdHeight = h.biHeight;
  if (bc <= 8) {
    // Example: 8 bpp with biClrUsed 0 keeps 256 entries, and with biClrUsed 16 keeps 16; a count
    // above 2^bc falls back to 2^bc.
    const std::size_t n = (h.biClrUsed && h.biClrUsed <= (1u << bc)) ? h.biClrUsed : (1u << bc);
    b->colors.assign(info->bmiColors.begin(), info->bmiColors.begin() + n);
  }
  if (bits)
    *bits = b->storage.get();
  return insertObject(std::move(b));
}

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, std::uint32_t usage, void** bits,
                         std::intptr_t section, std::uint32_t) {
  // Cleared first so that the caller sees null on any failure.
  if (bits)
    *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The device context and the last argument are not used.
  return makeSection(info, bits, Fill::zero);
}

HBITMAP CreateDIBSectionToDraw(const BITMAPINFO* info, void** bits) {
  if (bits)
    *bits = nullptr;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return makeSection(info, bits, Fill::none);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  auto b = makeBitmap(width, height, 32);
  if (!b)
    return 0;
  // Recorded as a top-down height.
  b->createdHeight = -height;
  return insertObject(std::move(b));
}

int GetDIBits(HDC, HBITMAP bitmap, std::uint32_t startScan, std::uint32_t lines, void* bits,
              BITMAPINFO* info, std::uint32_t usage) {
  auto b = find<BitmapObject>(bitmap);
  if (!b || !info || usage != DIB_RGB_COLORS)
    return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // With no buffer, only the header is filled: the bitmap's own size and depth, a positive height,
  // and the height returned.
  if (!bits) {
    h.biSize = 40;
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = std::uint16_t(b->bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = std::uint32_t(b->bytes);
    return b->height;
  }
  // Output is 32 or 1 bpp only, and the header's width must match the bitmap.
  if (h.biCompression != BI_RGB || h.biWidth != b->width ||
      (h.biBitCount != 32 && h.biBitCount != 1))
    return 0;
  const Surface s = b->surface();
  if (h.biBitCount == 32 && !s)
    return 0;
  // Scan lines count in the DIB that the header describes, whose rows lie on the bitmap's from the
  // top: a header lower than the bitmap reads its upper part (the mask half of a monochrome icon).
  const std::int64_t dibHeight = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
  // Example: a 32-row bitmap asked with a header height of 16 reads only its top 16 rows.
  if (dibHeight == 0 || dibHeight > b->height || startScan >= dibHeight)
    return 0;
  const bool wantBottomUp = h.biHeight > 0;
  const std::int64_t rows = std::min<std::int64_t>(lines, dibHeight - startScan);
  if (rows <= 0)
    return 0;
  auto* out = static_cast<std::uint8_t*>(bits);
  const std::size_t rowBytes = std::size_t(paddedRow(h.biBitCount, b->width));
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::int64_t scan = startScan + i;
    // In a bottom-up DIB scan 0 is the lowest row: with dibHeight 16, scan 0 reads bitmap row 15.
    const int y = int(wantBottomUp ? dibHeight - 1 - scan : scan);
    std::uint8_t* row = out + std::size_t(i) * rowBytes;
    if (h.biBitCount == 32)
      std::memcpy(row, s.row(y), rowBytes);
    else
      writeMonochromeRow(*b, y, info->bmiColors[0], info->bmiColors[1], row, rowBytes);
  }
  // The count of scan lines written, after clipping lines to what remains below startScan.
  return int(rows);
}

} // namespace win
