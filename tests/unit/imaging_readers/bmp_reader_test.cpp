// The bitmap reader: its own 32-bpp path, the platform loader for every other bitmap, pictures
// and bitmap handles, against Qt's and ImageMagick's decoding of the same files.
#include "imaging/codecs/bmp_reader.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "readers_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
using namespace readers_test;
using imaging::c32bppDIB;

std::int32_t field32(const Bytes& b, std::size_t at) {
  return std::int32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                      (std::uint32_t(b[at + 3]) << 24));
}

// The same uncompressed bitmap stored top to bottom.
Bytes topDown(const Bytes& bmp) {
  const std::size_t offset = std::size_t(field32(bmp, 10));
  const std::int32_t width = field32(bmp, 18), height = field32(bmp, 22);
  const std::size_t stride =
      ((std::size_t(bmp[28]) * std::size_t(width) + 31) & ~std::size_t(31)) / 8;
  Bytes out = bmp;
  for (std::int32_t r = 0; r < height; ++r)
    std::memcpy(&out[offset + stride * std::size_t(r)],
                &bmp[offset + stride * std::size_t(height - 1 - r)], stride);
  put32(out, 22, std::uint32_t(-height));
  return out;
}

// A 32-bpp uncompressed bitmap of the given rows (blue, green, red, fourth byte), as stored.
Bytes bitmap32(std::int32_t width, std::int32_t height, const Bytes& rows) {
  Bytes b = {'B', 'M'};
  append32(b, std::uint32_t(54 + rows.size()));
  append32(b, 0);
  append32(b, 54);
  append32(b, 40);
  append32(b, std::uint32_t(width));
  append32(b, std::uint32_t(height));
  append16(b, 1);
  append16(b, 32);
  for (int i = 0; i < 6; ++i)
    append32(b, 0);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// A 4 x 2, 4-bpp run-length bitmap: a run of 1, 2, 1, 2 on the bottom row, then four literal
// pixels 3, 4, 5, 6.
Bytes runLength4() {
  Bytes b = {'B', 'M'};
  const Bytes codes = {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1};
  append32(b, std::uint32_t(54 + 64 + codes.size()));
  append32(b, 0);
  append32(b, 54 + 64);
  append32(b, 40);
  append32(b, 4);
  append32(b, 2);
  append16(b, 1);
  append16(b, 4);
  append32(b, 2); // BI_RLE4
  append32(b, std::uint32_t(codes.size()));
  for (int i = 0; i < 4; ++i)
    append32(b, 0);
  for (int i = 0; i < 16; ++i)
    append32(b, std::uint32_t(i * 15) | (std::uint32_t(255 - i * 15) << 8) | (0x40u << 16));
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

class BmpReader : public WithoutGdiplus {};

TEST_F(BmpReader, FilesMatchQtPixelForPixel) {
  for (const char* file :
       {"bmp/pal1.bmp", "bmp/pal4.bmp", "bmp/pal8.bmp", "bmp/rle8.bmp", "bmp/rgb24.bmp"}) {
    SCOPED_TRACE(file);
    const Bytes bmp = readData(file);
    const bool rle = std::string(file).find("rle") != std::string::npos;
    std::vector<Bytes> variants = {bmp};
    if (!rle)
      variants.push_back(topDown(bmp));
    for (const Bytes& variant : variants) {
      c32bppDIB dib;
      ASSERT_TRUE(dib.LoadPicture_Stream(variant));
      EXPECT_EQ(dib.ImageType(), 1);
      EXPECT_FALSE(dib.Alpha());
      EXPECT_TRUE(matchesReference(dib, qtDecode(bmp)));
    }
  }
  const Bytes rle4 = runLength4();
  c32bppDIB dib;
  ASSERT_TRUE(imaging::cBMPparser().LoadStream(rle4, dib, 0, std::int32_t(rle4.size())));
  EXPECT_TRUE(matchesReference(dib, qtDecode(rle4)));
}

// Codes that overrun a row, end rows early, jump, and end the picture after five rows: every
// pixel they never set comes out the same on every load, opaque black through the picture loader
// and transparent through the GDI+ stand-in, while the rows they do give are those of the good
// file they were cut from.
TEST_F(BmpReader, BrokenRunLengthCodesGiveTheSamePixelsOnEveryLoad) {
  const Bytes broken = readData("bmp/rle8-broken.bmp");
  const QImage good = qtDecode(readData("bmp/rle8.bmp"));
  ASSERT_FALSE(good.isNull());
  struct Path {
    const char* name;
    bool gdiplus;
    std::uint32_t unset;
  };
  for (const Path& path : {Path{"picture loader", false, 0xFF000000u}, Path{"GDI+", true, 0u}}) {
    SCOPED_TRACE(path.name);
    std::vector<std::uint32_t> first;
    for (int load = 0; load < 3; ++load) {
      scribbleHeap(load);
      c32bppDIB dib;
      if (path.gdiplus) {
        win::setGdiplusPresentForTests(true);
        ASSERT_TRUE(imaging::cGDIPlus().LoadImageGDIplus(u"", broken, dib, 0));
        win::setGdiplusPresentForTests(false);
      } else {
        ASSERT_TRUE(imaging::cBMPparser().LoadStream(broken, dib, 0, std::int32_t(broken.size())));
      }
      ASSERT_EQ(dib.Width(), 23);
      ASSERT_EQ(dib.Height(), 11);
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x)
          pixels.push_back(pixelAt(dib, x, y));
      if (load == 0)
        first = pixels;
      EXPECT_EQ(pixels, first) << "load " << load;
    }
    // Rows counted from the top: 0-5 never set, 6 given whole, 10 one run over the whole row.
    for (int y = 0; y <= 5; ++y)
      for (int x = 0; x < 23; ++x)
        EXPECT_EQ(first[std::size_t(y * 23 + x)], path.unset) << x << "," << y;
    for (int x = 0; x < 23; ++x) {
      EXPECT_EQ(first[std::size_t(6 * 23 + x)], premultiplied(good.pixel(x, 6))) << x;
      EXPECT_EQ(first[std::size_t(10 * 23 + x)], premultiplied(good.pixel(0, 10))) << x;
    }
  }
}

TEST_F(BmpReader, StraightAlphaOf32BitFileIsPremultiplied) {
  const Bytes bmp = readData("bmp/argb32.bmp");
  const QImage reference = pamReference("bmp/argb32.pam");
  for (const Bytes& variant : {bmp, topDown(bmp)}) {
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(variant));
    EXPECT_EQ(dib.ImageType(), 6);
    EXPECT_TRUE(dib.Alpha());
    EXPECT_TRUE(matchesReference(dib, reference));
  }
}

TEST_F(BmpReader, ThirtyTwoBitRowsByHand) {
  // Bottom row first as stored: (1,2,3,x) (4,5,6,x) / (7,8,9,x) (10,11,12,x).
  const auto rows = [](std::uint8_t fourth) {
    return Bytes{1, 2, 3, fourth, 4, 5, 6, fourth, 7, 8, 9, fourth, 10, 11, 12, fourth};
  };
  struct Case {
    const char* name;
    Bytes bmp;
    std::int32_t type;
    bool alpha;
    std::uint32_t topLeft, bottomRight;
  };
  const Case cases[] = {
      {"unused fourth bytes", bitmap32(2, 2, rows(0)), 1, false, 0xFF090807, 0xFF060504},
      {"stored top down", bitmap32(2, -2, rows(0)), 1, false, 0xFF030201, 0xFF0C0B0A},
      {"straight alpha", bitmap32(1, 1, {200, 10, 10, 128}), 6, true, 0x80050564, 0x80050564},
      {"premultiplied", bitmap32(1, 1, {100, 5, 5, 128}), 7, true, 0x80050564, 0x80050564},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    ASSERT_TRUE(imaging::cBMPparser().LoadStream(c.bmp, dib, 0, std::int32_t(c.bmp.size())));
    EXPECT_EQ(dib.ImageType(), c.type);
    EXPECT_EQ(dib.Alpha(), c.alpha);
    EXPECT_EQ(pixelAt(dib, 0, 0), c.topLeft);
    EXPECT_EQ(pixelAt(dib, dib.Width() - 1, dib.Height() - 1), c.bottomRight);
  }
}

// Each channel of the image within 1 of the reference's, premultiplied by the suite's rule, the
// alpha exact: for decoders that round where the suite's rule truncates, or the other way round.
::testing::AssertionResult closeToReference(const c32bppDIB& dib, const QImage& reference) {
  if (!dib.Handle() || dib.Width() != reference.width() || dib.Height() != reference.height())
    return ::testing::AssertionFailure() << "no picture of the reference's size";
  for (int y = 0; y < reference.height(); ++y)
    for (int x = 0; x < reference.width(); ++x) {
      const std::uint32_t want = premultiplied(reference.pixel(x, y)), got = pixelAt(dib, x, y);
      bool close = want >> 24 == got >> 24;
      for (int shift = 0; shift < 24; shift += 8)
        close = close && std::abs(int(want >> shift & 255) - int(got >> shift & 255)) <= 1;
      if (!close)
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << got << ", reference " << want;
    }
  return ::testing::AssertionSuccess();
}

// Bit-field bitmaps of 16 and 32 bits with any contiguous masks, each against the picture its
// generator wrote beside it (make-bitfield-bitmaps.py): through the chain the bitmap picture is
// opaque, as every bitmap picture is; the layer's picture keeps the alpha mask's straight alpha.
TEST_F(BmpReader, BitfieldBitmapsMatchTheirPictures) {
  for (const char* masks : {"11-11-10", "565", "555", "4444", "argb32", "2-10-10-10", "1555"}) {
    const std::string name = std::string("bmp/bitfields-") + masks;
    SCOPED_TRACE(name);
    const Bytes bmp = readData(name + ".bmp");
    const QImage reference = pamReference(name + ".pam");
    ASSERT_FALSE(reference.isNull());
    QImage opaque = reference;
    for (int y = 0; y < opaque.height(); ++y)
      for (int x = 0; x < opaque.width(); ++x)
        opaque.setPixel(x, y, reference.pixel(x, y) | 0xFF000000u);

    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(bmp));
    EXPECT_EQ(dib.ImageType(), 1);
    EXPECT_FALSE(dib.Alpha());
    EXPECT_TRUE(matchesReference(dib, opaque));

    const win::PicturePtr picture = win::OleLoadPicture(
        std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
    ASSERT_TRUE(picture);
    win::BITMAP bm;
    ASSERT_TRUE(win::GetObject(picture->Handle(), &bm));
    ASSERT_EQ(bm.bmBitsPixel, 32);
    ASSERT_EQ(bm.bmWidth, reference.width());
    ASSERT_EQ(bm.bmHeight, reference.height());
    int differing = 0;
    for (int y = 0; y < reference.height(); ++y)
      for (int x = 0; x < reference.width(); ++x) {
        const auto* p = static_cast<const std::uint8_t*>(bm.bmBits) +
                        std::size_t(reference.height() - 1 - y) * std::size_t(bm.bmWidthBytes) +
                        std::size_t(x) * 4;
        differing += qRgba(p[2], p[1], p[0], p[3]) != reference.pixel(x, y);
      }
    EXPECT_EQ(differing, 0);

    // The GDI+ stand-in decodes them the same way (and premultiplies with rounding).
    win::setGdiplusPresentForTests(true);
    c32bppDIB viaGdiplus;
    ASSERT_TRUE(imaging::cGDIPlus().LoadImageGDIplus(u"", bmp, viaGdiplus, 0));
    EXPECT_TRUE(closeToReference(viaGdiplus, reference));
    win::setGdiplusPresentForTests(false);
  }
  // ImageMagick's own 5-5-5 file (version 5 header), both row orders, against ImageMagick's
  // decoding, which repeats a channel's top bits where the exact scale rounds: 1 apart at most,
  // and 31 is white in both.
  const Bytes rgb16 = readData("bmp/rgb16.bmp");
  for (const Bytes& variant : {rgb16, topDown(rgb16)}) {
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(variant));
    EXPECT_EQ(dib.ImageType(), 1);
    EXPECT_TRUE(closeToReference(dib, pamReference("bmp/rgb16.pam")));
  }
}

// Masks the decoder cannot take are refused, never guessed at.
TEST_F(BmpReader, RefusesUnsoundBitfieldMasks) {
  const Bytes wide = readData("bmp/bitfields-11-11-10.bmp"); // 40-byte header, masks at 54
  const Bytes v5 = readData("bmp/bitfields-argb32.bmp");     // masks inside the header
  const Bytes alpha = readData("bmp/bitfields-1555.bmp");    // BI_ALPHABITFIELDS, four masks
  const auto edited = [](Bytes base, std::size_t at, std::uint32_t value) {
    put32(base, at, value);
    return base;
  };
  struct Case {
    const char* name;
    Bytes bmp;
  };
  const Case cases[] = {
      {"mask with a gap", edited(wide, 54, 0xFF600000)},
      {"masks overlapping", edited(wide, 58, 0x003FFC00)},
      {"no red mask", edited(wide, 54, 0)},
      {"alpha mask over green", edited(v5, 66, 0x0000FF80)},
      {"alpha mask with a gap", edited(v5, 66, 0x81000000)},
      {"16-bit mask past the pixel", edited(alpha, 54, 0x7C0000)},
      {"24 bits",
       [&] {
         Bytes b = wide;
         put16(b, 28, 24);
         return b;
       }()},
      {"pixels inside the alpha mask", edited(alpha, 10, 66)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    EXPECT_FALSE(dib.LoadPicture_Stream(c.bmp));
    EXPECT_EQ(dib.Handle(), 0u);
    win::setGdiplusPresentForTests(true);
    EXPECT_FALSE(imaging::cGDIPlus().LoadImageGDIplus(u"", c.bmp, dib, 0));
    win::setGdiplusPresentForTests(false);
  }
}

TEST_F(BmpReader, BitmapInsideALargerArray) {
  const Bytes bmp = readData("bmp/argb32.bmp");
  Bytes big(100, 0x42);
  big.insert(big.end(), bmp.begin(), bmp.end());
  big.resize(big.size() + 50, 0x42);
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(big, 0, 0, 100, std::int32_t(bmp.size())));
  EXPECT_TRUE(matchesReference(dib, pamReference("bmp/argb32.pam")));
}

TEST_F(BmpReader, RefusesBadHeadersAndHugeSizes) {
  const Bytes rgb24 = readData("bmp/rgb24.bmp");
  const auto edited = [&](std::size_t at, std::uint32_t value, Bytes base) {
    put32(base, at, value);
    return base;
  };
  const Bytes argb = readData("bmp/argb32.bmp");
  const Bytes pal8 = readData("bmp/pal8.bmp");
  struct Case {
    const char* name;
    Bytes bmp;
  };
  const Case cases[] = {
      {"width 0", edited(18, 0, rgb24)},
      {"negative width", edited(18, std::uint32_t(-5), rgb24)},
      {"height 0", edited(22, 0, rgb24)},
      {"huge 24-bit", edited(22, 1000000, edited(18, 1000000, rgb24))},
      {"huge 32-bit", edited(22, 1000000, edited(18, 1000000, argb))},
      {"most negative height", edited(22, 0x80000000u, argb)},
      {"rows past the end", edited(10, 5000, rgb24)},
      {"32-bit rows past the end", edited(10, 0xFFFFFFF0u, argb)},
      {"header size 0", edited(14, 0, rgb24)},
      {"unknown compression", edited(30, 9, rgb24)},
      {"bitfield masks over the pixels", edited(30, 3, argb)},
      {"colour table over the pixels", edited(10, 54 + 4 * 200, pal8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    EXPECT_FALSE(dib.LoadPicture_Stream(c.bmp));
    EXPECT_EQ(dib.Handle(), 0u);
  }
}

// A cut bitmap is refused, never padded with whatever the memory held: only a cut that leaves
// every row (the run-length end mark aside) loads, and then as the whole picture.
TEST_F(BmpReader, CutFilesAreRefused) {
  for (const char* file : {"bmp/pal4.bmp", "bmp/rle8.bmp", "bmp/rgb24.bmp", "bmp/argb32.bmp"}) {
    SCOPED_TRACE(file);
    const Bytes bmp = readData(file);
    const QImage reference = qtDecode(bmp);
    int loaded = 0;
    for (std::size_t n = 0; n < bmp.size(); ++n) {
      const Bytes cut(bmp.begin(), bmp.begin() + std::ptrdiff_t(n));
      c32bppDIB dib;
      if (imaging::cBMPparser().LoadStream(cut, dib, 0, std::int32_t(n))) {
        ++loaded;
        EXPECT_TRUE(matchesReference(dib, reference)) << "cut at " << n;
      }
    }
    EXPECT_LE(loaded, 2);
  }
  // Nor does the GDI+ stand-in, the chain's last resort, pad a cut bitmap.
  win::setGdiplusPresentForTests(true);
  const Bytes bmp = readData("bmp/rgb24.bmp");
  c32bppDIB dib;
  EXPECT_FALSE(dib.LoadPicture_Stream(Bytes(bmp.begin(), bmp.end() - 10)));
  EXPECT_TRUE(dib.LoadPicture_Stream(bmp));
}

TEST_F(BmpReader, PicturesAndBitmapHandles) {
  // A bitmap picture of 96 pixels (2540 HIMETRIC) draws itself 96 pixels wide.
  QImage source(96, 3, QImage::Format_RGB32);
  source.fill(qRgb(10, 20, 30));
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  source.save(&buffer, "bmp");
  const Bytes bmp(encoded.begin(), encoded.end());
  const win::PicturePtr picture = imaging::PictureFromBytes(bmp, 0, bmp.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 2540);
  c32bppDIB fromPicture;
  ASSERT_TRUE(imaging::cBMPparser().ConvertstdPicTo32bpp(picture, 0, fromPicture, 0));
  EXPECT_EQ(fromPicture.Width(), 96);
  EXPECT_EQ(fromPicture.ImageType(), 1);
  EXPECT_TRUE(matchesReference(fromPicture, source));

  // A 32-bpp DIB section with straight alpha through its handle.
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  win::UniqueBitmap section(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits));
  ASSERT_TRUE(section);
  const std::uint8_t pixels[8] = {200, 10, 10, 128, 0, 0, 0, 255};
  std::memcpy(bits, pixels, 8);
  c32bppDIB fromHandle;
  ASSERT_TRUE(fromHandle.LoadPicture_ByHandle(section.get()));
  EXPECT_EQ(fromHandle.ImageType(), 6);
  EXPECT_EQ(pixelAt(fromHandle, 0, 0), 0x80050564u);

  // A metafile picture needs a metafile handle behind it.
  win::PICTDESC desc;
  desc.picType = win::PICTYPE_ENHMETAFILE;
  desc.xExt = desc.yExt = 2540;
  EXPECT_FALSE(win::OleCreatePictureIndirect(desc, false));
  desc.handle = section.get();
  EXPECT_FALSE(win::OleCreatePictureIndirect(desc, false));
  c32bppDIB none;
  EXPECT_FALSE(imaging::cBMPparser().ConvertstdPicTo32bpp(nullptr, 0, none, 0));
  EXPECT_FALSE(none.LoadPicture_StdPicture(nullptr));
  EXPECT_EQ(none.Handle(), 0u);
}

} // namespace
