/*
 * Decodes image bytes to top-down premultiplied 32-bit pixels. It refuses pictures above 16 Mi
 * pixels both before reading, when the reader can tell the size, and after decoding.
 */
#include "platform/gdi/image_pixels.h"

#include "platform/qt/image_format.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace win {

ImagePixels decodeImagePixels(std::string_view bytes) {
  ImagePixels out;
  if (bytes.empty())
    return out;
  // Pictures of the designs are small; refuse anything absurd (before decoding it, where the
  // reader knows the size first).
  constexpr qint64 kMaxPixels = 16 * 1024 * 1024;
  QImage image;
  // GIF data go through decodeImage and are checked for size only once decoded.
  if (detail::imageFormatOf(bytes) == "gif") {
    image = detail::decodeImage(bytes);
  } else {
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    detail::setFormatFromData(reader, bytes);
    const QSize size = reader.size();
    // An invalid size means the reader cannot tell it before decoding; the check after reading
    // then catches it. 4096 × 4096 passes, 4097 × 4096 does not.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
      return out;
    out.isBitmap = reader.format() == "bmp";
    image = reader.read();
  }
  if (image.isNull() || qint64(image.width()) * image.height() > kMaxPixels)
    return out;
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.pixels.data() + std::size_t(y) * out.width, image.constScanLine(y),
                std::size_t(out.width) * 4);
  return out;
}

} // namespace win
