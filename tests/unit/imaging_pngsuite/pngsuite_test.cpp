// Every file of the PNG test suite through the reader's own path (GDI+ stand-in absent), once with
// zlib and once with the built-in DEFLATE decoder, against Qt's PNG reader as the reference.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

QString suiteFolder() {
  return QString::fromStdString(testDataFolder("pngsuite").string());
}

std::vector<QString> suiteFiles(bool corrupt) {
  std::vector<QString> files;
  for (const QString& name : QDir(suiteFolder()).entryList({"*.png"}, QDir::Files, QDir::Name))
    if (name.startsWith('x') == corrupt)
      files.push_back(name);
  return files;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The position and length of the tRNS chunk, if the file has one.
std::optional<std::pair<qsizetype, qsizetype>> trnsChunk(const QByteArray& png) {
  for (qsizetype pos = 8; pos + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + pos);
    const quint32 len = (quint32(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    if (png.mid(pos + 4, 4) == "tRNS")
      return std::pair{pos, qsizetype(len)};
    pos += 12 + qsizetype(len);
  }
  return std::nullopt;
}

std::optional<QByteArray> trnsOf(const QByteArray& png) {
  const auto chunk = trnsChunk(png);
  return chunk ? std::optional(png.mid(chunk->first + 8, chunk->second)) : std::nullopt;
}

int headerByte(const QByteArray& png, int index) {
  return static_cast<unsigned char>(png[16 + index]);
}

// The expected pixels in the image suite's terms: 8-bit samples (16-bit ones by their high
// byte), colours premultiplied as c * a / 255 rounded down, straight from Qt's reading of the file.
// For 16-bit files with a transparent colour the suite compares only the high bytes; Qt reads the
// file without its tRNS chunk there (its own reading of 16-bit colour keys is not dependable) and
// the key is applied by that rule.
QImage reference(const QByteArray& png) {
  const int depth = headerByte(png, 8), colour = headerByte(png, 9);
  QByteArray source = png;
  if (depth == 16)
    if (const auto chunk = trnsChunk(png))
      source.remove(chunk->first, chunk->second + 12);
  QImage decoded = QImage::fromData(source, "png");
  QImage wide = decoded.convertToFormat(QImage::Format_RGBA64);
  QImage out(wide.size(), QImage::Format_ARGB32);
  const auto trns = trnsOf(png);
  for (int y = 0; y < wide.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
    auto* o = reinterpret_cast<quint32*>(out.scanLine(y));
    for (int x = 0; x < wide.width(); ++x) {
      quint32 r, g, b, a;
      if (depth == 16) {
        r = in[x].red() >> 8, g = in[x].green() >> 8, b = in[x].blue() >> 8, a = in[x].alpha() >> 8;
      } else {
        const QRgb c = decoded.pixel(x, y);
        r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
      }
      if (depth == 16 && trns && a != 0) {
        const auto* t = reinterpret_cast<const unsigned char*>(trns->constData());
        if (colour == 2 && trns->size() >= 6 && r == t[0] && g == t[2] && b == t[4])
          a = 0;
        if (colour == 0 && trns->size() >= 2 && r == t[0])
          a = 0;
      }
      if (a == 0)
        r = g = b = 0;
      else if (a != 255)
        r = r * a / 255, g = g * a / 255, b = b * a / 255;
      o[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return out;
}

struct Path {
  const char* name;
  bool zlib;
};

class PngSuite : public ::testing::TestWithParam<Path> {
protected:
  void SetUp() override {
    ASSERT_TRUE(testDataPresent("pngsuite"));
    win::setGdiplusPresentForTests(false);
    if (!GetParam().zlib)
      win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  }
  void TearDown() override {
    win::setGdiplusPresentForTests(true);
    win::resetLibraryMapForTests();
  }
};

TEST_P(PngSuite, ValidFilesMatchTheReferenceDecoder) {
  const auto files = suiteFiles(false);
  ASSERT_GT(files.size(), 100u);
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = readFile(suiteFolder() + "/" + name);
    const imaging::ByteArray data(bytes.begin(), bytes.end());
    imaging::c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(data));
    ASSERT_NE(dib.Handle(), 0u);
    EXPECT_EQ(dib.ImageType(), 10);
    const QImage want = reference(bytes);
    ASSERT_EQ(dib.Width(), want.width());
    ASSERT_EQ(dib.Height(), want.height());
    const int colour = headerByte(bytes, 9);
    EXPECT_EQ(dib.Alpha(), colour == 4 || colour == 6 || trnsOf(bytes).has_value());
    int wrong = 0;
    for (int y = 0; y < want.height() && wrong < 5; ++y) {
      const auto* row = reinterpret_cast<const quint32*>(
          dib.BitsPointer() + std::size_t(dib.Height() - 1 - y) * dib.scanWidth());
      const auto* expected = reinterpret_cast<const quint32*>(want.constScanLine(y));
      for (int x = 0; x < want.width() && wrong < 5; ++x)
        if (row[x] != expected[x]) {
          ++wrong;
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << row[x]
                        << " != " << expected[x];
        }
    }
  }
}

TEST_P(PngSuite, CorruptFilesAreRefusedWithoutACrash) {
  const auto files = suiteFiles(true);
  ASSERT_FALSE(files.empty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = readFile(suiteFolder() + "/" + name);
    const imaging::ByteArray data(bytes.begin(), bytes.end());
    imaging::c32bppDIB dib;
    dib.LoadPicture_Stream(data);
    // Without zlib the reader tests no CRC, so a file whose only fault is a chunk's CRC loads.
    const bool crcOnly = name.startsWith("xhd") || name.startsWith("xcs");
    if (GetParam().zlib || !crcOnly) {
      EXPECT_EQ(dib.Handle(), 0u);
    }
  }
}

TEST_P(PngSuite, FilesLoadFromDiskAsFromMemory) {
  ASSERT_FALSE(suiteFiles(false).empty());
  for (const QString& name : suiteFiles(false)) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = readFile(suiteFolder() + "/" + name);
    imaging::c32bppDIB fromFile, fromMemory;
    ASSERT_TRUE(fromFile.LoadPicture_File((suiteFolder() + "/" + name).toStdU16String()));
    ASSERT_TRUE(fromMemory.LoadPicture_Stream(imaging::ByteArray(bytes.begin(), bytes.end())));
    ASSERT_EQ(fromFile.Width(), fromMemory.Width());
    ASSERT_EQ(fromFile.Height(), fromMemory.Height());
    EXPECT_EQ(0, std::memcmp(fromFile.BitsPointer(), fromMemory.BitsPointer(),
                             std::size_t(fromFile.scanWidth()) * fromFile.Height()));
  }
}

// The program's default path (the GDI+ stand-in present, which decodes PNG itself) against the
// suite's own reader (the stand-in absent) on every valid file: the same size and alpha everywhere,
// the same pixels wherever alpha is 0 or 255, and within one step of rounding elsewhere (the
// stand-in premultiplies as the toolkit's painter does). 16-bit samples are taken by their high
// byte on both paths, and a 16-bit transparent colour is matched on all its bits.
TEST(PngSuiteDefaultPath, EveryValidFileMatchesTheSuitesOwnReader) {
  ASSERT_TRUE(testDataPresent("pngsuite"));
  const auto files = suiteFiles(false);
  for (const char* named : {"tbbn2c16.png", "tbgn2c16.png"})
    ASSERT_NE(std::find(files.begin(), files.end(), QString(named)), files.end()) << named;
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = readFile(suiteFolder() + "/" + name);
    const imaging::ByteArray data(bytes.begin(), bytes.end());
    imaging::c32bppDIB suite, standIn;
    win::setGdiplusPresentForTests(false);
    ASSERT_TRUE(suite.LoadPicture_Stream(data));
    win::setGdiplusPresentForTests(true);
    ASSERT_TRUE(standIn.LoadPicture_Stream(data));
    ASSERT_NE(standIn.Handle(), 0u);
    ASSERT_EQ(standIn.Width(), suite.Width());
    ASSERT_EQ(standIn.Height(), suite.Height());
    EXPECT_EQ(standIn.Alpha(), suite.Alpha());
    int wrong = 0;
    const std::size_t bytesPerRow = std::size_t(suite.Width()) * 4;
    for (int row = 0; row < suite.Height() && wrong < 5; ++row) {
      const std::uint8_t* want = suite.BitsPointer() + std::size_t(row) * suite.scanWidth();
      const std::uint8_t* got = standIn.BitsPointer() + std::size_t(row) * standIn.scanWidth();
      for (std::size_t i = 0; i < bytesPerRow && wrong < 5; i += 4) {
        const bool binaryAlpha = want[i + 3] == 0 || want[i + 3] == 255;
        bool same = got[i + 3] == want[i + 3];
        for (int c = 0; c < 3; ++c)
          same = same && (binaryAlpha ? got[i + c] == want[i + c]
                                      : std::abs(int(got[i + c]) - int(want[i + c])) <= 1);
        if (!same) {
          ++wrong;
          ADD_FAILURE() << "pixel " << i / 4 << "," << suite.Height() - 1 - row
                        << " (BGRA): " << int(got[i]) << " " << int(got[i + 1]) << " "
                        << int(got[i + 2]) << " " << int(got[i + 3]) << " != " << int(want[i])
                        << " " << int(want[i + 1]) << " " << int(want[i + 2]) << " "
                        << int(want[i + 3]);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PngSuite,
                         ::testing::Values(Path{"Zlib", true}, Path{"OwnDeflate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
