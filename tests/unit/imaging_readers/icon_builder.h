#pragma once
// Builds icon and cursor data entry by entry for the icon reader's tests: bitmap entries of 1 to
// 32 bits with a patterned picture and mask, and PNG entries made by Qt.
#include "readers_support.h"

#include <QBuffer>
#include <QImage>

namespace readers_test {

struct IconEntry {
  int width = 16;
  int height = 16;
  int bits = 32; // the bitmap header's bit count
  bool png = false;
  int directoryBits = -1; // the directory's bit count; -1: the same as bits
  bool maskAll = false;   // every mask bit set
  bool maskNone = false;  // no mask bit set
  int alpha = -1;         // 32 bits: this alpha everywhere; -1: a pattern
  int seed = 0;           // varies the colours
};

inline Bytes pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return Bytes(bytes.begin(), bytes.end());
}

inline QImage pngPicture(int w, int h, int seed) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba(x * 9 + seed, y * 7, 200 - x - seed, (x * 31 + y * 17) % 256));
  return image;
}

inline bool maskBit(const IconEntry& e, int x, int r) {
  return e.maskAll || (!e.maskNone && (x + r) % 3 == 0);
}

// The image data of one entry: header, colour table, colour rows, mask rows (bottom-up).
inline Bytes entryData(const IconEntry& e) {
  if (e.png)
    return pngOf(pngPicture(e.width, e.height, e.seed));
  Bytes d;
  append32(d, 40);
  append32(d, std::uint32_t(e.width));
  append32(d, std::uint32_t(e.height * 2));
  append16(d, 1);
  append16(d, std::uint16_t(e.bits));
  for (int i = 0; i < 6; ++i)
    append32(d, 0);
  const int colours = e.bits <= 8 ? 1 << e.bits : 0;
  for (int i = 0; i < colours; ++i) {
    d.push_back(std::uint8_t(i * 37 + e.seed));
    d.push_back(std::uint8_t(255 - i * 11));
    d.push_back(std::uint8_t(i * 5 + e.seed));
    d.push_back(0);
  }
  const int stride = ((e.bits * e.width + 31) / 32) * 4;
  for (int r = 0; r < e.height; ++r) {
    Bytes row(std::size_t(stride), 0);
    for (int x = 0; x < e.width; ++x) {
      if (e.bits <= 8) {
        const int index = (x * 3 + r * 5 + e.seed) % colours;
        const int bit = x * e.bits;
        row[std::size_t(bit / 8)] |= std::uint8_t(index << (8 - e.bits - bit % 8));
      } else {
        const int bytes = e.bits / 8;
        std::uint8_t* p = &row[std::size_t(x * bytes)];
        p[0] = std::uint8_t(x * 20 + e.seed);
        p[1] = std::uint8_t(r * 20);
        p[2] = std::uint8_t((x + r) * 7);
        if (bytes == 4)
          p[3] = std::uint8_t(e.alpha >= 0 ? e.alpha : (x * 16 + r * 3) % 256);
      }
    }
    d.insert(d.end(), row.begin(), row.end());
  }
  const int maskStride = ((e.width + 31) / 32) * 4;
  for (int r = 0; r < e.height; ++r) {
    Bytes row(std::size_t(maskStride), 0);
    for (int x = 0; x < e.width; ++x)
      if (maskBit(e, x, r))
        row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    d.insert(d.end(), row.begin(), row.end());
  }
  return d;
}

// What a 24- or 32-bit bitmap entry shows, straight colours: at 32 bits its own alpha (the mask
// is not consulted), at 24 bits the mask.
inline QImage builtPicture(const IconEntry& e) {
  QImage image(e.width, e.height, QImage::Format_ARGB32);
  for (int r = 0; r < e.height; ++r)
    for (int x = 0; x < e.width; ++x) {
      const int alpha = e.bits == 32 ? (e.alpha >= 0 ? e.alpha : (x * 16 + r * 3) % 256)
                                     : (maskBit(e, x, r) ? 0 : 255);
      image.setPixel(x, e.height - 1 - r,
                     qRgba((x + r) * 7 % 256, r * 20 % 256, (x * 20 + e.seed) % 256, alpha));
    }
  return image;
}

// Icon (type 1) or cursor (type 2) data holding the entries in order.
inline Bytes iconData(const std::vector<IconEntry>& entries, int type = 1) {
  Bytes out;
  append16(out, 0);
  append16(out, std::uint16_t(type));
  append16(out, std::uint16_t(entries.size()));
  std::vector<Bytes> images;
  for (const IconEntry& e : entries)
    images.push_back(entryData(e));
  std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IconEntry& e = entries[i];
    out.push_back(std::uint8_t(e.width == 256 ? 0 : e.width));
    out.push_back(std::uint8_t(e.height == 256 ? 0 : e.height));
    out.push_back(0);
    out.push_back(0);
    append16(out, 1);
    append16(out, std::uint16_t(e.directoryBits >= 0 ? e.directoryBits : e.bits));
    append32(out, std::uint32_t(images[i].size()));
    append32(out, offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const Bytes& image : images)
    out.insert(out.end(), image.begin(), image.end());
  return out;
}

} // namespace readers_test
