// One pixel as a colour, and rectangles to and from byte arrays in every layout.
#include "unit/imaging_pixels/pixels_fixture.h"

#include <gtest/gtest.h>

namespace {
using namespace pixels_test;
using imaging::c32bppDIB;
using imaging::DIBbitsArray;
using Bytes = std::vector<std::uint8_t>;

// Pixel (1, 0) is stored premultiplied as (64, 32, 16) at alpha 128.
TEST(PixelAccess, GetPixelStraightAndPremultiplied) {
  c32bppDIB dib;
  fill(dib, 2, 2, true,
       [](int x, int y) { return x == 1 && y == 0 ? bgra(64, 32, 16, 128) : bgra(1, 2, 3, 255); });
  std::int32_t alpha = -5;
  // GetPixel returns red in the low byte and straight colour floored. Blue comes out as 64 * 255 /
  // 128 = 127.5, so 127; green 63.75 gives 63; red 31.875 gives 31.
  EXPECT_EQ(dib.GetPixel(1, 0, &alpha), 31 | 63 << 8 | 127 << 16);
  EXPECT_EQ(alpha, 128);
  // The fourth argument returns the stored premultiplied bytes unchanged.
  EXPECT_EQ(dib.GetPixel(1, 0, &alpha, true), 16 | 32 << 8 | 64 << 16);
  EXPECT_EQ(dib.GetPixel(0, 1, &alpha), 3 | 2 << 8 | 1 << 16);
  EXPECT_EQ(alpha, 255);
  // Each coordinate just outside the 2 x 2 image returns -1 and resets the alpha output to 0,
  // overwriting the 9 set before.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) {
    alpha = 9;
    EXPECT_EQ(dib.GetPixel(x, y, &alpha), -1) << x << "," << y;
    EXPECT_EQ(alpha, 0);
  }
  c32bppDIB empty;
  EXPECT_EQ(empty.GetPixel(0, 0, &alpha), -1);
}

TEST(PixelAccess, GetDIBbitsLayouts) {
  // 2 x 2: top row (1,2,3,255) (4,5,6,255); bottom row (7,8,9,255) (0,0,0,0) as B, G, R, A.
  c32bppDIB dib;
  fill(dib, 2, 2, true, [](int x, int y) {
    if (y == 0)
      return x == 0 ? bgra(1, 2, 3, 255) : bgra(4, 5, 6, 255);
    return x == 0 ? bgra(7, 8, 9, 255) : bgra(0, 0, 0, 0);
  });
  // The four flags are blue-first order, 32 bits per pixel, rows padded to 4 bytes, and bottom row
  // first. The expected bytes trace each combination for the 2 x 2 picture.
  struct Case {
    const char* name;
    bool bgr, is32, aligned, bottomUp;
    Bytes want;
  } cases[] = {
      {"whole buffer",
       true,
       true,
       true,
       true,
       {7, 8, 9, 255, 0, 0, 0, 0, 1, 2, 3, 255, 4, 5, 6, 255}},
      {"top down RGB 32",
       false,
       true,
       true,
       false,
       {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 0, 0, 0, 0}},
      {"24 aligned bottom up",
       true,
       false,
       true,
       true,
       {7, 8, 9, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}},
      {"24 packed top down RGB", false, false, false, false, {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DIBbitsArray out;
    ASSERT_TRUE(dib.GetDIBbits(out, true, c.bgr, c.is32, c.aligned, c.bottomUp));
    EXPECT_EQ(out.bytes, c.want);
    EXPECT_EQ(out.rows, 2);
    EXPECT_TRUE(out.twoDimensional);
  }
  DIBbitsArray part;
  // The rectangle starts at (1, 0) with size 5 x 9 and is cut to the 1 x 2 column inside the
  // image. With bottom-up off, the top pixel comes first, and the false second argument gives a
  // one-dimensional result.
  ASSERT_TRUE(dib.GetDIBbits(part, false, true, true, true, false, 1, 0, 5, 9));
  EXPECT_EQ(part.bytes, (Bytes{4, 5, 6, 255, 0, 0, 0, 0})) << "cut to the image";
  EXPECT_FALSE(part.twoDimensional);
  // A start outside the image fails, however the layout is asked.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
    EXPECT_FALSE(dib.GetDIBbits(part, true, true, true, true, true, x, y)) << x << "," << y;
}

TEST(PixelAccess, OpaqueImageAs24BitAlignedRows) {
  c32bppDIB dib;
  fill(dib, 3, 2, false, [](int x, int y) { return bgra(x + 1, y + 1, 9, 255); });
  DIBbitsArray out;
  // Three 24-bit pixels are 9 bytes, padded to 12 a row, so two rows make 24 bytes with zero
  // padding at 9 to 11.
  ASSERT_TRUE(dib.GetDIBbits(out, false, true, false, true));
  ASSERT_EQ(out.bytes.size(), 24u);
  for (int row = 0; row < 2; ++row)
    for (int pad = 9; pad < 12; ++pad)
      EXPECT_EQ(out.bytes[row * 12 + pad], 0);
}

TEST(PixelAccess, StraightColoursDivideBackByAlpha) {
  c32bppDIB dib;
  fill(dib, 2, 1, true, [](int x, int) { return x ? bgra(64, 32, 16, 128) : bgra(0, 0, 0, 0); });
  DIBbitsArray out;
  // The last argument false asks for straight colour. The half-transparent pixel divides back to
  // (127, 63, 31) in blue-first order, and the clear pixel stays 0 instead of dividing by zero.
  ASSERT_TRUE(dib.GetDIBbits(out, true, true, true, true, true, 0, 0, 0, 0, false));
  EXPECT_EQ(out.bytes, (Bytes{0, 0, 0, 0, 127, 63, 31, 128}));
}

TEST(PixelAccess, SetDIBbitsRoundTripsEveryLayout) {
  c32bppDIB source;
  fill(source, 5, 3, true, varied);
  for (int bits = 0; bits < 16; ++bits) {
    // Each of the 16 values of bits picks one combination of the four layout flags.
    const bool bgr = bits & 1, is32 = bits & 2, aligned = bits & 4, bottomUp = bits & 8;
    SCOPED_TRACE("layout " + std::to_string(bits));
    DIBbitsArray out;
    ASSERT_TRUE(source.GetDIBbits(out, true, bgr, is32, aligned, bottomUp));
    c32bppDIB target;
    fill(target, 5, 3, true, [](int, int) { return bgra(0, 0, 0, 255); });
    ASSERT_TRUE(target.SetDIBbits(out.bytes, bgr, is32, aligned, bottomUp));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // The 24-bit layouts carry no alpha, so the target gets the colour bytes as stored with
        // alpha forced to 255, and its alpha flag follows is32.
        const std::uint32_t want = is32 ? varied(x, y) : (varied(x, y) & 0xFFFFFF) | 0xFF000000u;
        ASSERT_EQ(pixelAt(target, x, y), want) << x << "," << y;
      }
    EXPECT_EQ(target.Alpha(), is32);
  }
}

TEST(PixelAccess, SetDIBbitsOf24BitDataMakesAFreshImageOpaque) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.InitializeDIB(3, 2));
  // Three 3-byte pixels are padded to 12 bytes a row, so 24 bytes cover both rows.
  const Bytes rgb(24, 0x40); // 24-bpp, word aligned
  ASSERT_TRUE(dib.SetDIBbits(rgb, true, false));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixelAt(dib, x, y), bgra(0x40, 0x40, 0x40, 255));
  EXPECT_FALSE(dib.Alpha());
}

TEST(PixelAccess, SetDIBbitsRefusesShortOrMisplacedInput) {
  c32bppDIB dib;
  fill(dib, 4, 4, true, [](int, int) { return bgra(1, 1, 1, 255); });
  // One byte short of the 64 a 4 x 4 32-bit image needs is refused.
  const Bytes rows(4 * 4 * 4 - 1, 0);
  EXPECT_FALSE(dib.SetDIBbits(rows));
  EXPECT_FALSE(dib.SetDIBbits({}));
  // A 2 x 2 rectangle still needs rows for the image's full height.
  EXPECT_FALSE(dib.SetDIBbits(Bytes(2 * 4 * 2, 0), true, true, true, true, 1, 1, 2, 2));
  // Four rows of two 4-byte pixels, 32 bytes, cover the image's full height, so the 2 x 2 write at
  // (1, 1) succeeds and leaves (0, 0) untouched.
  EXPECT_TRUE(dib.SetDIBbits(Bytes(2 * 4 * 4, 0), true, true, true, true, 1, 1, 2, 2));
  EXPECT_EQ(pixelAt(dib, 1, 1), 0u);
  EXPECT_EQ(pixelAt(dib, 0, 0), bgra(1, 1, 1, 255));
  // A start column equal to the width, or a negative row, is refused.
  EXPECT_FALSE(dib.SetDIBbits(Bytes(64, 0), true, true, true, true, 4, 0));
  EXPECT_FALSE(dib.SetDIBbits(Bytes(64, 0), true, true, true, true, 0, -1));
  c32bppDIB empty;
  EXPECT_FALSE(empty.SetDIBbits(Bytes(64, 0)));
}

} // namespace
