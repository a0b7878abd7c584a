// The image suite in a program that has no GUI application: metafiles, which need one to be
// drawn, are not loaded (the image is left empty, never a transparent picture of nothing), while
// bitmaps still are.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string testFile(const std::string& relative) {
  const std::string path = std::string(SMS_TESTDATA_DIR) + "/" + relative;
  return std::u16string(path.begin(), path.end());
}

TEST(WithoutGuiApplication, MetafilesAreNotLoaded) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  for (bool gdiplus : {true, false}) {
    win::setGdiplusPresentForTests(gdiplus);
    for (const char* file :
         {"metafile/placeable.wmf", "metafile/plain.wmf", "metafile/picture.emf"}) {
      SCOPED_TRACE(std::string(file) + (gdiplus ? "" : " without GDI+"));
      imaging::c32bppDIB dib;
      ASSERT_TRUE(dib.LoadPicture_File(testFile("bmp/rgb24.bmp")));
      EXPECT_FALSE(dib.LoadPicture_File(testFile(file)));
      EXPECT_EQ(dib.Handle(), 0u);
      EXPECT_EQ(dib.ImageType(), -1);
      EXPECT_EQ(dib.Width(), 0);
    }
  }
  win::setGdiplusPresentForTests(true);
  imaging::c32bppDIB bitmap;
  EXPECT_TRUE(bitmap.LoadPicture_File(testFile("bmp/pal8.bmp")));
  EXPECT_EQ(bitmap.ImageType(), 1);
}

} // namespace
