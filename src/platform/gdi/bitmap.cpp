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
  return ((std::int64_t(bitCount) * width + 31) & ~std::int64_t(31)) / 8;
}

std::shared_ptr<BitmapObject> makeBitmap(int width, int height, int bitCount) {
  const std::int64_t stride = paddedRow(bitCount, width);
  const std::int64_t bytes = stride * height;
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
  b->storage = allocatePixels(std::size_t(bytes) / 4);
  if (!b->storage) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return b;
}

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, std::uint32_t usage, void** bits,
                         std::intptr_t section, std::uint32_t) {
  if (bits)
    *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int bc = h.biBitCount;
  if (h.biSize < 40 || h.biCompression != BI_RGB || h.biPlanes != 1 ||
      !(bc == 1 || bc == 4 || bc == 8 || bc == 24 || bc == 32) ||
      h.biHeight == std::numeric_limits<std::int32_t>::min()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto b = makeBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, bc);
  if (!b)
    return 0;
  b->dibSection = true;
  b->bottomUp = h.biHeight > 0;
  b->createdHeight = h.biHeight;
  if (bc <= 8) {
    const std::size_t n = (h.biClrUsed && h.biClrUsed <= (1u << bc)) ? h.biClrUsed : (1u << bc);
    b->colors.assign(info->bmiColors.begin(), info->bmiColors.begin() + n);
  }
  if (bits)
    *bits = b->bits();
  return insertObject(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  auto b = makeBitmap(width, height, 32);
  if (!b)
    return 0;
  b->createdHeight = -height;
  return insertObject(std::move(b));
}

int GetDIBits(HDC, HBITMAP bitmap, std::uint32_t startScan, std::uint32_t lines, void* bits,
              BITMAPINFO* info, std::uint32_t usage) {
  auto b = find<BitmapObject>(bitmap);
  if (!b || !info || usage != DIB_RGB_COLORS)
    return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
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
  const Surface s = b->surface();
  if (!s || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width)
    return 0;
  const bool wantBottomUp = h.biHeight > 0;
  const std::int64_t rows = std::min<std::int64_t>(lines, std::int64_t(b->height) - startScan);
  if (startScan >= std::uint32_t(b->height) || rows <= 0)
    return 0;
  auto* out = static_cast<std::uint8_t*>(bits);
  const std::size_t rowBytes = std::size_t(b->width) * 4;
  // Scan line numbers count in the order the caller's header gives.
  for (std::int64_t i = 0; i < rows; ++i) {
    const int scan = int(startScan + i);
    const int y = wantBottomUp ? b->height - 1 - scan : scan;
    std::memcpy(out + i * rowBytes, s.row(y), rowBytes);
  }
  return int(rows);
}

} // namespace win
