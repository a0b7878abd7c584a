#pragma once
// The stand-in's objects behind their handles (layer-internal).
#include "platform/gdi/gdi_types.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/handle_table.h"
#include "platform/qt/png_decoder.h"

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
  // PNG data whose pixels are not decoded yet: `image` stays null until something needs them. The
  // first draw at the picture's own size decodes them straight onto its target instead, so a
  // picture loaded to be drawn once is never held twice.
  std::unique_ptr<detail::PngDecode> png;
  bool pngDamaged = false; // a decode found the data damaged
  bool pngStreamed = false;

  int width() const { return png ? png->header().width : image.width(); }
  int height() const { return png ? png->header().height : image.height(); }
  // The pixels in `image`, decoded now if they are not yet; false when the data are damaged.
  bool decode() {
    if (!png)
      return true;
    if (pngDamaged)
      return false;
    const detail::PngHeader& header = png->header();
    QImage pixels(header.width, header.height,
                  header.alpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull() || !png->into(pixels)) {
      pngDamaged = true;
      return false;
    }
    image = std::move(pixels);
    png.reset();
    return true;
  }
  // The image premultiplied (converted in place, where its layout allows, on first use); null
  // when its data cannot be decoded.
  const QImage& premultiplied() {
    if (!decode())
      image = QImage();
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
// A new image handle for PNG data, decoded when first needed.
GpImage adoptPng(std::unique_ptr<detail::PngDecode> png);

} // namespace win::gdiplus_detail
