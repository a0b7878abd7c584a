// The loaders: first checks, the readers' order, the GDI+ fallback and the kept source bytes.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/resources/resources.h"
#include "png_builder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fifo_watchdog.h"

namespace {
using imaging::ByteArray;
using imaging::c32bppDIB;

ByteArray optionPng() {
  const auto bytes = win::loadResource("PNG", "OPTION");
  return ByteArray(bytes->begin(), bytes->end());
}

// A picture format that none of the suite's readers nor the platform's picture loader reads.
ByteArray ppmBytes() {
  QImage rgb(8, 6, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 20, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  rgb.save(&buffer, "ppm");
  return ByteArray(bytes.begin(), bytes.end());
}

class LoadChain : public ::testing::Test {
protected:
  void SetUp() override { win::setGdiplusPresentForTests(false); }
  void TearDown() override { win::setGdiplusPresentForTests(true); }
};

TEST_F(LoadChain, FirstChecksKeepThePreviousPicture) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(optionPng()));
  EXPECT_FALSE(dib.LoadPicture_Stream(ByteArray(56, 1)));
  EXPECT_EQ(dib.Height(), 104);
  EXPECT_FALSE(dib.LoadPicture_Stream({}));
  EXPECT_EQ(dib.Height(), 104);
  EXPECT_FALSE(dib.LoadPicture_File(u"/nonexistent/file.png"));
  EXPECT_EQ(dib.Height(), 104);
  EXPECT_FALSE(dib.LoadPicture_FromOrignalFormat()); // no source bytes kept
  EXPECT_EQ(dib.Height(), 104);
  // 57 bytes that no reader takes: the image ends up empty.
  EXPECT_FALSE(dib.LoadPicture_Stream(ByteArray(57, 1)));
  EXPECT_EQ(dib.Handle(), 0u);
  EXPECT_EQ(dib.ImageType(), -1);
}

// A FIFO named as a picture file is no picture: the load fails at once, the program goes on.
TEST_F(LoadChain, FifoGivenAsAFileFailsWithoutWaiting) {
  const std::string fifo = ::testing::TempDir() + "chain-" + std::to_string(::getpid()) + ".png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  c32bppDIB dib;
  bool loaded = true;
  EXPECT_TRUE(returnsWithoutWaiting(
      fifo, [&] { loaded = dib.LoadPicture_File(std::u16string(fifo.begin(), fifo.end())); }));
  EXPECT_FALSE(loaded);
  std::remove(fifo.c_str());
}

TEST_F(LoadChain, SliceLoadsKeepTheWholeArray) {
  const ByteArray png = optionPng();
  ByteArray big(100, 0);
  big.insert(big.end(), png.begin(), png.end());
  big.resize(big.size() + 300, 0);
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(big, 0, 0, 100, std::int32_t(png.size()), true));
  EXPECT_EQ(dib.originalFormat(), big);
  // The whole array does not start with a picture.
  EXPECT_FALSE(dib.LoadPicture_FromOrignalFormat());
  EXPECT_EQ(dib.Handle(), 0u);
  // A slice past the end fails without reading outside the array.
  c32bppDIB other;
  EXPECT_FALSE(other.LoadPicture_Stream(png, 0, 0, 10, std::int32_t(png.size())));
  EXPECT_EQ(other.Handle(), 0u);
}

TEST_F(LoadChain, FromOriginalFormatReloads) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(optionPng(), 0, 0, 0, 0, true));
  EXPECT_EQ(dib.originalFormat(), optionPng());
  ASSERT_TRUE(dib.LoadPicture_FromOrignalFormat());
  EXPECT_EQ(dib.Height(), 104);
  EXPECT_EQ(dib.originalFormat(), optionPng());
}

TEST_F(LoadChain, FilesLoadAndKeepTheirBytes) {
  const ByteArray png = optionPng();
  const std::string path = ::testing::TempDir() + "chain_option.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_File(std::u16string(path.begin(), path.end()), 0, 0, true));
  EXPECT_EQ(dib.Width(), 13);
  EXPECT_EQ(dib.originalFormat(), png);
  std::filesystem::remove(path);
}

TEST_F(LoadChain, GdiplusFallbackReencodesWithoutTouchingTheCallersArray) {
  const ByteArray bmp = ppmBytes();
  c32bppDIB dib;
  EXPECT_FALSE(dib.LoadPicture_Stream(bmp)) << "no reader takes PPM data";
  win::setGdiplusPresentForTests(true);
  c32bppDIB withGdiplus;
  const ByteArray copy = bmp;
  ASSERT_TRUE(withGdiplus.LoadPicture_Stream(bmp, 0, 0, 0, 0, true));
  EXPECT_EQ(bmp, copy);
  EXPECT_EQ(withGdiplus.ImageType(), 10);
  EXPECT_FALSE(withGdiplus.Alpha());
  ASSERT_GT(withGdiplus.originalFormat().size(), 8u);
  EXPECT_EQ(withGdiplus.originalFormat()[1], 'P'); // kept as PNG
}

TEST_F(LoadChain, ResourcesByNameAndType) {
  c32bppDIB dib;
  EXPECT_TRUE(dib.LoadPicture_Resource(std::u16string(u"option"), std::u16string(u"png")));
  // A missing resource fails the first checks: the picture held stays, and so does the answer.
  EXPECT_TRUE(dib.LoadPicture_Resource(std::u16string(u"NOPE"), std::u16string(u"PNG")));
  EXPECT_EQ(dib.Height(), 104);
  c32bppDIB fresh;
  EXPECT_FALSE(fresh.LoadPicture_Resource(std::u16string(u"NOPE"), std::u16string(u"PNG")));
  EXPECT_FALSE(fresh.LoadPicture_Resource(std::int32_t(101), std::u16string(u"PNG")));
  // A bitmap resource goes through the platform's picture and the bitmap reader.
  EXPECT_TRUE(fresh.LoadPicture_Resource(std::u16string(u"CHECKBOX"), std::int32_t(0)));
  EXPECT_EQ(fresh.ImageType(), 1);
  EXPECT_FALSE(fresh.Alpha());
}

TEST_F(LoadChain, HandlesAndPicturesWithoutTheirReaders) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.InitializeDIB(2, 2));
  EXPECT_FALSE(dib.LoadPicture_ByHandle(0));
  EXPECT_EQ(dib.Handle(), 0u);
  EXPECT_FALSE(dib.LoadPicture_StdPicture(nullptr));
}

TEST_F(LoadChain, NothingLeaks) {
  const std::size_t objects = win::gdiObjectCount();
  {
    c32bppDIB dib;
    for (int i = 0; i < 3; ++i)
      dib.LoadPicture_Stream(optionPng());
    dib.LoadDIBinDC(true);
  }
  EXPECT_EQ(win::gdiObjectCount(), objects);
}

} // namespace
