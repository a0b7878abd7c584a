// The six effects on small fixtures.
#include "platform/gdi/gdi.h"
#include "unit/imaging_pixels/pixels_fixture.h"

#include <gtest/gtest.h>

namespace {
using namespace pixels_test;
using imaging::c32bppDIB;

// With no arguments the board uses 12-pixel squares, white where the square's column and row
// indices have the same parity and grey where they differ. For example, (12, 12) is in square
// column 1, row 1, so it is white, and (13, 25) is in column 1, row 2, so it is grey. The probes
// sit on square edges so an off-by-one size would show.
TEST(Effects, CheckerBoardDefaults) {
  c32bppDIB dib;
  fill(dib, 30, 26, true, varied);
  ASSERT_TRUE(dib.CreateCheckerBoard());
  const std::uint32_t white = bgra(255, 255, 255, 255), grey = bgra(192, 192, 192, 255);
  const struct {
    int x, y;
    std::uint32_t want;
  } probes[] = {{0, 0, white},  {11, 11, white}, {12, 0, grey},  {23, 11, grey},
                {24, 0, white}, {29, 11, white}, {0, 12, grey},  {12, 12, white},
                {0, 24, white}, {29, 25, white}, {13, 25, grey}, {11, 23, grey}};
  for (const auto& p : probes)
    EXPECT_EQ(pixelAt(dib, p.x, p.y), p.want) << p.x << "," << p.y;
  // After a default board the image has no alpha and reports type 64, whatever the varied fill
  // held before.
  EXPECT_FALSE(dib.Alpha());
  EXPECT_EQ(dib.ImageType(), 64);
  // Colours are taken with red in the low byte, so 0x0000FF lands as red 255 and 0x00FF00 as
  // green. A size of 1 alternates every pixel.
  ASSERT_TRUE(dib.CreateCheckerBoard(1, 0x0000FF, 0x00FF00));
  EXPECT_EQ(pixelAt(dib, 0, 0), bgra(0, 0, 255, 255));
  EXPECT_EQ(pixelAt(dib, 1, 0), bgra(0, 255, 0, 255));
  EXPECT_EQ(pixelAt(dib, 1, 1), bgra(0, 0, 255, 255));
  // A zero square size is refused, and an image never initialised cannot take a board.
  EXPECT_FALSE(dib.CreateCheckerBoard(0));
  c32bppDIB empty;
  EXPECT_FALSE(empty.CreateCheckerBoard());
}

// Colour bytes are inverted against the pixel's own alpha, which keeps them valid premultiplied.
// For example, alpha 100 turns (10, 20, 30) into (90, 80, 70), and a fully clear pixel stays 0.
TEST(Effects, InverseKeepsAlpha) {
  c32bppDIB dib;
  fill(dib, 3, 1, true, [](int x, int) {
    return x == 0 ? bgra(10, 20, 30, 100) : x == 1 ? bgra(0, 0, 0, 0) : bgra(0, 128, 255, 255);
  });
  ASSERT_TRUE(dib.MakeImageInverse());
  EXPECT_EQ(pixelAt(dib, 0, 0), bgra(90, 80, 70, 100));
  EXPECT_EQ(pixelAt(dib, 1, 0), 0u);
  EXPECT_EQ(pixelAt(dib, 2, 0), bgra(255, 127, 0, 255));
  c32bppDIB empty;
  EXPECT_FALSE(empty.MakeImageInverse());
}

// Every third diagonal is pure blue, which the 0xFF0000 argument names (blue in the high byte).
TEST(Effects, TransparentColourAndBack) {
  c32bppDIB dib;
  const auto picture = [](int x, int y) {
    return (x + y) % 3 == 0 ? bgra(255, 0, 0, 255) : bgra(x * 10, y * 10, 50, 255);
  };
  fill(dib, 5, 4, false, picture);
  dib.SetImageType(1);
  // Matching pixels become all zero and the rest keep their bytes; the image gains alpha and its
  // type moves from 1 to 7.
  ASSERT_TRUE(dib.MakeTransparent(0xFF0000)); // blue
  EXPECT_TRUE(dib.Alpha());
  EXPECT_EQ(dib.ImageType(), 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(pixelAt(dib, x, y), (x + y) % 3 == 0 ? 0u : picture(x, y));
  // With the second argument true the call runs backwards: zero pixels get the colour back as
  // opaque, alpha goes off and the type returns to 1.
  ASSERT_TRUE(dib.MakeTransparent(0xFF0000, true));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(pixelAt(dib, x, y), picture(x, y));
  EXPECT_FALSE(dib.Alpha());
  EXPECT_EQ(dib.ImageType(), 1);

  c32bppDIB other;
  fill(other, 2, 1, false, [](int, int) { return bgra(1, 2, 3, 255); });
  other.SetImageType(1);
  // When no pixel matches, the call still succeeds but leaves alpha off and the type unchanged.
  ASSERT_TRUE(other.MakeTransparent(0x00FF00));
  EXPECT_FALSE(other.Alpha()) << "nothing matched";
  EXPECT_EQ(other.ImageType(), 1);
}

// For a 4 x 3 image, a horizontal flip maps x to 3 - x and a vertical flip maps y to 2 - y; each
// case gives the source pixel for every result pixel.
TEST(Effects, MirrorAlongEachAxis) {
  const struct {
    bool x, y;
    int (*sx)(int);
    int (*sy)(int);
  } cases[] = {
      {true, false, [](int x) { return 3 - x; }, [](int y) { return y; }},
      {false, true, [](int x) { return x; }, [](int y) { return 2 - y; }},
      {true, true, [](int x) { return 3 - x; }, [](int y) { return 2 - y; }},
  };
  for (const auto& c : cases) {
    c32bppDIB dib;
    fill(dib, 4, 3, true, varied);
    ASSERT_TRUE(dib.MirrorImage(c.x, c.y));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixelAt(dib, x, y), varied(c.sx(x), c.sy(y))) << c.x << c.y << " " << x << y;
  }
  c32bppDIB dib;
  fill(dib, 2, 2, true, varied);
  // Asking for no axis is refused rather than treated as a no-op success.
  EXPECT_FALSE(dib.MirrorImage(false, false));
}

// The shadow's alpha by the plain definition: the mean of the image's alpha over the e x e box
// around each shadow pixel, the image placed d pixels in.
std::uint8_t boxAlpha(const c32bppDIB& dib, int d, int sx, int sy) {
  // The box is e = 2d + 1 wide. Shadow pixel (sx, sy) sees image pixels shifted back by d, and
  // pixels outside the image add 0 but still count in the e x e divisor. For example, a 1 x 1
  // opaque dot at d = 1 gives 255 / 9 = 28 for all nine shadow pixels.
  const int e = 2 * d + 1;
  unsigned sum = 0;
  for (int y = sy - d; y <= sy + d; ++y)
    for (int x = sx - d; x <= sx + d; ++x) {
      const int ix = x - d, iy = y - d;
      if (ix >= 0 && iy >= 0 && ix < dib.Width() && iy < dib.Height())
        sum += pixelAt(dib, ix, iy) >> 24;
    }
  // Integer division floors, and the effect under test must floor the same way.
  return std::uint8_t(sum / (e * e));
}

TEST(Effects, DropShadowIsTheBoxAverageOfAlpha) {
  c32bppDIB dib;
  fill(dib, 9, 6, true, varied);
  const std::uint32_t colour = 0x3080F0; // red F0, green 80, blue 30
  for (int depth : {0, 1, 2, 4}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const auto shadow = dib.CreateDropShadow(depth, colour);
    ASSERT_TRUE(shadow);
    // The shadow grows by depth on each side, so depth 4 on 9 x 6 gives 17 x 14.
    ASSERT_EQ(shadow->Width(), 9 + 2 * depth);
    ASSERT_EQ(shadow->Height(), 6 + 2 * depth);
    EXPECT_TRUE(shadow->Alpha());
    EXPECT_EQ(shadow->ImageType(), 7);
    for (int y = 0; y < shadow->Height(); ++y)
      for (int x = 0; x < shadow->Width(); ++x) {
        // Colour channels are premultiplied by the box alpha with a floored a * c / 255. A zero
        // alpha must give an all-zero pixel, not just zero alpha.
        const std::uint32_t a = boxAlpha(dib, depth, x, y);
        const std::uint32_t want =
            a == 0 ? 0 : bgra(a * 0x30 / 255, a * 0x80 / 255, a * 0xF0 / 255, a);
        ASSERT_EQ(pixelAt(*shadow, x, y), want) << x << "," << y;
      }
  }
}

TEST(Effects, DropShadowVectors) {
  c32bppDIB square;
  fill(square, 2, 2, true, [](int, int) { return bgra(9, 9, 9, 255); });
  auto shadow = square.CreateDropShadow(0);
  ASSERT_EQ(shadow->Width(), 2);
  // The default colour comes out as 0xC0 in each channel, and depth 0 keeps the image's size with
  // its alpha unchanged.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pixelAt(*shadow, i % 2, i / 2), bgra(0xC0, 0xC0, 0xC0, 255));
  c32bppDIB dot;
  fill(dot, 1, 1, true, [](int, int) { return bgra(1, 1, 1, 255); });
  shadow = dot.CreateDropShadow(1);
  ASSERT_EQ(shadow->Width(), 3);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(pixelAt(*shadow, i % 3, i / 3) >> 24, 28u);
  // Depth is clamped to 0 through 10: 15 gives 1 + 2 * 10 = 21, and -3 gives a width of 1.
  EXPECT_EQ(dot.CreateDropShadow(15)->Width(), 21) << "as 10";
  EXPECT_EQ(dot.CreateDropShadow(-3)->Width(), 1) << "as 0";
  c32bppDIB empty;
  EXPECT_FALSE(empty.CreateDropShadow());
}

TEST(Effects, DropShadowDrawnAtOnce) {
  c32bppDIB host;
  fill(host, 12, 12, true, [](int, int) { return bgra(255, 255, 255, 255); });
  c32bppDIB dib;
  fill(dib, 4, 4, true, [](int, int) { return bgra(0, 0, 0, 255); });
  // The host's bits are selected into a device context so the shadow is drawn straight into them;
  // deselecting it before reading makes the drawn pixels visible through the bits pointer.
  const win::HDC dc = host.LoadDIBinDC(true);
  ASSERT_TRUE(dib.RenderDropShadow_JIT(dc, 2, 2, 1, 0x000000, 100));
  host.LoadDIBinDC(false);
  EXPECT_EQ(pixelAt(host, 0, 0), bgra(255, 255, 255, 255)) << "outside the shadow";
  // Pixel (5, 5) lies over the image's middle, where the whole box is opaque, so the black shadow
  // covers the white completely.
  EXPECT_EQ(pixelAt(host, 5, 5) & 0xFFFFFF, 0u) << "black under the full shadow";
  // The shadow's corner sees only part of its box, so the blue byte there must lie strictly
  // between white and black.
  const std::uint32_t edge = pixelAt(host, 2, 2) & 0xFF;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
  c32bppDIB empty;
  EXPECT_FALSE(empty.RenderDropShadow_JIT(dc, 0, 0));
}

} // namespace
