// The GDI+ bridge over the layer's stand-in: the probe, loading, drawing through the colour
// matrix and transforms, and PNG encoding.
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdiplus/gdiplus.h"
#include "png_builder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {
using imaging::ByteArray;
using imaging::c32bppDIB;
using imaging::cGDIPlus;

// Picture pixel (x, y) counted from the top, as 0xAARRGGBB.
std::uint32_t at(const c32bppDIB& d, int x, int y) {
  // Buffer rows are stored bottom first, so picture row y is buffer row Height-1-y; in a 200-high
  // picture, y 15 reads buffer row 184.
  std::uint32_t v;
  std::memcpy(&v, d.BitsPointer() + (std::size_t(d.Height() - 1 - y) * d.Width() + x) * 4, 4);
  return v;
}

// Writes in buffer order, which is fine because every pixel gets the same value.
void fill(c32bppDIB& d, std::uint32_t v) {
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      std::memcpy(d.BitsPointer() + (std::size_t(y) * d.Width() + x) * 4, &v, 4);
}

// Qt encodes a real file in the given format for the loader to read.
ByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return ByteArray(bytes.begin(), bytes.end());
}

TEST(GdiplusBridge, ProbeAndTokens) {
  cGDIPlus g;
  std::uintptr_t token = 0;
  // With GDI+ absent the probe fails and leaves the token 0.
  win::setGdiplusPresentForTests(false);
  EXPECT_FALSE(g.isGDIplusOk(token));
  EXPECT_EQ(token, 0u);
  win::setGdiplusPresentForTests(true);
  // Probing with false starts and stops a token, leaving none active; with true it keeps one
  // running.
  EXPECT_TRUE(g.isGDIplusOk(token, false));
  EXPECT_EQ(win::gdiplusActiveTokens(), 0u);
  EXPECT_TRUE(g.isGDIplusOk(token, true));
  EXPECT_NE(token, 0u);
  EXPECT_EQ(win::gdiplusActiveTokens(), 1u);
  // A caller's token is used and left running.
  c32bppDIB dib;
  // Given the running token, saving uses it and leaves exactly one token active.
  dib.gdiToken(token);
  ASSERT_TRUE(dib.InitializeDIB(2, 2));
  ByteArray png;
  EXPECT_TRUE(g.SaveToPNG(u"", png, dib, token));
  EXPECT_EQ(win::gdiplusActiveTokens(), 1u);
  // Called with true on that token, this brings the active count back to 0.
  g.InitializeGDIplus(token, true);
  EXPECT_EQ(win::gdiplusActiveTokens(), 0u);
}

TEST(GdiplusBridge, LoadsWithAlphaByPixelFormat) {
  QImage argb(3, 2, QImage::Format_ARGB32);
  argb.fill(qRgba(200, 100, 50, 128));
  QImage rgb(3, 2, QImage::Format_RGB32);
  rgb.fill(qRgb(1, 2, 3));
  struct Case {
    const char* name;
    ByteArray bytes;
    bool alpha;
  } cases[] = {{"PNG with alpha", encode(argb, "png"), true},
               {"JPEG", encode(rgb, "jpeg"), false},
               {"BMP", encode(rgb, "bmp"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    ASSERT_TRUE(cGDIPlus().LoadImageGDIplus(u"", c.bytes, dib, 0));
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.Alpha(), c.alpha);
    // Each format loaded here reports image type 10.
    EXPECT_EQ(dib.ImageType(), 10);
  }
  c32bppDIB dib;
  // 100 bytes of 7 are no image: the load fails, makes no bitmap, and leaves no token or GDI+
  // object behind.
  EXPECT_FALSE(cGDIPlus().LoadImageGDIplus(u"", ByteArray(100, 7), dib, 0));
  EXPECT_EQ(dib.Handle(), 0u);
  EXPECT_EQ(win::gdiplusActiveTokens(), 0u);
  EXPECT_EQ(win::gdiplusObjectCount(), 0u);
}

TEST(GdiplusBridge, SavesTopDownStraightAlphaPng) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.InitializeDIB(2, 2));
  fill(dib, 0);
  std::uint32_t half = 0x80400000;              // red 64 at alpha 128, premultiplied
  std::memcpy(dib.BitsPointer() + 8, &half, 4); // buffer row 1 = picture row 0, pixel 0
  ByteArray png;
  ASSERT_TRUE(cGDIPlus().SaveToPNG(u"", png, dib, 0));
  const QImage back =
      QImage::fromData(png.data(), int(png.size()), "png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(back.size(), QSize(2, 2));
  // PNG stores straight alpha: premultiplied red 64 at alpha 128 becomes 64 x 255 / 128 ≈ 127.5,
  // so 128 within 1.
  EXPECT_EQ(qAlpha(back.pixel(0, 0)), 128);
  EXPECT_NEAR(qRed(back.pixel(0, 0)), 128, 1);
  // Picture row 1 is buffer row 0, left at 0, so it stays clear; together with pixel (0, 0) this
  // shows rows are written top down.
  EXPECT_EQ(qAlpha(back.pixel(0, 1)), 0);
}

class Render : public ::testing::Test {
protected:
  // The destination is opaque black so drawn and untouched pixels can be told apart.
  void SetUp() override {
    ASSERT_TRUE(src.InitializeDIB(20, 10));
    ASSERT_TRUE(dst.InitializeDIB(200, 200));
    fill(dst, 0xFF000000);
  }
  bool render(float angle, int opacity, int x, int y, int w, int h, int grey = -1,
              float light = 0) {
    // The destination is selected into its DC only for the draw and deselected after, whatever the
    // result.
    const win::HDC dc = dst.LoadDIBinDC(true);
    const bool ok = cGDIPlus().RenderGDIplus(src, dc, angle, opacity, x, y, w, h, 0, 0, src.Width(),
                                             src.Height(), false, grey, 0, light);
    dst.LoadDIBinDC(false);
    return ok;
  }
  c32bppDIB src, dst;
};

TEST_F(Render, OpacityZeroDrawsNothingAndStartsNothing) {
  fill(src, 0xFFFFFFFF);
  win::setGdiplusPresentForTests(false); // would fail if it tried to start
  EXPECT_TRUE(render(0, 0, 0, 0, 20, 10));
  win::setGdiplusPresentForTests(true);
  // Opacity 0 returns true without drawing: the white source never reaches the black destination.
  EXPECT_EQ(at(dst, 5, 5), 0xFF000000u);
}

TEST_F(Render, GreyScaleWithLight) {
  fill(src, 0xFF644B32); // red 100, green 75, blue 50
  ASSERT_TRUE(render(0, 100, 0, 0, 20, 10, 0, 50));
  // 0.299 x 100 + 0.587 x 75 + 0.114 x 50 = 79.675, plus 127.5 = 207.2 -> 207
  EXPECT_EQ(at(dst, 3, 3), 0xFFCFCFCFu);
}

TEST_F(Render, NegativeWidthMirrors) {
  // 0xFF0000FF is opaque blue as 0xAARRGGBB; the bytes 00 00 FF FF written below are B, G, R, A,
  // so opaque red.
  fill(src, 0xFF0000FF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) // the left quarter red, counted from the picture's top
      std::memcpy(src.BitsPointer() + (std::size_t(9 - y) * 20 + x) * 4, "\0\0\xFF\xFF", 4);
  // Width -20 at x 10 covers x 10 to 29 mirrored, so the red left quarter lands at the right end,
  // x 25 to 29, and x 30 lies outside.
  ASSERT_TRUE(render(0, 100, 10, 10, -20, 10));
  EXPECT_EQ(at(dst, 10, 15), 0xFF0000FFu);
  EXPECT_EQ(at(dst, 29, 15), 0xFFFF0000u);
  EXPECT_EQ(at(dst, 30, 15), 0xFF000000u);
}

TEST_F(Render, RotationTurnsAboutTheCentre) {
  fill(src, 0xFFFFFFFF);
  ASSERT_TRUE(render(90, 100, 100, 100, 20, 10));
  // A quarter turn of 20 x 10 about (110, 105): 10 wide, 20 high.
  EXPECT_EQ(at(dst, 110, 105), 0xFFFFFFFFu);
  // Vertically the turned picture reaches 10 either side of 105, so 96 and 113 are white;
  // horizontally only 5 either side of 110, so 102 and 118 stay black.
  EXPECT_EQ(at(dst, 110, 96), 0xFFFFFFFFu);
  EXPECT_EQ(at(dst, 110, 113), 0xFFFFFFFFu);
  EXPECT_EQ(at(dst, 118, 105), 0xFF000000u);
  EXPECT_EQ(at(dst, 102, 105), 0xFF000000u);
}

TEST_F(Render, HalfOpacity) {
  fill(src, 0xFFFFFFFF);
  // Half opacity over black: 255 x 0.5 ≈ 128 per channel, while alpha stays 255 from the opaque
  // destination.
  ASSERT_TRUE(render(0, 50, 0, 0, 20, 10));
  const std::uint32_t p = at(dst, 1, 1);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int(p & 0xFF), 128, 1);
}

} // namespace
