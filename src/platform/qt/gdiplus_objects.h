#pragma once
// The stand-in's objects behind their handles (layer-internal).
#include "platform/gdi/gdi_types.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/handle_table.h"

#include <QImage>
#include <QTransform>

namespace win::gdiplus_detail {

struct ImageObject {
  // Format_ARGB32_Premultiplied, or a decoded picture still as Qt's reader gave it (Format_RGB32
  // or Format_ARGB32) until it is needed premultiplied: a 1:1 draw premultiplies as it copies,
  // without a pass of its own over the picture.
  QImage image;
  PixelFormat format = PixelFormat32bppPARGB;
  bool flipX = false;
  bool flipY = false;
  // Premultiplied by Qt, and so never colour without alpha.
  bool decoded = false;
  // The image premultiplied (converted in place, where its layout allows, on first use).
  const QImage& premultiplied() {
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
      image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
  }
  // The image as it is seen (flips applied); a copy only when flipped.
  QImage oriented() {
    const QImage& pixels = premultiplied();
    return (flipX || flipY) ? pixels.mirrored(flipX, flipY) : pixels;
  }
};

struct GraphicsObject {
  HDC dc = 0;
  int interpolation = InterpolationModeNearestNeighbor;
  QTransform world;
};

struct AttributesObject {
  bool enabled = false;
  ColorMatrix matrix;
};

HandleTable<ImageObject>& images();
HandleTable<GraphicsObject>& graphics();
HandleTable<AttributesObject>& attributes();

// True while a start-up token is active and the stand-in is present.
bool running();

// A new image handle for a decoded picture; its reported pixel format follows the source's.
GpImage adoptDecoded(QImage decoded);

} // namespace win::gdiplus_detail
