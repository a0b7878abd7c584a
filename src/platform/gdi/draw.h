#pragma once
// Pens, brushes, lines, shapes, fills, gradients, focus rectangles and blits with a key colour.
// Pixel rules are the layer's own, exact and without anti-aliasing:
// - Every primitive writes opaque pixels (alpha 255) of its colour into the DC's surface and is
//   clipped to it.
// - A line from (x1, y1) to (x2, y2) covers the Bresenham pixels from the first point up to, but
//   not including, the last; it moves the current position to the last point.
// - Rectangle(l, t, r, b) outlines columns l..r-1 and rows t..b-1 with the pen and fills the
//   inside with the brush; with the null pen the fill covers l..r-2 and t..b-2.
// - RoundRect does the same for the rounded shape of region_shape.h (corners cut by the
//   ellipse), the outline being the shape's edge pixels.
// - FillRect and FrameRect cover columns l..r-1 and rows t..b-1.
// - DrawFocusRect inverts the outline's pixels whose x + y is even (a dotted frame).
// - GradientFill interpolates each channel over the n columns (or rows) of a rectangle: column i
//   gets c1 + (c2 - c1) * i / (n - 1), rounded half up, of the 16-bit vertex colours, then the
//   high byte; a rectangle one column wide gets the first colour.
// - TransparentBlt stretches as StretchBlt does and leaves out source pixels whose colour (alpha
//   ignored) is the key colour.
#include "platform/gdi/gdi.h"
#include "platform/window/types.h"

#include <cstdint>

namespace win {

using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int index);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color); // the colour set, CLR_INVALID outside
bool SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y); // CLR_INVALID outside the surface
// The colour itself: every surface holds 32 bits per pixel.
COLORREF GetNearestColor(HDC dc, COLORREF color);

bool MoveToEx(HDC dc, int x, int y, POINT* previous = nullptr);
bool LineTo(HDC dc, int x, int y);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
int FillRect(HDC dc, const RECT& rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
bool DrawFocusRect(HDC dc, const RECT& rect);

struct TRIVERTEX {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t Red = 0; // 16-bit channels: 0xFF00 is full
  std::uint16_t Green = 0;
  std::uint16_t Blue = 0;
  std::uint16_t Alpha = 0;
};
struct GRADIENT_RECT {
  std::uint32_t UpperLeft = 0;
  std::uint32_t LowerRight = 0;
};
constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;
constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;
bool GradientFill(HDC dc, const TRIVERTEX* vertices, std::uint32_t vertexCount,
                  const GRADIENT_RECT* rects, std::uint32_t rectCount, std::uint32_t mode);

bool TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    COLORREF transparent);

} // namespace win
