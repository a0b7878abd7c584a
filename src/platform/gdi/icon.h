#pragma once
// Icons and cursors: a picture with a one-bit transparency mask, or with per-pixel alpha, made
// from a mask bitmap and a colour bitmap; a cursor is the same object with a hot spot. As on the
// original platform they are not GDI objects: their handles come from a table of their own, so
// GetObjectType gives 0 for them and DeleteObject does not take them.
#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <cstdint>

namespace win {

using HICON = std::uint32_t;
using HCURSOR = HICON;

struct ICONINFO {
  bool fIcon = true;          // false: a cursor
  std::uint32_t xHotspot = 0; // cursors only; an icon's hot spot is its centre
  std::uint32_t yHotspot = 0;
  // A colour icon: the mask and the colour bitmap have the picture's size. A monochrome icon (no
  // colour bitmap): the mask has twice the height, the AND mask above the XOR picture.
  HBITMAP hbmMask = 0;
  HBITMAP hbmColor = 0;
};

// Copies the bitmaps, which stay the caller's. A mask pixel counts as set (transparent) when it is
// nearer to white than to black. 0 when the mask is missing, not as wide as the colour bitmap or
// lower than it, or when a monochrome mask's height is not even.
HICON CreateIconIndirect(const ICONINFO* info);
// Fills in the icon's information with new bitmaps that the caller deletes: a 1-bpp mask and, for
// a colour icon, a 32-bpp colour bitmap holding the colours as given (alpha included).
bool GetIconInfo(HICON icon, ICONINFO* info);
bool DestroyIcon(HICON icon);
inline bool DestroyCursor(HCURSOR cursor) {
  return DestroyIcon(cursor);
}

// Draws the icon at its own size with its upper-left corner at x, y. An icon whose colours carry
// alpha (any fourth byte not 0) is blended by it as straight alpha and its mask is not used;
// otherwise each destination pixel is ANDed with the mask (set: all ones, clear: 0) and then XORed
// with the colour pixel, or for a monochrome icon with white (0x00FFFFFF) or black.
bool DrawIcon(HDC dc, int x, int y, HICON icon);

// Icons and cursors now alive (tests check that nothing leaks).
std::size_t iconObjectCount();

} // namespace win
