#pragma once
// The stand-in's objects behind their handles (layer-internal).
#include "platform/gdi/gdi_types.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/handle_table.h"

#include <QImage>
#include <QTransform>

namespace win::gdiplus_detail {

struct ImageObject {
  QImage image; // always Format_ARGB32_Premultiplied
  PixelFormat format = PixelFormat32bppPARGB;
  bool flipX = false;
  bool flipY = false;
  // The image as it is seen (flips applied); a copy only when flipped.
  QImage oriented() const { return (flipX || flipY) ? image.mirrored(flipX, flipY) : image; }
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
