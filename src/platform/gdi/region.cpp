/*
 * Region calls on handles. Each call looks up its RegionObject in the GDI handle table, works on
 * that object's RegionShape, and returns the region kind that kindOf derives. Painting walks the
 * shape's rows and fills each span as a one-row rectangle through FillRect.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/draw_objects.h"

namespace win {
using namespace gdi_detail;

namespace {

// An empty shape is NULLREGION, a single rectangle is SIMPLEREGION, and anything else is
// COMPLEXREGION.
int kindOf(const RegionShape& s) {
  if (s.empty())
    return NULLREGION;
  return s.isRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return insertObject(std::make_shared<RegionObject>(RegionShape::rect(left, top, right, bottom)));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  // The corners are sorted before the right and bottom edges are pulled in by one. For example,
  // (10, 0, 0, 10) becomes the shape (0, 0, 9, 9), which covers columns 0..8 and rows 0..8.
  if (right < left)
    std::swap(left, right);
  if (bottom < top)
    std::swap(top, bottom);
  return insertObject(std::make_shared<RegionObject>(
      RegionShape::roundRect(left, top, right - 1, bottom - 1, ew, eh)));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto d = find<RegionObject>(dest);
  auto ra = find<RegionObject>(a);
  // Bad handles and modes outside RGN_AND..RGN_COPY give RGN_ERROR before dest is touched.
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY)
    return RGN_ERROR;
  // Copy never reads b, so b is looked up only after this branch.
  if (mode == RGN_COPY) {
    d->shape = ra->shape;
    return kindOf(d->shape);
  }
  auto rb = find<RegionObject>(b);
  if (!rb)
    return RGN_ERROR;
  // combine builds its result before the assignment, so dest may be a or b.
  d->shape = RegionShape::combine(ra->shape, rb->shape, static_cast<CombineMode>(mode));
  return kindOf(d->shape);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto r = find<RegionObject>(region);
  if (!r)
    return RGN_ERROR;
  r->shape.offset(dx, dy);
  return kindOf(r->shape);
}

namespace {

// Paints the spans of the shape that `toShape` makes of the region's own; a hollow brush paints
// nothing but still succeeds.
template <typename ToShape> bool paintRegion(HDC dc, HRGN region, HBRUSH brush, ToShape toShape) {
  auto r = find<RegionObject>(region);
  auto b = find<BrushObject>(brush);
  if (!r || !b || !find<DcObject>(dc))
    return false;
  // The check comes before toShape, so a hollow brush never computes a frame.
  if (b->hollow)
    return true;
  const RegionShape& shape = toShape(r->shape);
  // One FillRect is issued per span per row.
  for (const auto& [y, spans] : shape.rows())
    for (const Span& s : spans)
      FillRect(dc, RECT{s.x0, y, s.x1, y + 1}, brush);
  return true;
}

} // namespace

bool FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  // The explicit reference return type keeps the lambda from copying the region's shape.
  return paintRegion(dc, region, brush,
                     [](const RegionShape& shape) -> const RegionShape& { return shape; });
}

bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  // frame returns a new shape. paintRegion binds it to a const reference, which keeps the
  // temporary alive through the loop.
  return paintRegion(dc, region, brush,
                     [&](const RegionShape& shape) { return shape.frame(width, height); });
}

bool PtInRegion(HRGN region, int x, int y) {
  auto r = find<RegionObject>(region);
  return r && r->shape.contains(x, y);
}

int GetRgnBox(HRGN region, RECT* box) {
  auto r = find<RegionObject>(region);
  if (!r || !box)
    return RGN_ERROR;
  // An empty region writes zeros into box and returns NULLREGION.
  r->shape.bounds(box->left, box->top, box->right, box->bottom);
  return kindOf(r->shape);
}

std::optional<RegionShape> regionShape(HRGN region) {
  auto r = find<RegionObject>(region);
  if (!r)
    return std::nullopt;
  // Returns a copy, so changes made through the result never reach the handle's region.
  return r->shape;
}

} // namespace win
