/*
 * Creates, finds and removes device contexts of three kinds (memory, target, screen) in the shared
 * object table, and tracks what each has selected. A memory DC starts with the default bitmap;
 * selecting another releases the current one and settles its pixels, and a non-stock bitmap
 * records the one DC holding it. Window DCs come from the provider set by
 * setWindowSurfaceProvider, so GetDC for a nonzero window returns 0 until one is set. Device
 * queries answer from the DC's surface, the primary screen or fixed values.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/window_dc.h"
#include "platform/kernel/last_error.h"

#include <QGuiApplication>
#include <QScreen>

namespace win {
using namespace gdi_detail;
namespace {

// A function-local static, so the provider exists on first use whatever the order of static
// initialisation; empty until a provider is set.
std::function<std::shared_ptr<SurfaceTarget>(std::uintptr_t)>& windowSurfaces() {
  static std::function<std::shared_ptr<SurfaceTarget>(std::uintptr_t)> provider;
  return provider;
}

// Stock bitmaps never get selectedInto set, so they are never settled here; the DC's link is
// cleared in every case.
void releaseBitmap(DcObject& dc) {
  if (auto b = find<BitmapObject>(dc.bitmap); b && b->selectedInto) {
    b->selectedInto = 0;
    b->settle(); // its pixels go back to their owner set, whatever was drawn
  }
  dc.bitmap = 0;
}

// Without an application object or a primary screen, 1024x768 is reported.
QSize screenSize() {
  if (qGuiApp)
    if (QScreen* s = QGuiApplication::primaryScreen())
      return s->size();
  return {1024, 768};
}

} // namespace

void setWindowSurfaceProvider(std::function<std::shared_ptr<SurfaceTarget>(std::uintptr_t)> p) {
  windowSurfaces() = std::move(p);
}

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<DcObject>(DcObject::Kind::Memory);
  dc->bitmap = defaultBitmap();
  return insertObject(std::move(dc));
}

HDC CreateTargetDC(std::shared_ptr<SurfaceTarget> target) {
  if (!target)
    return 0;
  auto dc = std::make_shared<DcObject>(DcObject::Kind::Target);
  dc->target = std::move(target);
  return insertObject(std::move(dc));
}

bool DeleteDC(HDC h) {
  auto dc = find<DcObject>(h);
  if (!dc)
    return false;
  // Released before removal so the bitmap can be selected into another DC afterwards.
  releaseBitmap(*dc);
  removeObject(h);
  return true;
}

HDC GetDC(std::uintptr_t window) {
  if (window == 0)
    return insertObject(std::make_shared<DcObject>(DcObject::Kind::Screen));
  if (!windowSurfaces())
    return 0;
  return CreateTargetDC(windowSurfaces()(window));
}

int ReleaseDC(std::uintptr_t, HDC h) {
  auto dc = find<DcObject>(h);
  // Memory DCs are refused with 0; they go through DeleteDC, which also releases their bitmap.
  if (!dc || dc->kind == DcObject::Kind::Memory)
    return 0;
  removeObject(h);
  return 1;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
  auto dc = find<DcObject>(h);
  auto obj = findObject(object);
  if (!dc || !obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (obj->type() == OBJ_BITMAP) {
    auto& b = static_cast<BitmapObject&>(*obj);
    if (dc->kind != DcObject::Kind::Memory)
      return 0;
    if (dc->bitmap == object)
      return object;
    // Stock bitmaps may sit in any number of DCs, as they never record a holder.
    if (b.selectedInto && !b.stock)
      return 0; // a bitmap lives in one DC at a time
    // Read before releaseBitmap, which sets dc->bitmap to 0.
    const HBITMAP previous = dc->bitmap;
    releaseBitmap(*dc);
    dc->bitmap = object;
    if (!b.stock)
      b.selectedInto = h;
    return previous;
  }
  if (obj->type() == OBJ_DC || obj->type() == OBJ_MEMDC)
    return 0;
  // One slot per object type; operator[] makes an empty slot on first use, so the first selection
  // of a type returns 0.
  HGDIOBJ& slot = dc->selected[obj->type()];
  const HGDIOBJ previous = slot;
  slot = object;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC h, std::uint32_t objectType) {
  auto dc = find<DcObject>(h);
  if (!dc)
    return 0;
  if (objectType == OBJ_BITMAP)
    return dc->bitmap;
  auto it = dc->selected.find(objectType);
  return it == dc->selected.end() ? 0 : it->second;
}

int SetStretchBltMode(HDC h, int mode) {
  auto dc = find<DcObject>(h);
  // An out-of-range mode leaves the DC's mode unchanged and returns 0.
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
    return 0;
  const int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC h) {
  auto dc = find<DcObject>(h);
  return dc ? dc->stretchMode : 0;
}

int GetDeviceCaps(HDC h, int index) {
  auto dc = find<DcObject>(h);
  if (!dc)
    return 0;
  const Surface s = surfaceOf(*dc);
  switch (index) {
  case HORZRES:
    return dc->kind == DcObject::Kind::Screen ? screenSize().width() : s.width;
  case VERTRES:
    return dc->kind == DcObject::Kind::Screen ? screenSize().height() : s.height;
  case BITSPIXEL:
    return 32;
  case PLANES:
    return 1;
  case NUMCOLORS:
    return -1; // more than 8 bits per pixel
  case RASTERCAPS:
    return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
  case LOGPIXELSX:
  case LOGPIXELSY:
    return 96;
  case SHADEBLENDCAPS:
    return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA;
  default:
    return 0;
  }
}

} // namespace win
