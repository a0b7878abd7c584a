#pragma once
// Shared by the readers' tests: the kept test files, Qt's readers as the reference decoder, and
// the comparison of an image of the suite against them.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "support/pam_image.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace readers_test {

using Bytes = std::vector<std::uint8_t>;
using test_pictures::pamImage;
using test_pictures::premultiplied;

inline std::string dataPath(const std::string& relative) {
  return std::string(SMS_SOURCE_DIR) + "/tests/data/" + relative;
}

// The file's bytes; a missing file fails the test that asked for it.
inline Bytes readData(const std::string& relative) {
  QFile f(QString::fromStdString(dataPath(relative)));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "missing test file " << relative;
    return {};
  }
  const QByteArray all = f.readAll();
  return Bytes(all.begin(), all.end());
}

inline Bytes readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray all = f.readAll();
  return Bytes(all.begin(), all.end());
}

// Qt's decoding of image `index` of the data (straight ARGB), null when Qt cannot read it.
inline QImage qtDecode(const Bytes& bytes, int index = 0, const char* format = nullptr) {
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
  if (index > 0 && !reader.jumpToImage(index))
    return QImage();
  QImage image = reader.read();
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The image's pixel at (x, y) counted from the top, as 0xAARRGGBB.
inline std::uint32_t pixelAt(const imaging::c32bppDIB& dib, int x, int y) {
  const std::uint8_t* p =
      dib.BitsPointer() + std::size_t(dib.Height() - 1 - y) * dib.scanWidth() + std::size_t(x) * 4;
  return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) |
         p[0];
}

// Pixel-exact equality with the reference, premultiplied by the suite's rule.
inline ::testing::AssertionResult matchesReference(const imaging::c32bppDIB& dib,
                                                   const QImage& reference) {
  if (reference.isNull())
    return ::testing::AssertionFailure() << "no reference picture";
  if (!dib.Handle())
    return ::testing::AssertionFailure() << "no picture";
  if (dib.Width() != reference.width() || dib.Height() != reference.height())
    return ::testing::AssertionFailure()
           << "size " << dib.Width() << "x" << dib.Height() << ", reference " << reference.width()
           << "x" << reference.height();
  for (int y = 0; y < reference.height(); ++y)
    for (int x = 0; x < reference.width(); ++x) {
      const std::uint32_t want = premultiplied(reference.pixel(x, y));
      const std::uint32_t got = pixelAt(dib, x, y);
      if (got != want)
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << got << ", reference " << want;
    }
  return ::testing::AssertionSuccess();
}

inline QImage pamReference(const std::string& relative) {
  return pamImage(readData(relative));
}

// Leaves freed blocks of many sizes filled with a byte of the load's own on the heap, so that a
// decode which keeps pixels from memory nobody wrote gives other pixels on the next load.
inline void scribbleHeap(int load) {
  std::vector<std::unique_ptr<std::uint8_t[]>> scribbles;
  for (std::size_t size = 64; size <= 65536; size *= 2) {
    scribbles.emplace_back(new std::uint8_t[size]);
    std::memset(scribbles.back().get(), 0x11 * (load + 1), size);
  }
}

// The readers' own paths: the GDI+ stand-in is absent while a test runs.
class WithoutGdiplus : public ::testing::Test {
protected:
  void SetUp() override { win::setGdiplusPresentForTests(false); }
  void TearDown() override { win::setGdiplusPresentForTests(true); }
};

inline void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = std::uint8_t(v >> (8 * i));
}
inline void append16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void append32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace readers_test
