/*
 * Keeps every GDI object in one process-wide handle table and answers the handle calls on it:
 * insert, find, remove, delete, type query and the BITMAP and DIBSECTION queries. Stock objects
 * are counted apart, so gdiObjectCount reports only objects callers made. A bitmap may hold
 * storage flagged unwritten. surface() zeroes that storage on first use, while surfaceToFill hands
 * it out unzeroed and clears the flag, so a caller that fills every pixel skips the memset.
 * Drawing code reaches pixels through surfaceOf, which picks the memory DC's selected bitmap or
 * the target's surface.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kernel/handle_table.h"

#include <cstring>
#include <utility>

namespace win {
namespace gdi_detail {
namespace {

// A function-local static, so the table is built on first use whatever the order of static
// initialisation.
HandleTable<GdiObject>& table() {
  static HandleTable<GdiObject> t(0x40000);
  return t;
}

// Counts the stock objects inserted; gdiObjectCount subtracts it from the table size.
std::size_t& stockCount() {
  static std::size_t n = 0;
  return n;
}

} // namespace

HGDIOBJ insertObject(std::shared_ptr<GdiObject> object) {
  return table().insert(std::move(object));
}
std::shared_ptr<GdiObject> findObject(HGDIOBJ h) {
  // A null handle yields null without a table lookup.
  return h ? table().find(h) : nullptr;
}
std::shared_ptr<GdiObject> removeObject(HGDIOBJ h) {
  return table().remove(h);
}

Surface BitmapObject::surface() const {
  // Settling first makes a bitmap whose storage was never written read as all zeros.
  settle();
  return unsettledSurface();
}

Surface BitmapObject::unsettledSurface() const {
  // Only 32-bit bitmaps with storage give a surface; any other bitmap, such as the 1-bit default
  // bitmap, yields an empty Surface.
  if (bitCount != 32 || !storage)
    return {};
  return Surface{reinterpret_cast<std::uint8_t*>(storage.get()), width, height, stride, bottomUp};
}

void BitmapObject::settle() const {
  // The memset runs once per bitmap, because the flag is cleared after it.
  if (!unwritten)
    return;
  std::memset(storage.get(), 0, bytes);
  unwritten = false;
}

HGDIOBJ insertStockObject(std::shared_ptr<GdiObject> object) {
  // Marked before insertion, so DeleteObject on this handle reports success but leaves the object
  // in the table.
  object->stock = true;
  ++stockCount();
  return insertObject(std::move(object));
}

HBITMAP defaultBitmap() {
  // Built once, on the first call, as a 1 x 1, 1-bit bitmap with one pixel's storage. It is marked
  // and counted as stock by hand, as insertStockObject would do.
  static const HBITMAP h = [] {
    auto b = std::make_shared<BitmapObject>();
    b->width = b->height = 1;
    b->bitCount = 1;
    b->stride = 4;
    b->bytes = 4;
    b->storage = allocatePixels(1);
    b->stock = true;
    ++stockCount();
    return insertObject(std::move(b));
  }();
  return h;
}

Surface surfaceOf(const DcObject& dc) {
  // Memory DCs draw into their selected bitmap, target DCs into their target's surface, and screen
  // DCs have no surface.
  switch (dc.kind) {
  case DcObject::Kind::Memory:
    if (auto b = find<BitmapObject>(dc.bitmap))
      return b->surface();
    return {};
  case DcObject::Kind::Target:
    return dc.target ? dc.target->surface() : Surface{};
  case DcObject::Kind::Screen:
    return {};
  }
  return {};
}

Surface surfaceOf(HDC h) {
  auto dc = find<DcObject>(h);
  return dc ? surfaceOf(*dc) : Surface{};
}

Surface surfaceToFill(HDC h, bool& unwritten) {
  // Cleared first, so every early return reports false.
  unwritten = false;
  auto dc = find<DcObject>(h);
  if (!dc)
    return {};
  if (dc->kind == DcObject::Kind::Memory)
    if (auto b = find<BitmapObject>(dc->bitmap); b && b->bitCount == 32) {
      unwritten = std::exchange(b->unwritten, false);
      return b->unsettledSurface();
    }
  return surfaceOf(*dc);
}

void surfaceChanged(HDC h) {
  auto dc = find<DcObject>(h);
  // Only target DCs are told of a change.
  if (dc && dc->kind == DcObject::Kind::Target && dc->target)
    dc->target->changed();
}

} // namespace gdi_detail

using namespace gdi_detail;

bool DeleteObject(HGDIOBJ h) {
  auto object = findObject(h);
  // DC handles are never deleted here; the call returns false.
  if (!object || object->type() == OBJ_DC || object->type() == OBJ_MEMDC)
    return false;
  // Stock objects report success but stay in the table.
  if (object->stock)
    return true;
  if (object->type() == OBJ_BITMAP && static_cast<const BitmapObject&>(*object).selectedInto)
    return false;
  // Other objects still selected somewhere stay valid for that DC until it lets them go, as the
  // shared pointer keeps them; their handle is gone.
  removeObject(h);
  return true;
}

std::uint32_t GetObjectType(HGDIOBJ h) {
  auto object = findObject(h);
  // Returns 0 for a null or unknown handle.
  return object ? object->type() : 0;
}

int GetObject(HGDIOBJ h, BITMAP* out) {
  auto b = find<BitmapObject>(h);
  if (!b || !out)
    return 0;
  *out = BITMAP{};
  out->bmWidth = b->width;
  out->bmHeight = b->height;
  out->bmWidthBytes = b->stride;
  out->bmPlanes = 1;
  out->bmBitsPixel = std::uint16_t(b->bitCount);
  // Only DIB sections expose their bits; any other bitmap reports null.
  out->bmBits = b->dibSection ? b->bits() : nullptr;
  return int(sizeof(BITMAP));
}

int GetObject(HGDIOBJ h, DIBSECTION* out) {
  auto b = find<BitmapObject>(h);
  if (!b || !out)
    return 0;
  // A plain bitmap fills only dsBm and returns the size of a BITMAP, which tells the caller that
  // only that part is valid.
  if (!b->dibSection)
    return GetObject(h, &out->dsBm) ? int(sizeof(BITMAP)) : 0;
  *out = DIBSECTION{};
  GetObject(h, &out->dsBm);
  BITMAPINFOHEADER& hdr = out->dsBmih;
  hdr.biWidth = b->width;
  // biHeight takes createdHeight, the value kept from creation, while dsBm above reports height.
  hdr.biHeight = b->createdHeight;
  hdr.biBitCount = std::uint16_t(b->bitCount);
  hdr.biSizeImage = std::uint32_t(b->bytes);
  hdr.biClrUsed = std::uint32_t(b->colors.size());
  return int(sizeof(DIBSECTION));
}

std::size_t gdiObjectCount() {
  // Stock objects are never removed from the table, so subtracting their count leaves the objects
  // that callers made.
  return table().size() - stockCount();
}

} // namespace win
