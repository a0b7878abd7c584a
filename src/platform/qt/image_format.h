#pragma once
// Image data handed to Qt's readers with the format its signature names (layer-internal). Left to
// guess, a reader asks every installed image plugin first, loading each with its libraries, and
// only then its own PNG and BMP handlers; told the format, it loads the one handler it needs.
#include "platform/qt/gif_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <string_view>

namespace win::detail {

// "png", "gif", "jpeg", "bmp" or "ico" by the leading bytes, the names Qt gives them when it
// guesses; empty when none matches, and the reader then guesses as before. A name of static text:
// every picture loaded asks, and the answer needs no memory of its own.
inline std::string_view imageFormatOf(std::string_view data) {
  using namespace std::string_view_literals;
  const auto starts = [data](std::string_view signature) { return data.starts_with(signature); };
  if (starts("\x89PNG\r\n\x1a\n"sv))
    return "png";
  if (starts("GIF87a"sv) || starts("GIF89a"sv))
    return "gif";
  if (starts("\xFF\xD8\xFF"sv))
    return "jpeg";
  if (starts("BM"sv))
    return "bmp";
  // Cursors too: Qt's icon handler reads both, and names both "ico" when it guesses.
  if (starts("\0\0\1\0"sv) || starts("\0\0\2\0"sv))
    return "ico";
  return {};
}

// Told the format, and not to guess, a reader asks only the handler of that format.
inline void setFormatFromData(QImageReader& reader, std::string_view data) {
  if (const std::string_view format = imageFormatOf(data); !format.empty()) {
    reader.setFormat(QByteArray(format.data(), qsizetype(format.size())));
    reader.setAutoDetectImageFormat(false);
  }
}

// The data decoded by the format their signature names; GIF by the layer's own decoder, as Qt's
// reader gives small interlaced pictures with their rows out of order.
inline QImage decodeImage(std::string_view data) {
  if (imageFormatOf(data) == "gif")
    return decodeGifImage(data);
  const QByteArray bytes = QByteArray::fromRawData(data.data(), qsizetype(data.size()));
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly))
    return {};
  QImageReader reader(&buffer);
  setFormatFromData(reader, data);
  return reader.read();
}

} // namespace win::detail
