/*
 * Keeps icons and cursors in a handle table of their own as copied pixels. CreateIconIndirect
 * reads the colour bitmap into 32-bit pixels and the mask into packed 1-bpp rows. GetIconInfo
 * builds new GDI bitmaps from those copies, and DrawIcon draws temporary 32-bpp bitmaps through a
 * memory DC. An empty colour vector marks an icon monochrome, which decides how many mask rows are
 * kept.
 */
#include "platform/gdi/icon.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/last_error.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace win {
using namespace gdi_detail;
namespace {

struct IconObject {
  bool icon = true;
  std::uint32_t hotX = 0, hotY = 0;
  int width = 0, height = 0; // the picture's size
  // 1-bpp rows, top-down, padded to 4 bytes: the mask, with the XOR picture below it for a
  // monochrome icon.
  std::vector<std::uint8_t> mask;
  // Bytes per mask row, each row rounded up to a multiple of 32 bits: a 33-pixel-wide icon has (33
  // + 31) / 32 = 2 words, so 8 bytes.
  std::size_t maskStride = 0;
  std::vector<std::uint32_t> colour; // top-down pixels; empty for a monochrome icon
  bool hasAlpha = false;

  bool monochrome() const { return colour.empty(); }
  int maskRows() const { return monochrome() ? 2 * height : height; }
  // The most significant bit of each byte is the leftmost pixel: x = 10 reads byte 1 of the row,
  // bit 7 - 2 = 5.
  bool maskBit(int x, int y) const {
    return (mask[std::size_t(y) * maskStride + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
  }
};

HandleTable<IconObject>& icons() {
  // Far from the GDI objects' handles, so that an icon is never taken for one of them.
  static HandleTable<IconObject> t(0x40000000);
  return t;
}

// The first `rows` rows of a bitmap as 1-bpp rows, top-down: nearer to white is set.
bool readMask(HBITMAP bitmap, int width, int rows, IconObject& out) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so row 0 of the buffer is the bitmap's top row, as
  // maskBit expects.
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biBitCount = 1;
  info.bmiHeader.biClrUsed = 2;
  // Entry 0 stays black from the default table; with white as entry 1, a set bit means the white
  // one.
  info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  out.maskStride = std::size_t((width + 31) / 32) * 4;
  out.mask.assign(out.maskStride * std::size_t(rows), 0);
  WindowDC screen;
  return GetDIBits(screen.get(), bitmap, 0, std::uint32_t(rows), out.mask.data(), &info,
                   DIB_RGB_COLORS) == rows;
}

// A new 32-bpp bitmap of the icon's size with pixels from `pixel(x, y)`, y from the top.
template <class PixelOf> UniqueBitmap pictureBitmap(const IconObject& icon, PixelOf pixel) {
  UniqueBitmap bitmap(CreateCompatibleBitmap(0, icon.width, icon.height));
  const auto b = find<BitmapObject>(bitmap.get());
  if (!b)
    return {};
  const Surface s = b->surface();
  for (int y = 0; y < icon.height; ++y) {
    std::uint32_t* row = s.pixels(y);
    for (int x = 0; x < icon.width; ++x)
      row[x] = pixel(x, y);
  }
  return bitmap;
}

// The bitmap drawn onto the DC through a memory DC: a raster copy, or a blend when `blend`.
bool drawBitmap(HDC dc, int x, int y, const IconObject& icon, HBITMAP bitmap, std::uint32_t rop,
                bool blend) {
  UniqueDC memory(CreateCompatibleDC(dc));
  SelectionGuard select(memory.get(), bitmap);
  if (!select.selected())
    return false;
  if (blend) {
    BLENDFUNCTION f;
    f.AlphaFormat = AC_SRC_ALPHA;
    return AlphaBlend(dc, x, y, icon.width, icon.height, memory.get(), 0, 0, icon.width,
                      icon.height, f);
  }
  return BitBlt(dc, x, y, icon.width, icon.height, memory.get(), 0, 0, rop);
}

std::uint8_t premultiply(std::uint32_t c, std::uint32_t a) {
  // Scales a channel by a / 255, rounded to nearest: c = 200, a = 128 gives (25600 + 127) / 255 =
  // 100.
  return std::uint8_t((c * a + 127) / 255);
}

} // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto mask = find<BitmapObject>(info->hbmMask);
  const auto colour = info->hbmColor ? find<BitmapObject>(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !colour)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto icon = std::make_shared<IconObject>();
  // Without a colour bitmap the mask holds both halves, so a 32 × 64 mask makes a 32 × 32 icon.
  icon->width = colour ? colour->width : mask->width;
  icon->height = colour ? colour->height : mask->height / 2;
  // A colour icon's mask may be taller than the picture, and only its top rows are read; a
  // monochrome mask must split into two equal halves.
  const bool fits = colour ? mask->width == colour->width && mask->height >= colour->height
                           : mask->height % 2 == 0;
  if (!fits || icon->height < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  try {
    if (colour) {
      icon->colour.resize(std::size_t(icon->width) * std::size_t(icon->height));
      for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
          const std::uint32_t p = colour->pixel(x, y);
          icon->colour[std::size_t(y) * std::size_t(icon->width) + std::size_t(x)] = p;
          icon->hasAlpha = icon->hasAlpha || (p >> 24) != 0;
        }
    }
    // After the colours: whether the icon is monochrome decides how many mask rows it keeps.
    if (!readMask(info->hbmMask, icon->width, icon->maskRows(), *icon))
      return 0;
  } catch (const std::bad_alloc&) {
    // Either vector growing can throw; the half-built icon goes with its shared pointer and no
    // handle is made.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  icon->icon = info->fIcon;
  // An icon's hot spot is its centre, rounded down: a 31 × 31 icon gets 15, 15. A cursor keeps the
  // caller's point.
  icon->hotX = info->fIcon ? std::uint32_t(icon->width / 2) : info->xHotspot;
  icon->hotY = info->fIcon ? std::uint32_t(icon->height / 2) : info->yHotspot;
  return icons().insert(std::move(icon));
}

bool GetIconInfo(HICON handle, ICONINFO* info) {
  const auto icon = handle ? icons().find(handle) : nullptr;
  if (!icon || !info) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  auto mask = makeBitmap(icon->width, icon->maskRows(), 1);
  if (!mask)
    return false;
  mask->createdHeight = -icon->maskRows();
  for (int y = 0; y < icon->maskRows(); ++y)
    std::memcpy(mask->bits() + std::size_t(y) * std::size_t(mask->stride),
                icon->mask.data() + std::size_t(y) * icon->maskStride, icon->maskStride);
  UniqueBitmap colour;
  if (!icon->monochrome()) {
    colour = pictureBitmap(*icon, [&](int x, int y) {
      return icon->colour[std::size_t(y) * std::size_t(icon->width) + std::size_t(x)];
    });
    // The mask is not in the object table yet, so this failure leaves no handle behind.
    if (!colour)
      return false;
  }
  *info = ICONINFO{};
  info->fIcon = icon->icon;
  info->xHotspot = icon->hotX;
  info->yHotspot = icon->hotY;
  info->hbmMask = insertObject(std::move(mask));
  info->hbmColor = colour.release();
  return true;
}

bool DestroyIcon(HICON handle) {
  if (!handle || !icons().remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

bool DrawIcon(HDC dc, int x, int y, HICON handle) {
  const auto icon = handle ? icons().find(handle) : nullptr;
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  const auto at = [&](int px, int py) {
    return icon->colour[std::size_t(py) * std::size_t(icon->width) + std::size_t(px)];
  };
  if (icon->hasAlpha) {
    // The colours hold straight alpha; the blend takes them premultiplied.
    const UniqueBitmap source = pictureBitmap(*icon, [&](int px, int py) {
      const std::uint32_t p = at(px, py), a = p >> 24;
      return a << 24 | std::uint32_t(premultiply((p >> 16) & 0xFF, a)) << 16 |
             std::uint32_t(premultiply((p >> 8) & 0xFF, a)) << 8 | premultiply(p & 0xFF, a);
    });
    return source && drawBitmap(dc, x, y, *icon, source.get(), 0, true);
  }
  // Set mask bits become all ones, so SRCAND keeps the destination there. Clear bits become 0 and
  // black it out before the XOR.
  const UniqueBitmap andMask = pictureBitmap(
      *icon, [&](int px, int py) { return icon->maskBit(px, py) ? 0xFFFFFFFFu : 0u; });
  const UniqueBitmap xorPicture = pictureBitmap(*icon, [&](int px, int py) {
    if (!icon->monochrome())
      return at(px, py);
    // A monochrome icon's XOR picture is the lower half of the mask, rows height to 2 × height -
    // 1, giving white or black.
    return icon->maskBit(px, py + icon->height) ? 0x00FFFFFFu : 0u;
  });
  // The AND pass has to come before the XOR pass; each step runs only when the one before it
  // succeeded.
  return andMask && xorPicture && drawBitmap(dc, x, y, *icon, andMask.get(), SRCAND, false) &&
         drawBitmap(dc, x, y, *icon, xorPicture.get(), SRCINVERT, false);
}

std::size_t iconObjectCount() {
  return icons().size();
}

} // namespace win
