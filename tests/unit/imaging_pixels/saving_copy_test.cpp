// Bitmap-file and PNG bytes, icon sizes of a kept source, and copies into other images.
#include "imaging/codecs/png_reader.h"
#include "platform/gdiplus/gdiplus.h"
#include "unit/imaging_pixels/pixels_fixture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
using namespace pixels_test;
using imaging::c32bppDIB;
using Bytes = std::vector<std::uint8_t>;

// Reads n bytes at the offset as little-endian, starting from the most significant byte and
// shifting each lower one in.
std::uint32_t le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = v << 8 | b[at + i];
  return v;
}

TEST(Saving, BitmapBytesOfOnePixelWithoutAlpha) {
  c32bppDIB dib;
  fill(dib, 1, 1, false, [](int, int) { return bgra(10, 20, 30, 255); });
  Bytes out;
  ASSERT_TRUE(dib.SaveToStream(out));
  // A 14-byte file header and a 40-byte info header make 54, and one 24-bit pixel padded to 4
  // bytes brings the total to 58.
  ASSERT_EQ(out.size(), 58u);
  const struct {
    std::size_t at;
    int size;
    std::uint32_t value;
  } fields[] = {{0, 2, 'B' | 'M' << 8},
                {2, 4, 58},
                {6, 4, 0},
                {10, 4, 54},
                {14, 4, 40},
                {18, 4, 1},
                {22, 4, 1},
                {26, 2, 1},
                {28, 2, 24},
                {30, 4, 0},
                {34, 4, 4},
                {38, 4, 0},
                {42, 4, 0},
                {46, 4, 0},
                {50, 4, 0}};
  for (const auto& f : fields)
    EXPECT_EQ(le(out, f.at, f.size), f.value) << "offset " << f.at;
  // Pixel bytes follow in blue, green, red order with one zero pad byte.
  EXPECT_EQ(Bytes(out.begin() + 54, out.end()), (Bytes{10, 20, 30, 0}));
}

TEST(Saving, BitmapBytesKeepPremultipliedAlphaAndReadBackInQt) {
  c32bppDIB dib;
  fill(dib, 5, 3, true, varied);
  Bytes out;
  ASSERT_TRUE(dib.SaveToStream(out));
  // With alpha the file uses 32 bits per pixel with no padding, and the bytes copy the
  // premultiplied buffer as it is.
  ASSERT_EQ(out.size(), 54u + 5 * 3 * 4);
  EXPECT_EQ(le(out, 28, 2), 32u);
  EXPECT_TRUE(std::equal(out.begin() + 54, out.end(), dib.BitsPointer()));

  c32bppDIB opaque;
  fill(opaque, 5, 3, false, [](int x, int y) { return bgra(x * 40, y * 90, 200, 255); });
  ASSERT_TRUE(opaque.SaveToStream(out));
  // Opaque 5-pixel rows are 15 bytes padded to 16, so three rows add 48.
  EXPECT_EQ(out.size(), 54u + 16 * 3);
  QImage read;
  ASSERT_TRUE(read.loadFromData(out.data(), int(out.size()), "BMP"));
  ASSERT_EQ(read.width(), 5);
  ASSERT_EQ(read.height(), 3);
  // A Qt pixel is 0xAARRGGBB, the same value bgra builds, so pixels compare directly.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(read.pixel(x, y), pixelAt(opaque, x, y)) << x << "," << y;

  // A failed save leaves the output vector's earlier contents untouched.
  c32bppDIB empty;
  Bytes untouched = {1, 2};
  EXPECT_FALSE(empty.SaveToStream(untouched));
  EXPECT_EQ(untouched, (Bytes{1, 2}));
}

TEST(Saving, PngBytesLoadBackWithAndWithoutGdiplus) {
  c32bppDIB dib;
  fill(dib, 7, 4, true, varied);
  for (bool gdiplus : {true, false}) {
    SCOPED_TRACE(gdiplus ? "GDI+" : "own writer");
    win::setGdiplusPresentForTests(gdiplus);
    Bytes png;
    ASSERT_TRUE(dib.SaveToStream_PNG(png));
    ASSERT_GT(png.size(), 8u);
    // Turning GDI+ off before reading makes the reader in this code decode both outputs.
    win::setGdiplusPresentForTests(false);
    c32bppDIB back;
    ASSERT_TRUE(imaging::cPNGparser().LoadStream(png, back, 0, std::int32_t(png.size())));
    ASSERT_EQ(back.Width(), 7);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 7; ++x) {
        const std::uint32_t a = pixelAt(dib, x, y) >> 24;
        EXPECT_EQ(pixelAt(back, x, y) >> 24, a);
        // Colour may drift by 1 through straight-colour storage. Clear pixels skip the colour
        // check because the loop stops when a is 0.
        for (int shift = 0; shift < 24 && a; shift += 8)
          EXPECT_NEAR(int(pixelAt(back, x, y) >> shift & 255),
                      int(pixelAt(dib, x, y) >> shift & 255), 1);
      }
  }
  // GDI+ is reported present again for the tests that follow.
  win::setGdiplusPresentForTests(true);
  c32bppDIB empty;
  Bytes png;
  EXPECT_FALSE(empty.SaveToStream_PNG(png));
}

TEST(Saving, IconSizesWithoutSourceBytes) {
  c32bppDIB dib;
  std::vector<imaging::IconSize> sizes;
  // An image never initialised reports no sizes, and type 0 is not treated as an icon.
  EXPECT_EQ(dib.SourceIconSizes(sizes), 0);
  fill(dib, 16, 24, true, varied);
  dib.SetImageType(0);
  EXPECT_EQ(dib.SourceIconSizes(sizes), 0) << "not an icon";
  for (int type : {3, 5, 8, 11, 12}) {
    dib.SetImageType(type);
    ASSERT_EQ(dib.SourceIconSizes(sizes), 1);
    // Each listed type reports one size built from the image's own 16 x 24 dimensions.
    EXPECT_EQ(sizes[0], (imaging::IconSize{16, 24, 32, -1}));
  }
}

TEST(Copies, SameSizeCopyAndKeptSourceBytes) {
  c32bppDIB dib;
  fill(dib, 4, 3, true, varied);
  dib.SetImageType(7);
  dib.SetOriginalFormat({1, 2, 3});
  std::unique_ptr<c32bppDIB> copy;
  // Zero width and height keep the source size, and the last argument true also carries the kept
  // source bytes, so the copy reports them.
  dib.CopyImageTo(copy, 0, 0, true);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Width(), 4);
  EXPECT_TRUE(std::equal(dib.BitsPointer(), dib.BitsPointer() + 48, copy->BitsPointer()));
  EXPECT_EQ(copy->ImageType(), 7);
  EXPECT_TRUE(copy->Alpha());
  Bytes kept;
  EXPECT_TRUE(copy->GetOrginalFormat(kept));
  EXPECT_EQ(kept, (Bytes{1, 2, 3}));
  // A plain copy into an existing image has no kept bytes, and the failed read also empties the
  // output.
  std::unique_ptr<c32bppDIB> plain = std::make_unique<c32bppDIB>();
  dib.CopyImageTo(plain);
  EXPECT_FALSE(plain->GetOrginalFormat(kept));
  EXPECT_TRUE(kept.empty());
}

TEST(Copies, MirroredAndScaledCopiesWithOwnEngine) {
  c32bppDIB dib;
  fill(dib, 4, 3, true, varied);
  // With GDI+ and high-quality interpolation off, scaling is nearest-pixel, so the doubled copy
  // takes varied(x / 2, y / 2) exactly.
  dib.isGDIplusEnabled(false);
  dib.HighQualityInterpolation(false);
  struct Case {
    int w, h;
    std::function<std::uint32_t(int, int)> want; // pixel (x, y) of the copy
  } cases[] = {
      {-4, 3, [](int x, int y) { return varied(3 - x, y); }},
      {4, -3, [](int x, int y) { return varied(x, 2 - y); }},
      {-4, -3, [](int x, int y) { return varied(3 - x, 2 - y); }},
      {8, 6, [](int x, int y) { return varied(x / 2, y / 2); }},
      {-8, 3, [](int x, int y) { return varied(3 - x / 2, y); }},
  };
  // Both alpha-blend settings must give identical bytes.
  for (bool alphaBlend : {false, true}) {
    dib.isAlphaBlendFriendly(alphaBlend);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                   (alphaBlend ? " AlphaBlend" : ""));
      std::unique_ptr<c32bppDIB> copy;
      dib.CopyImageTo(copy, c.w, c.h);
      ASSERT_TRUE(copy);
      ASSERT_EQ(copy->Width(), std::abs(c.w));
      ASSERT_EQ(copy->Height(), std::abs(c.h));
      for (int y = 0; y < copy->Height(); ++y)
        for (int x = 0; x < copy->Width(); ++x)
          ASSERT_EQ(pixelAt(*copy, x, y), c.want(x, y)) << x << "," << y;
    }
  }
}

TEST(Copies, GdiplusMirrorsOpaquePictures) {
  c32bppDIB dib;
  fill(dib, 4, 3, false, [](int x, int y) { return bgra(x * 60, y * 100, 7, 255); });
  // GDI+ starts enabled, so this mirror takes that path.
  ASSERT_TRUE(dib.isGDIplusEnabled());
  std::unique_ptr<c32bppDIB> copy = std::make_unique<c32bppDIB>();
  // The copy goes into an existing empty image, which is sized to 4 x 3.
  dib.CopyImageTo(copy, -4, 3);
  ASSERT_EQ(copy->Width(), 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      for (int shift = 0; shift < 32; shift += 8) // GDI+ interpolates: within one step
        EXPECT_NEAR(int(pixelAt(*copy, x, y) >> shift & 255),
                    int(pixelAt(dib, 3 - x, y) >> shift & 255), 1)
            << x << "," << y;
}

} // namespace
