#pragma once
// Device contexts over 32-bpp surfaces, bitmaps and DIB sections, copies, stretches and the
// per-pixel alpha blend. Pixel rules are the layer's own and exact:
// - Pixels are 32 bits (blue, green, red, alpha bytes); every blit works on whole pixels and
//   copies the fourth byte as well.
// - Rectangles are clipped to the destination surface and to the source surface.
// - Stretching maps destination pixel i of n to source pixel ((2i + 1) * m) / (2n) of m (the
//   nearest sample of the pixel's centre); HALFTONE averages the source pixels that a destination
//   pixel covers instead. A negative width or height mirrors: width -w at x covers x - w + 1 .. x.
// - AlphaBlend (premultiplied source over destination): with AC_SRC_ALPHA each byte becomes
//   s + d * (255 - sa) / 255, where a constant alpha k below 255 first scales the source bytes to
//   s * k / 255; without AC_SRC_ALPHA every byte becomes s * k / 255 + d * (255 - k) / 255. Every
//   division rounds to the nearest integer; results are limited to 255. No mirroring: negative
//   sizes fail, and the source rectangle must lie within the source.
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

#include <cstdint>
#include <memory>

namespace win {

// DCs.
HDC CreateCompatibleDC(HDC reference); // a memory DC holding the default 1 x 1 bitmap
bool DeleteDC(HDC dc);
// The screen's DC for window 0. Other windows' DCs are made by the window layer through
// CreateTargetDC.
HDC GetDC(std::uintptr_t window);
int ReleaseDC(std::uintptr_t window, HDC dc);
// A DC that draws into a surface other than a bitmap; DeleteDC frees it.
HDC CreateTargetDC(std::shared_ptr<SurfaceTarget> target);
// The previous object of that kind, 0 on failure (a bitmap goes only into a memory DC, and into
// one DC at a time).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, std::uint32_t objectType);
int SetStretchBltMode(HDC dc, int mode); // the previous mode, 0 on failure
int GetStretchBltMode(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// Objects.
bool DeleteObject(HGDIOBJ object);              // fails for a bitmap selected into a DC
std::uint32_t GetObjectType(HGDIOBJ object);    // 0 for an unknown handle
int GetObject(HGDIOBJ object, BITMAP* out);     // bytes written, 0 on failure
int GetObject(HGDIOBJ object, DIBSECTION* out); // DIB sections only

// Bitmaps. A DIB section holds 1, 4, 8, 24 or 32 bits per pixel (uncompressed), zero-filled, in
// the row order of the header; its rows are padded to 4 bytes. Drawing works on 32-bpp bitmaps.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, std::uint32_t usage, void** bits,
                         std::intptr_t section = 0, std::uint32_t offset = 0);
// The same, of 32 bpp, for a picture drawn onto it whole through GDI+ right after (the GDI+
// bridge's load): its pixels are left for that first draw to make, which draws as onto an empty
// bitmap. Until then any other use finds them 0 (other drawing, reads, the bitmap leaving its DC);
// the caller does not read `bits` before.
HBITMAP CreateDIBSectionToDraw(const BITMAPINFO* info, void** bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height); // 32 bpp, top-down, zero-filled
// Reads rows of a bitmap in the order the header asks (positive height: bottom-up): as 32-bpp
// rows from a 32-bpp bitmap, or as 1-bpp rows padded to 4 bytes from a bitmap of any depth, each
// pixel taking the nearer of the header's two colours. The header's width must be the bitmap's;
// a header lower than the bitmap reads its upper rows. With no bits, fills in the header of the
// bitmap (size, depth) and returns its height. Returns the number of rows copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, std::uint32_t startScan, std::uint32_t lines, void* bits,
              BITMAPINFO* info, std::uint32_t usage);

// Copies.
bool BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, std::uint32_t rop);
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                std::uint32_t rop);
bool AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend);

// System colours: a fixed classic scheme (COLOR_BTNFACE 15 is 212, 208, 200); 0 for an index
// outside 0 .. 30.
COLORREF GetSysColor(int index);
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int kSysColorCount = 31;

// GDI objects now alive besides the stock ones (tests check that nothing leaks).
std::size_t gdiObjectCount();

} // namespace win
