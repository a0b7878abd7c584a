// Icon and cursor handles into 32-bpp images through the loading chain: each kind of icon made
// from real bitmaps gives the premultiplied pixels its picture defines, and the same pixels as the
// icon or cursor file (or data) it was made from.
#include "icon_handles.h"
#include "imaging/codecs/ico_reader.h"
#include "unit/imaging_readers/icon_builder.h"

namespace {
using namespace icon_handles_test;
using namespace readers_test;
using imaging::c32bppDIB;

// Pixel-exact equality of two images of the suite.
::testing::AssertionResult samePixels(const c32bppDIB& got, const c32bppDIB& want) {
  if (!got.Handle() || !want.Handle())
    return ::testing::AssertionFailure() << "no picture";
  if (got.Width() != want.Width() || got.Height() != want.Height())
    return ::testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height()
                                         << ", expected " << want.Width() << "x" << want.Height();
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x)
      if (pixelAt(got, x, y) != pixelAt(want, x, y))
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << pixelAt(got, x, y)
               << ", expected " << pixelAt(want, x, y);
  return ::testing::AssertionSuccess();
}

class IconHandleConversion : public WithoutGdiplus {};

TEST_F(IconHandleConversion, FileEntriesAsHandlesLoadLikeTheirFiles) {
  struct Case {
    const char* name;
    const char* file;
    int entry, size, depth;
    bool monochrome, cursor;
    int type;
    bool alpha;
    QImage reference; // straight colours; null: the file's own loading is the reference
  };
  const Case cases[] = {
      {"monochrome, mask above the picture", "ico/mono.ico", 0, 32, 1, true, false, 3, true, {}},
      {"4-bit colour, mask all clear", "ico/multi.ico", 1, 32, 4, false, false, 3, false, {}},
      {"32-bit with alpha", "ico/multi.ico", 2, 48, 32, false, false, 8, true,
       pamReference("ico/multi-48.pam")},
      {"32-bit cursor", "ico/pointer.cur", 0, 32, 32, false, true, 12, true,
       pamReference("ico/pointer.pam")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = readData(c.file);
    ASSERT_FALSE(file.empty());
    const EntryBitmaps bitmaps = entryBitmaps(entryImage(file, c.entry), c.monochrome);
    const UniqueIcon icon = iconOf(bitmaps, !c.cursor, 5, 9);
    ASSERT_NE(icon.get(), 0u);
    const std::size_t objects = win::gdiObjectCount();
    c32bppDIB byHandle;
    ASSERT_TRUE(byHandle.LoadPicture_ByHandle(icon.get()));
    EXPECT_EQ(win::gdiObjectCount(), objects + 1) << "only the image's own bitmap is new";
    EXPECT_EQ(byHandle.ImageType(), c.type);
    EXPECT_EQ(byHandle.Alpha(), c.alpha);
    c32bppDIB fromFile;
    ASSERT_TRUE(fromFile.LoadPicture_Stream(file, c.size, c.size, 0, 0, false, c.depth));
    EXPECT_TRUE(samePixels(byHandle, fromFile));
    if (!c.reference.isNull()) {
      EXPECT_TRUE(matchesReference(byHandle, c.reference));
    }
  }
}

// Pictures of every depth that a program draws itself: the expected pixels are the pattern's,
// premultiplied; the icon data holding the same rows load to the same pixels.
TEST_F(IconHandleConversion, BuiltIconsGiveTheirPremultipliedPixels) {
  struct Case {
    const char* name;
    IconEntry entry;
    bool cursor;
    int type;
  };
  const Case cases[] = {
      {"24-bit colour with mask", {.width = 20, .height = 13, .bits = 24}, false, 3},
      {"24-bit, mask all clear", {.width = 8, .height = 8, .bits = 24, .maskNone = true}, false, 3},
      {"8-bit colour with mask", {.width = 17, .height = 9, .bits = 8}, false, 3},
      {"1-bit colour with mask", {.width = 33, .height = 5, .bits = 1}, false, 3},
      {"32-bit with alpha", {.width = 19, .height = 11, .bits = 32, .seed = 3}, false, 8},
      {"32-bit cursor", {.width = 16, .height = 24, .bits = 32}, true, 12},
      {"24-bit cursor", {.width = 16, .height = 16, .bits = 24}, true, 5},
      {"32-bit, every alpha 0: the mask",
       {.width = 9, .height = 9, .bits = 32, .alpha = 0},
       false,
       3},
      {"256 x 256", {.width = 256, .height = 256, .bits = 24}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UniqueIcon icon = iconOf(entryBitmaps(entryData(c.entry)), !c.cursor, 3, 4);
    ASSERT_NE(icon.get(), 0u);
    c32bppDIB byHandle;
    ASSERT_TRUE(byHandle.LoadPicture_ByHandle(icon.get()));
    EXPECT_EQ(byHandle.ImageType(), c.type);
    if (c.entry.bits == 32 && c.entry.alpha == 0) {
      // Icon data would make it wholly transparent; a handle whose colours carry no alpha is
      // drawn through its mask, as a 24-bit picture of the same colours.
      IconEntry opaque = c.entry;
      opaque.bits = 24;
      EXPECT_TRUE(matchesReference(byHandle, builtPicture(opaque)));
      continue;
    }
    const Bytes ico = iconData({c.entry}, c.cursor ? 2 : 1);
    c32bppDIB fromData;
    ASSERT_TRUE(
        fromData.LoadPicture_Stream(ico, c.entry.width, c.entry.height, 0, 0, false, c.entry.bits));
    EXPECT_TRUE(samePixels(byHandle, fromData));
    EXPECT_EQ(byHandle.Alpha(), fromData.Alpha());
    if (c.entry.bits >= 24) {
      EXPECT_TRUE(matchesReference(byHandle, builtPicture(c.entry)));
    }
  }
}

// A monochrome icon drawn by the program: all four combinations of mask and picture bits.
TEST_F(IconHandleConversion, MonochromeIconKeepsWhiteAndBlackWhereTheMaskIsClear) {
  const int w = 13, h = 7, stride = rowBytes(1, w);
  Bytes rows(std::size_t(stride) * 2 * h, 0);
  const auto andBit = [](int x, int y) { return (x + y) % 4 == 0; };
  const auto xorBit = [](int x, int y) { return (x * y) % 3 == 1; };
  // Bottom-up: memory row r is picture row 2h - 1 - r from the top; the AND mask is the top half.
  for (int r = 0; r < 2 * h; ++r) {
    const int top = 2 * h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const bool bit = top < h ? andBit(x, top) : xorBit(x, top - h);
      if (bit)
        rows[std::size_t(r * stride + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
  EntryBitmaps bitmaps;
  bitmaps.mask = dibSection(w, 2 * h, 1, rows.data(), blackAndWhite());
  const UniqueIcon icon = iconOf(bitmaps);
  ASSERT_NE(icon.get(), 0u);
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_ByHandle(icon.get()));
  ASSERT_EQ(dib.Width(), w);
  ASSERT_EQ(dib.Height(), h);
  EXPECT_EQ(dib.ImageType(), 3);
  EXPECT_TRUE(dib.Alpha());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t want = andBit(x, y) ? 0u : xorBit(x, y) ? 0xFFFFFFFFu : 0xFF000000u;
      ASSERT_EQ(pixelAt(dib, x, y), want) << x << "," << y;
    }
}

// The picture object path: an icon picture converts through the same reader, and a picture that
// owns its icon destroys it.
TEST_F(IconHandleConversion, IconPictureConvertsAndOwnsItsIcon) {
  const IconEntry entry{.width = 24, .height = 12, .bits = 32};
  const EntryBitmaps bitmaps = entryBitmaps(entryData(entry));
  const std::size_t icons = win::iconObjectCount();
  win::PICTDESC desc;
  desc.picType = win::PICTYPE_ICON;
  win::ICONINFO info;
  info.hbmMask = bitmaps.mask.get();
  info.hbmColor = bitmaps.colour.get();
  desc.handle = win::CreateIconIndirect(&info);
  ASSERT_NE(desc.handle, 0u);
  {
    const win::PicturePtr picture = win::OleCreatePictureIndirect(desc, true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), win::pixelsToHimetric(24));
    EXPECT_EQ(picture->Height(), win::pixelsToHimetric(12));
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_StdPicture(picture));
    EXPECT_EQ(dib.ImageType(), 8);
    EXPECT_TRUE(matchesReference(dib, builtPicture(entry)));
  }
  EXPECT_EQ(win::iconObjectCount(), icons);
}

} // namespace
