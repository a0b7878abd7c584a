#pragma once
// Regions by handle: rectangles, rounded rectangles, combined, moved, filled and framed.
// CreateRoundRectRgn leaves out the right column and bottom row of its rectangle, as the
// original platform's region call does (callers pass width + 1 and height + 1 for a whole
// client area); CreateRectRgn covers columns left..right-1 and rows top..bottom-1.
#include "platform/gdi/draw.h"
#include "platform/gdi/region_shape.h"

#include <optional>

namespace win {

using HRGN = HGDIOBJ;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// Region kinds returned by CombineRgn, OffsetRgn and GetRgnBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight);
// dest = a combined with b (b unused for RGN_COPY); dest may be a or b.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
bool PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);

// The pixels of a region (for the window layer's window regions); nullopt for a bad handle.
std::optional<RegionShape> regionShape(HRGN region);

} // namespace win
