// The option button's sprite, as the option button loads it.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

namespace {

// Checks the 13 x 104 sprite as eight 13 x 13 cells stacked from the top. An ASSERT failing here
// returns only from this helper, so the calling test still reaches its own cleanup.
void expectSprite(const imaging::c32bppDIB& dib) {
  ASSERT_NE(dib.Handle(), 0u);
  EXPECT_EQ(dib.Width(), 13);
  EXPECT_EQ(dib.Height(), 104);
  EXPECT_TRUE(dib.Alpha());
  EXPECT_EQ(dib.ImageType(), 10);
  // Each cell's top row and right column are clear; its middle is opaque.
  for (int cell = 0; cell < 8; ++cell) {
    const auto pixel = [&](int x, int y) {
      // Maps cell-relative (x, y), counted from the top, into the bottom-up buffer at 4 bytes a
      // pixel; byte 3 is alpha. For example, cell 0 with y 0 is buffer row 103, the last one.
      return dib.BitsPointer() + (std::size_t(103 - (cell * 13 + y)) * 13 + x) * 4;
    };
    for (int x = 0; x < 13; ++x)
      EXPECT_EQ(pixel(x, 0)[3], 0);
    for (int y = 0; y < 13; ++y)
      EXPECT_EQ(pixel(12, y)[3], 0);
    EXPECT_EQ(pixel(6, 7)[3], 255);
    // The alpha must fall strictly between 0 and 255 here, so the edge is partly transparent
    // rather than a hard cut.
    EXPECT_EQ(pixel(6, 1)[3] > 0 && pixel(6, 1)[3] < 255, true) << "soft edge";
  }
}

TEST(OptionSprite, LoadsFromTheResourcesThroughTheReader) {
  // GDI+ is switched off so the load goes through the reader, then switched back on for the tests
  // that follow.
  win::setGdiplusPresentForTests(false);
  imaging::c32bppDIB dib;
  EXPECT_TRUE(dib.LoadPicture_Resource(std::u16string(u"OPTION"), std::u16string(u"PNG"), nullptr,
                                       0, 0, 0, 0, 0));
  expectSprite(dib);
  win::setGdiplusPresentForTests(true);
}

TEST(OptionSprite, LoadsThroughGdiplus) {
  imaging::c32bppDIB dib;
  EXPECT_TRUE(dib.LoadPicture_Resource(std::u16string(u"OPTION"), std::u16string(u"PNG")));
  expectSprite(dib);
}

// Byte offsets come from the PNG layout: 8 signature bytes, then the IHDR length and type (the
// type is at 12), then its data from 16 (depth 24, colour type 25, interlace 28). 33 bytes is the
// signature plus the whole IHDR chunk.
TEST(OptionSprite, IsAPlainEightBitRgbaPng) {
  const auto bytes = win::loadResource("PNG", "OPTION");
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 33u);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes->data());
  EXPECT_EQ(std::string(bytes->data() + 12, 4), "IHDR");
  EXPECT_EQ(p[24], 8); // depth
  EXPECT_EQ(p[25], 6); // RGBA
  EXPECT_EQ(p[28], 0); // not interlaced
}

} // namespace
