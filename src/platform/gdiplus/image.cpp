/*
 * Turns files and memory streams into image handles in the images() table, and answers questions
 * about them. Each loader checks that the layer is running before it reads anything. PNG data are
 * only checked and kept with their source, to be decoded when they are first drawn. GIF data go
 * through the layer's own decoder. Other formats go through QImageReader, with cut-off bitmaps and
 * icons refused and some bitmaps decoded by the layer. Rotations and flips are only recorded as
 * flags on the image, for the draw to apply.
 */
#include "platform/codepage/codepage.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/files.h"
#include "platform/ole/picture_data_check.h"
#include "platform/qt/bitfield_bitmap.h"
#include "platform/qt/gdiplus_objects.h"
#include "platform/qt/gif_decoder.h"
#include "platform/qt/image_format.h"
#include "platform/qt/png_decoder.h"
#include "platform/qt/run_length_bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <array>
#include <optional>
#include <utility>

namespace win {
namespace gdiplus_detail {

// The reported format is chosen from the decoded layout, with alpha tested first. So a
// Format_Indexed8 picture that has an alpha channel reports PixelFormat32bppARGB.
GpImage adoptDecoded(QImage decoded) {
  auto object = std::make_shared<ImageObject>();
  if (decoded.hasAlphaChannel())
    object->format = PixelFormat32bppARGB;
  else if (decoded.format() == QImage::Format_Indexed8)
    object->format = PixelFormat8bppIndexed;
  else if (decoded.format() == QImage::Format_Mono || decoded.format() == QImage::Format_MonoLSB)
    object->format = PixelFormat1bppIndexed;
  else if (decoded.depth() == 32)
    object->format = PixelFormat32bppRGB;
  else
    object->format = PixelFormat24bppRGB;
  // In place where the layout allows: a picture is not held twice while it is converted. The two
  // 32-bit layouts convert in place whenever they are needed premultiplied, so they wait.
  if (decoded.format() != QImage::Format_RGB32 && decoded.format() != QImage::Format_ARGB32)
    decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
  object->image = std::move(decoded);
  object->decoded = true;
  // A null picture gives handle 0, which each caller in this file reports as OutOfMemory.
  if (object->image.isNull())
    return 0;
  return images().insert(std::move(object));
}

GpImage adoptPng(std::unique_ptr<detail::PngDecode> png) {
  auto object = std::make_shared<ImageObject>();
  const detail::PngHeader& header = png->header();
  // A palette picture, or grey of at most 8 bits, counts as indexed. For example, grey at 1 bit
  // reports PixelFormat1bppIndexed, and grey at 16 bits reports PixelFormat32bppRGB.
  const bool indexed = header.colourType == 3 || (header.colourType == 0 && header.bitDepth <= 8);
  object->format = header.alpha()                    ? PixelFormat32bppARGB
                   : indexed && header.bitDepth == 1 ? PixelFormat1bppIndexed
                   : indexed                         ? PixelFormat8bppIndexed
                                                     : PixelFormat32bppRGB;
  object->png = std::move(png);
  // The image is marked decoded with no pixels in it yet. The aligned draw in graphics.cpp streams
  // its rows from png on the first draw and decodes it into the image from the second draw on.
  object->decoded = true;
  return images().insert(std::move(object));
}

} // namespace gdiplus_detail

using namespace gdiplus_detail;
namespace {

// Eight peeked bytes are enough to hold the PNG signature that imageFormatOf matches.
bool isPng(const QByteArray& head) {
  return detail::imageFormatOf(std::string_view(head.constData(), std::size_t(head.size()))) ==
         "png";
}

// PNG data are only checked here; libpng decodes them when they are first needed.
GpStatus loadPng(std::shared_ptr<const detail::PngSource> png, GpImage* image) {
  // A null source means the bytes were null, or the file could not be opened or is not a regular
  // file.
  if (!png)
    return AccessDenied;
  auto decode = detail::PngDecode::open(std::move(png));
  if (!decode)
    return GenericError;
  *image = adoptPng(std::move(decode));
  return *image ? Ok : OutOfMemory;
}

GpStatus decode(QIODevice* device, GpImage* image) {
  // peek leaves the device's position where it is, so QImageReader later starts from the same byte
  // as this check.
  const QByteArray signature = device->peek(6);
  if (detail::imageFormatOf(
          std::string_view(signature.constData(), std::size_t(signature.size()))) == "gif") {
    // The whole rest of the data is handed to the layer's GIF decoder in one view.
    const QByteArray all = device->peek(device->size() - device->pos());
    QImage decoded =
        detail::decodeGifImage(std::string_view(all.constData(), std::size_t(all.size())));
    if (decoded.isNull())
      return GenericError;
    *image = adoptDecoded(std::move(decoded));
    return *image ? Ok : OutOfMemory;
  }
  QImageReader reader(device);
  const QByteArray head = device->peek(8);
  detail::setFormatFromData(reader, std::string_view(head.constData(), std::size_t(head.size())));
  // No orientation is applied at load; the image keeps its stored layout.
  reader.setAutoTransform(false);
  // Qt pads a cut-off bitmap with whatever memory held: such data are refused, as by the
  // picture loader.
  const QByteArray format = reader.format();
  std::optional<QImage> byLayer; // bitmaps that Qt's reader gets wrong
  // For a bitmap, the run-length decoder is tried first and the bitfield decoder second. When both
  // give nothing, Qt's reader reads the data.
  if (format == "bmp" || format == "ico") {
    const QByteArray all = device->peek(device->size() - device->pos());
    const std::string_view bytes(all.constData(), std::size_t(all.size()));
    if (format == "bmp" ? !bitmapDataComplete(bytes) : !iconDataComplete(bytes))
      return GenericError;
    if (format == "bmp")
      byLayer = detail::decodeRunLengthBitmap(bytes);
    if (format == "bmp" && !byLayer)
      byLayer = detail::decodeBitfieldBitmap(bytes);
  }
  QImage decoded;
  if (byLayer)
    decoded = std::move(*byLayer);
  else if (!reader.read(&decoded))
    decoded = QImage();
  // A refusal by Qt's reader as an unknown format maps to UnknownImageFormat. Any other null
  // result maps to GenericError.
  if (decoded.isNull())
    return reader.error() == QImageReader::UnsupportedFormatError ? UnknownImageFormat
                                                                  : GenericError;
  *image = adoptDecoded(std::move(decoded));
  return *image ? Ok : OutOfMemory;
}

std::shared_ptr<ImageObject> imageOf(GpImage h) {
  return images().find(h);
}

} // namespace

GpStatus GdipLoadImageFromFile(std::u16string_view file, GpImage* image) {
  if (!image)
    return InvalidParameter;
  *image = 0;
  if (!running())
    return GdiplusNotInitialized;
  // When the open fails, an existing file is reported as AccessDenied and a missing one as
  // FileNotFound.
  QFile f(QString::fromStdString(localPath(file)));
  if (!f.open(QIODevice::ReadOnly))
    return f.exists() ? AccessDenied : FileNotFound;
  // A PNG file is opened again by its path through PngSource for the later decode. f is closed
  // when this function returns.
  if (isPng(f.peek(8)))
    return loadPng(detail::PngSource::fromFile(localPath(file)), image);
  return decode(&f, image);
}

GpStatus GdipLoadImageFromStream(const MemoryStream* stream, GpImage* image) {
  if (!image || !stream)
    return InvalidParameter;
  *image = 0;
  if (!running())
    return GdiplusNotInitialized;
  // PNG data keep the stream's shared bytes as their source for the later decode.
  if (detail::imageFormatOf(stream->view()) == "png")
    return loadPng(detail::PngSource::fromBytes(stream->shared()), image);
  // fromRawData does not copy the bytes, so the stream must stay alive during decode, which ends
  // before this function returns.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stream->bytes().data()),
                                             qsizetype(stream->size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return decode(&buffer, image);
}

// Bitmap handles and image handles are one kind, so this only forwards.
GpStatus GdipCreateBitmapFromStream(const MemoryStream* stream, GpBitmap* bitmap) {
  return GdipLoadImageFromStream(stream, bitmap);
}

GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format,
                                   std::uint8_t* scan0, GpBitmap* bitmap) {
  if (!bitmap)
    return InvalidParameter;
  *bitmap = 0;
  if (!running())
    return GdiplusNotInitialized;
  // Only the three 32-bit formats are accepted. Each is stored premultiplied, while the declared
  // format is kept for GdipGetImagePixelFormat.
  if (width <= 0 || height <= 0 ||
      (format != PixelFormat32bppPARGB && format != PixelFormat32bppARGB &&
       format != PixelFormat32bppRGB))
    return InvalidParameter;
  auto object = std::make_shared<ImageObject>();
  object->format = format;
  if (scan0) {
    // Each row needs four bytes a pixel. For example, width 10 needs a stride of at least 40, and
    // a negative stride is refused.
    if (stride < width * 4)
      return InvalidParameter;
    // QImage uses the caller's memory in place, so scan0 must outlive the bitmap.
    object->image = QImage(scan0, width, height, stride, QImage::Format_ARGB32_Premultiplied);
  } else {
    object->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (object->image.isNull())
      return OutOfMemory;
    // A new QImage's pixels are uninitialised, so a fresh bitmap starts fully transparent.
    object->image.fill(Qt::transparent);
  }
  *bitmap = images().insert(std::move(object));
  return Ok;
}

GpStatus GdipDisposeImage(GpImage image) {
  return images().remove(image) ? Ok : InvalidParameter;
}

// The bounds always start at 0, 0 and are given in pixels.
GpStatus GdipGetImageBounds(GpImage image, RectF* bounds, int* unit) {
  auto object = imageOf(image);
  if (!object || !bounds || !unit)
    return InvalidParameter;
  *bounds = RectF{0, 0, REAL(object->width()), REAL(object->height())};
  *unit = UnitPixel;
  return Ok;
}

GpStatus GdipGetImageWidth(GpImage image, std::uint32_t* width) {
  auto object = imageOf(image);
  if (!object || !width)
    return InvalidParameter;
  *width = std::uint32_t(object->width());
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage image, std::uint32_t* height) {
  auto object = imageOf(image);
  if (!object || !height)
    return InvalidParameter;
  *height = std::uint32_t(object->height());
  return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage image, PixelFormat* format) {
  auto object = imageOf(image);
  if (!object || !format)
    return InvalidParameter;
  *format = object->format;
  return Ok;
}

GpStatus GdipImageRotateFlip(GpImage image, int type) {
  auto object = imageOf(image);
  if (!object)
    return InvalidParameter;
  // Only the even types are accepted, so any type with a quarter turn gives NotImplemented. Type 0
  // changes nothing.
  if (type < 0 || type > 7 || (type & 1))
    return NotImplemented;
  // A half turn (2) is both flips; 4 flips left to right, 6 top to bottom.
  object->flipX ^= type == Rotate180FlipNone || type == RotateNoneFlipX;
  // The flags are toggled, so flips add up: two half turns restore the picture. drawAligned
  // declines flipped images and leaves them to the painter path.
  object->flipY ^= type == Rotate180FlipNone || type == RotateNoneFlipY;
  return Ok;
}

} // namespace win
