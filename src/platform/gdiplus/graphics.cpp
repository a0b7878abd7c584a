#include "platform/gdi/gdi_objects.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/qt/color_matrix.h"
#include "platform/qt/gdiplus_objects.h"

#include <QPainter>

namespace win {
using namespace gdiplus_detail;

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics* out) {
  if (!out)
    return InvalidParameter;
  *out = 0;
  if (!running())
    return GdiplusNotInitialized;
  if (!gdi_detail::find<gdi_detail::DcObject>(dc))
    return InvalidParameter;
  auto g = std::make_shared<GraphicsObject>();
  g->dc = dc;
  *out = graphics().insert(std::move(g));
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics h) {
  return graphics().remove(h) ? Ok : InvalidParameter;
}

GpStatus GdipSetInterpolationMode(GpGraphics h, int mode) {
  auto g = graphics().find(h);
  if (!g || mode < 0 || mode > 7)
    return InvalidParameter;
  g->interpolation = mode;
  return Ok;
}

GpStatus GdipRotateWorldTransform(GpGraphics h, REAL angle, int order) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  QTransform r;
  r.rotate(angle);
  g->world = order == MatrixOrderAppend ? g->world * r : r * g->world;
  return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics h, REAL dx, REAL dy, int order) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  const QTransform t = QTransform::fromTranslate(dx, dy);
  g->world = order == MatrixOrderAppend ? g->world * t : t * g->world;
  return Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics h) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  g->world.reset();
  return Ok;
}

GpStatus GdipDrawImageRectRect(GpGraphics gh, GpImage ih, REAL dstx, REAL dsty, REAL dstw,
                               REAL dsth, REAL srcx, REAL srcy, REAL srcw, REAL srch, int srcUnit,
                               GpImageAttributes ah) {
  auto g = graphics().find(gh);
  auto image = images().find(ih);
  if (!g || !image || srcUnit != UnitPixel || srcw <= 0 || srch <= 0)
    return InvalidParameter;
  std::shared_ptr<AttributesObject> attrs;
  if (ah && !(attrs = attributes().find(ah)))
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  if (dstw == 0 || dsth == 0)
    return Ok;
  const Surface surface = gdi_detail::surfaceOf(g->dc);
  if (!surface)
    return Ok; // a DC without pixels (the bare screen) shows nothing
  QImage seen = image->oriented();
  const QRectF source(srcx, srcy, srcw, srch);
  if (attrs && attrs->enabled)
    seen = applyColorMatrix(seen, source.toAlignedRect(), attrs->matrix);
  if (seen.isNull())
    return OutOfMemory;

  QImage target(surface.bits, surface.width, surface.height, int(surface.stride),
                QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  // Source rectangle onto the destination rectangle, then the world transform, then (for a
  // bottom-up surface) the turn of the rows.
  const QTransform place(dstw / srcw, 0, 0, dsth / srch, dstx - srcx * dstw / srcw,
                         dsty - srcy * dsth / srch);
  QTransform device;
  if (surface.bottomUp)
    device = QTransform(1, 0, 0, -1, 0, surface.height);
  painter.setTransform(place * g->world * device);
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        g->interpolation != InterpolationModeNearestNeighbor);
  painter.setClipRect(source);
  painter.drawImage(QPointF(0, 0), seen);
  painter.end();
  gdi_detail::surfaceChanged(g->dc);
  return Ok;
}

GpStatus GdipDrawImageRectRectI(GpGraphics g, GpImage image, int dstx, int dsty, int dstw, int dsth,
                                int srcx, int srcy, int srcw, int srch, int srcUnit,
                                GpImageAttributes attributes) {
  return GdipDrawImageRectRect(g, image, REAL(dstx), REAL(dsty), REAL(dstw), REAL(dsth), REAL(srcx),
                               REAL(srcy), REAL(srcw), REAL(srch), srcUnit, attributes);
}

GpStatus GdipDrawImageRectI(GpGraphics g, GpImage image, int x, int y, int w, int h) {
  auto object = images().find(image);
  if (!object)
    return InvalidParameter;
  return GdipDrawImageRectRectI(g, image, x, y, w, h, 0, 0, object->image.width(),
                                object->image.height(), UnitPixel);
}

} // namespace win
