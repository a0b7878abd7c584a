/*
 * Draws into the pixel surface behind a device context. Each drawing call resolves its DC and
 * opens a Canvas over that DC's surface. It writes clipped, opaque pixels through the Canvas,
 * which tells the DC's owner once, when it closes, if any pixel changed. Rectangles and rounded
 * rectangles go through shape(), which paints the region's one-pixel frame with the selected pen
 * and the rest of the region with the selected brush. Lines step through Bresenham with the pen
 * and move the current position kept in the DC's draw state.
 */
#include "platform/gdi/draw.h"
#include "platform/gdi/draw_objects.h"
#include "platform/gdi/sampling.h"

#include <algorithm>
#include <cstdlib>

namespace win {
using namespace gdi_detail;

namespace {

// One drawing call on a DC's surface: pixels set through it are clipped, and the DC's owner
// hears of the change at the end.
class Canvas {
public:
  // The surface may be empty when the DC has no bitmap or target; callers test operator bool
  // before drawing.
  explicit Canvas(HDC dc) : dc_(dc), surface_(surfaceOf(dc)) {}
  // One notice per Canvas, not per pixel, and none when every write was clipped away.
  ~Canvas() {
    if (touched_)
      surfaceChanged(dc_);
  }
  explicit operator bool() const { return static_cast<bool>(surface_); }
  const Surface& surface() const { return surface_; }

  bool inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < surface_.width && y < surface_.height;
  }
  void set(int x, int y, std::uint32_t pixel) {
    if (!inside(x, y))
      return;
    surface_.pixels(y)[x] = pixel;
    touched_ = true;
  }
  // No clipping here: the point must already lie inside the surface.
  std::uint32_t get(int x, int y) const { return surface_.pixels(y)[x]; }
  // Covers columns x0..x1-1 of row y, clamped to the surface: on a 10-pixel-wide surface, span(y,
  // -3, 2) writes x 0 and 1, and span(y, 12, 15) writes nothing.
  void span(int y, int x0, int x1, std::uint32_t pixel) {
    if (y < 0 || y >= surface_.height)
      return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, surface_.width);
    if (x0 >= x1)
      return;
    std::fill(surface_.pixels(y) + x0, surface_.pixels(y) + x1, pixel);
    touched_ = true;
  }
  void fill(const RegionShape& shape, std::uint32_t pixel) {
    for (const auto& [y, spans] : shape.rows())
      for (const Span& s : spans)
        span(y, s.x0, s.x1, pixel);
  }
  void invert(int x, int y) {
    if (inside(x, y)) {
      // Flips only the colour bytes and keeps alpha, so inverting a pixel twice restores it.
      surface_.pixels(y)[x] ^= 0x00FFFFFFu;
      touched_ = true;
    }
  }

private:
  HDC dc_;
  Surface surface_;
  bool touched_ = false;
};

bool drawsOutline(const PenObject* pen) {
  return pen && pen->style != PS_NULL;
}

void plot(Canvas& c, const PenObject& pen, int x, int y) {
  const std::uint32_t p = opaquePixel(pen.color);
  if (pen.width <= 1) {
    c.set(x, y, p);
    return;
  }
  // A pen of width w stamps a w by w square starting at offset -(w / 2): width 3 covers x-1..x+1,
  // width 4 covers x-2..x+1.
  const int lo = -(pen.width / 2);
  for (int dy = lo; dy < lo + pen.width; ++dy)
    c.span(y + dy, x + lo, x + lo + pen.width, p);
}

// Bresenham from (x1, y1) toward (x2, y2), the end point left out.
void line(Canvas& c, const PenObject& pen, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // Trace (0,0) to (3,1): dx 3, dy -1, err 2; plots (0,0), (1,0), (2,1), then stops on reaching
  // (3,1).
  int err = dx + dy;
  int x = x1;
  int y = y1;
  // The test comes before plotting, so the end point is never drawn and a zero-length line draws
  // nothing.
  while (x != x2 || y != y2) {
    plot(c, pen, x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void shape(HDC dc, const RegionShape& outer) {
  Canvas c(dc);
  if (!c)
    return;
  auto pen = selectedPen(dc);
  auto brush = selectedBrush(dc);
  if (drawsOutline(pen.get())) {
    // Outline width is always one pixel here. The brush fills the shape minus that frame, so pen
    // and brush pixels never overlap.
    const RegionShape edge = outer.frame(1, 1);
    if (brush && !brush->hollow)
      c.fill(RegionShape::combine(outer, edge, CombineMode::Diff), opaquePixel(brush->color));
    c.fill(edge, opaquePixel(pen->color));
  } else if (brush && !brush->hollow) {
    c.fill(outer, opaquePixel(brush->color));
  }
}

std::uint8_t channel(std::uint16_t a, std::uint16_t b, int i, int n) {
  if (n <= 1)
    return std::uint8_t(a >> 8);
  // num / (n - 1) equals a + (b - a) * i / (n - 1), rounded half up in the next line. Example: a
  // 0, b 0xFF00, n 3, i 1 gives num 65280 and v 32640 (0x7F80), whose high byte is 127.
  const std::int64_t num = std::int64_t(a) * (n - 1) + (std::int64_t(b) - a) * i;
  const std::int64_t v = (2 * num + (n - 1)) / (2 * std::int64_t(n - 1));
  return std::uint8_t(std::clamp<std::int64_t>(v, 0, 0xFFFF) >> 8);
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  // Width is raised to at least 1, and only the colour's low 24 bits are kept.
  return insertObject(std::make_shared<PenObject>(style, std::max(width, 1), color & 0xFFFFFF));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return insertObject(std::make_shared<BrushObject>(false, color & 0xFFFFFF));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Canvas c(dc);
  if (!c || !c.inside(x, y))
    return CLR_INVALID;
  c.set(x, y, opaquePixel(color));
  // Reports the requested colour, masked, rather than reading the pixel back.
  return color & 0xFFFFFF;
}

bool SetPixelV(HDC dc, int x, int y, COLORREF color) {
  return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  const Surface s = surfaceOf(dc);
  if (!s || x < 0 || y < 0 || x >= s.width || y >= s.height)
    return CLR_INVALID;
  return pixelColor(s.pixels(y)[x]);
}

COLORREF GetNearestColor(HDC, COLORREF color) {
  return color & 0xFFFFFF;
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DcDrawState* st = drawState(dc);
  if (!st)
    return false;
  if (previous)
    *previous = {st->x, st->y};
  st->x = x;
  st->y = y;
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  DcDrawState* st = drawState(dc);
  if (!st)
    return false;
  auto pen = selectedPen(dc);
  {
    Canvas c(dc);
    if (c && drawsOutline(pen.get()))
      line(c, *pen, st->x, st->y, x, y);
  }
  st->x = x;
  st->y = y;
  return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  // shape() returns silently for a bad DC, so this check gives the false result.
  if (!find<DcObject>(dc))
    return false;
  auto pen = selectedPen(dc);
  if (drawsOutline(pen.get()))
    shape(dc, RegionShape::rect(left, top, right, bottom));
  else
    shape(dc, RegionShape::rect(left, top, right - 1, bottom - 1));
  return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh) {
  if (!find<DcObject>(dc))
    return false;
  shape(dc, RegionShape::roundRect(left, top, right, bottom, ew, eh));
  return true;
}

int FillRect(HDC dc, const RECT& r, HBRUSH brush) {
  auto b = find<BrushObject>(brush);
  Canvas c(dc);
  if (!b || !find<DcObject>(dc))
    return 0;
  if (c && !b->hollow)
    c.fill(RegionShape::rect(r.left, r.top, std::max(r.left, r.right), std::max(r.top, r.bottom)),
           opaquePixel(b->color));
  return 1;
}

int FrameRect(HDC dc, const RECT& r, HBRUSH brush) {
  auto b = find<BrushObject>(brush);
  Canvas c(dc);
  if (!b || !find<DcObject>(dc))
    return 0;
  // Empty or reversed rectangles draw nothing, yet the call still reports success.
  if (c && !b->hollow && r.right > r.left && r.bottom > r.top)
    c.fill(RegionShape::rect(r.left, r.top, r.right, r.bottom).frame(1, 1), opaquePixel(b->color));
  return 1;
}

bool DrawFocusRect(HDC dc, const RECT& r) {
  Canvas c(dc);
  if (!find<DcObject>(dc))
    return false;
  if (!c || r.right <= r.left || r.bottom <= r.top)
    return true;
  // The dotted pattern is fixed to the surface: pixels whose x + y is even are inverted.
  auto visit = [&](int x, int y) {
    // Parity follows surface coordinates, not the rectangle, so a second call with the same
    // rectangle restores every pixel it inverted.
    if (((x + y) & 1) == 0)
      c.invert(x, y);
  };
  const RegionShape edge = RegionShape::rect(r.left, r.top, r.right, r.bottom).frame(1, 1);
  for (const auto& [y, spans] : edge.rows())
    for (const Span& s : spans)
      for (int x = s.x0; x < s.x1; ++x)
        visit(x, y);
  return true;
}

bool GradientFill(HDC dc, const TRIVERTEX* v, std::uint32_t nv, const GRADIENT_RECT* rects,
                  std::uint32_t nr, std::uint32_t mode) {
  if (!find<DcObject>(dc) || !v || !rects ||
      (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
    return false;
  Canvas c(dc);
  for (std::uint32_t k = 0; k < nr; ++k) {
    // Indices are checked before the surface test, so a bad index fails even without a surface;
    // rectangles before it stay drawn.
    if (rects[k].UpperLeft >= nv || rects[k].LowerRight >= nv)
      return false;
    TRIVERTEX a = v[rects[k].UpperLeft];
    TRIVERTEX b = v[rects[k].LowerRight];
    // The colours follow the vertices, whichever corner each is.
    if ((mode == GRADIENT_FILL_RECT_H ? a.x > b.x : a.y > b.y))
      std::swap(a, b);
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    if (!c)
      continue;
    // Column (or row) i of n runs from a's colour at i 0 to b's exactly at i n-1; a zero-size
    // rectangle draws nothing.
    const int n = mode == GRADIENT_FILL_RECT_H ? r - l : btm - t;
    for (int i = 0; i < n; ++i) {
      const COLORREF col = RGB(channel(a.Red, b.Red, i, n), channel(a.Green, b.Green, i, n),
                               channel(a.Blue, b.Blue, i, n));
      const std::uint32_t p = opaquePixel(col);
      if (mode == GRADIENT_FILL_RECT_H)
        for (int y = t; y < btm; ++y)
          c.set(l + i, y, p);
      else
        c.span(t + i, l, r, p);
    }
  }
  return true;
}

bool TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    COLORREF transparent) {
  // Non-positive sizes fail, so this call never mirrors.
  if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0)
    return false;
  const Surface ss = surfaceOf(src);
  if (!find<DcObject>(dest) || !ss)
    return false;
  Canvas c(dest);
  if (!c)
    return true;
  SurfaceCopy copy;
  Surface from = ss;
  // When source and destination share memory, pixels are read from a copy so that earlier writes
  // in the loop are not sampled again.
  if (from.sameMemory(c.surface())) {
    copy = copyOf(from);
    from = copy.surface;
  }
  const auto cols = mapAxis(x, w, xs, ws, c.surface().width, from.width, false);
  const auto rows = mapAxis(y, h, ys, hs, c.surface().height, from.height, false);
  // pixelColor drops the alpha byte, so source alpha never affects the key match.
  const COLORREF key = transparent & 0xFFFFFF;
  for (const AxisSpan& row : rows)
    for (const AxisSpan& col : cols) {
      const std::uint32_t p = samplePixel(from, col, row);
      if (pixelColor(p) != key)
        c.set(col.dest, row.dest, p);
    }
  return true;
}

} // namespace win
