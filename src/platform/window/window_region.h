#pragma once
// Window regions and the DCs of windows. A window's DC (GetDC) draws into its retained surface;
// a window region leaves the pixels outside it transparent, so what lies beneath shows there
// (the rounded corners of the skinned controls).
#include "platform/gdi/region.h"
#include "platform/window/types.h"

namespace win {

// The window takes the region (and deletes it); 0 removes the region. False for a bad window.
bool SetWindowRgn(HWND hwnd, HRGN region, bool redraw);
// Whether a client pixel lies inside the window's region (true without a region).
bool inWindowRegion(HWND hwnd, int x, int y);

namespace detail {
// Makes GetDC(window) reach the windows' surfaces; the window layer calls it once.
void installWindowDCs();
} // namespace detail

} // namespace win
