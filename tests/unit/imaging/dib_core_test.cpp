// The image object: creation, clearing, its own DC, the capability flags and the module helpers.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/version.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using imaging::c32bppDIB;

// One InitializeDIB call: the requested width and height, whether it succeeds, and the size the
// object then reports (0 by 0 on failure).
struct SizeCase {
  int w, h;
  bool ok;
  int wantW, wantH;
};

TEST(DibCore, InitializeDIBSizes) {
  // A negative height is accepted and reported as its absolute value, while a zero or negative
  // width fails; 65536 x 8192 pixels x 4 bytes = 2^31, one past the largest signed 32-bit value.
  const SizeCase
      cases[] =
          {
              {0, 5, false, 0, 0},        {5, 0, false, 0, 0}, {-1, 5, false, 0, 0},
              {4, -3, true, 4, 3},        {4, 3, true, 4, 3},  {1, 1, true, 1, 1},
              {65536, 8192, false, 0, 0}, // 2^31 bytes: does not fit a signed 32-bit count
          };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    c32bppDIB dib;
    EXPECT_EQ(dib.InitializeDIB(c.w, c.h), c.ok);
    EXPECT_EQ(dib.Width(), c.wantW);
    EXPECT_EQ(dib.Height(), c.wantH);
    // The handle and the bits pointer are set exactly when creation succeeded.
    EXPECT_EQ(dib.Handle() != 0, c.ok);
    EXPECT_EQ(dib.BitsPointer() != nullptr, c.ok);
  }
}

TEST(DibCore, NewPictureIsTransparentAndBottomUp) {
  c32bppDIB dib;
  ASSERT_TRUE(dib.InitializeDIB(3, 2));
  EXPECT_TRUE(dib.Alpha());
  EXPECT_EQ(dib.ImageType(), 0);
  // Four bytes per pixel: 3 pixels give a 12-byte row, already a multiple of 4, and the 2 rows
  // make the 24 bytes checked below.
  EXPECT_EQ(dib.scanWidth(), 12);
  const std::uint8_t* bits = dib.BitsPointer();
  // Every byte zero means every pixel is fully transparent black.
  EXPECT_TRUE(std::all_of(bits, bits + 24, [](std::uint8_t b) { return b == 0; }));
  win::DIBSECTION ds;
  // GetObject reads the section the system holds, so the checks below see the real bitmap and not
  // only the object's own fields.
  ASSERT_TRUE(win::GetObject(dib.Handle(), &ds));
  EXPECT_GT(ds.dsBmih.biHeight, 0); // positive height: bottom row first
  EXPECT_EQ(ds.dsBm.bmBits, dib.BitsPointer());
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
}

TEST(DibCore, DestroyAndErase) {
  c32bppDIB dib;
  dib.DestroyDIB();
  // With no picture, the object reports image type -1 and no alpha, unlike the type 0 and alpha on
  // of a fresh picture.
  EXPECT_EQ(dib.ImageType(), -1);
  EXPECT_FALSE(dib.Alpha());
  ASSERT_TRUE(dib.InitializeDIB(2, 2));
  dib.BitsPointer()[5] = 7;
  dib.SetImageType(10);
  dib.SetAlpha(false);
  // EraseDIB zeroes the pixels and puts type and alpha back to the state InitializeDIB leaves.
  dib.EraseDIB();
  EXPECT_EQ(dib.BitsPointer()[5], 0);
  EXPECT_EQ(dib.ImageType(), 0);
  EXPECT_TRUE(dib.Alpha());
  dib.SetOriginalFormat({1, 2, 3});
  // Counted just before destroying, so a drop of exactly one GDI object shows the bitmap itself is
  // released.
  const std::size_t before = win::gdiObjectCount();
  dib.DestroyDIB();
  EXPECT_TRUE(dib.originalFormat().empty());
  EXPECT_EQ(dib.Handle(), 0u);
  EXPECT_EQ(win::gdiObjectCount(), before - 1);
}

TEST(DibCore, OwnDCFollowsManageOwnDC) {
  // Counted before the block; once the object leaves scope the count must be back, so neither its
  // DC nor its bitmap outlives it.
  const std::size_t objects = win::gdiObjectCount();
  {
    c32bppDIB dib;
    ASSERT_TRUE(dib.InitializeDIB(4, 4));
    const win::HDC dc = dib.LoadDIBinDC(true);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(dib.LoadDIBinDC(true), dc); // selected already: the same DC, nothing changes
    EXPECT_EQ(win::GetCurrentObject(dc, win::OBJ_BITMAP), dib.Handle());
    // Deselecting returns 0 in both modes; only whether ownDC keeps the DC differs.
    EXPECT_EQ(dib.LoadDIBinDC(false), 0u);
    EXPECT_EQ(dib.ownDC(), 0u); // not managed: the DC goes

    // Turning management on creates the DC at once, before any selection.
    dib.ManageOwnDC(true);
    EXPECT_NE(dib.ownDC(), 0u);
    const win::HDC kept = dib.LoadDIBinDC(true);
    dib.LoadDIBinDC(false);
    EXPECT_EQ(dib.ownDC(), kept); // managed: deselected, kept
    EXPECT_FALSE(dib.isSelectedInOwnDC());
    dib.LoadDIBinDC(true);
    // Turning management off while selected drops the DC, and a later selection still gets one.
    dib.ManageOwnDC(false);
    EXPECT_EQ(dib.ownDC(), 0u);
    EXPECT_NE(dib.LoadDIBinDC(true), 0u);
  }
  EXPECT_EQ(win::gdiObjectCount(), objects);
}

TEST(DibCore, LoadDIBinDCWithoutPictureGivesNoDC) {
  c32bppDIB dib;
  EXPECT_EQ(dib.LoadDIBinDC(true), 0u);
}

struct Profile {
  const char* name;
  win::VersionForTests version;
  std::uint32_t flags; // without 0x02, which depends on GDI+ being there
  bool gdiplusAllowed;
};

class CapabilityProfiles : public ::testing::TestWithParam<Profile> {
protected:
  // The version override is global, so each case clears it to keep it out of later tests.
  void TearDown() override { win::overrideVersionForTests(std::nullopt); }
};

TEST_P(CapabilityProfiles, FlagsFollowTheSystem) {
  const Profile& p = GetParam();
  win::overrideVersionForTests(p.version);
  c32bppDIB dib;
  EXPECT_EQ(dib.capabilityFlags() & ~imaging::kCapGdiplus, p.flags);
  EXPECT_EQ(dib.isGDIplusEnabled(), p.gdiplusAllowed);
  EXPECT_EQ(dib.HighQualityInterpolation(), p.gdiplusAllowed);
  // Switching AlphaBlend on works only where the system offers it.
  dib.isAlphaBlendFriendly(false);
  // Switched off, then on: the request holds only where the profile's flags include
  // kCapAlphaBlendOffered, so on the others it reads back false.
  dib.isAlphaBlendFriendly(true);
  EXPECT_EQ(dib.isAlphaBlendFriendly(), (p.flags & imaging::kCapAlphaBlendOffered) != 0);
  dib.isGDIplusEnabled(false);
  EXPECT_FALSE(dib.isGDIplusEnabled());
  // Re-enabling after switching off gives back only what the profile allows.
  dib.isGDIplusEnabled(true);
  EXPECT_EQ(dib.isGDIplusEnabled(), p.gdiplusAllowed);
}

// NT4SP6 and NT4SP5 differ only in the service pack, yet get different flags and GDI+ permission.
INSTANTIATE_TEST_SUITE_P(Systems, CapabilityProfiles,
                         ::testing::Values(Profile{"NT6", {2, 6, 1, 1, false}, 0x09, true},
                                           Profile{
                                               "NT5PlainRecord", {2, 5, 0, 4, true}, 0x09, true},
                                           Profile{"NT4SP6", {2, 4, 0, 6, false}, 0x00, true},
                                           Profile{"NT4SP5", {2, 4, 0, 5, false}, 0x20, false},
                                           Profile{"Win98", {1, 4, 10, 0, false}, 0x18, true},
                                           Profile{"Win95", {1, 4, 0, 0, false}, 0x20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibCore, GdiplusAbsentLeavesItOff) {
  // With GDI+ absent when the object is made, GDI+ and high-quality interpolation both start off.
  win::setGdiplusPresentForTests(false);
  c32bppDIB dib;
  EXPECT_FALSE(dib.isGDIplusEnabled());
  EXPECT_FALSE(dib.HighQualityInterpolation());
  win::setGdiplusPresentForTests(true);
  // Once GDI+ is present again, enabling it succeeds on the same object.
  dib.isGDIplusEnabled(true);
  EXPECT_TRUE(dib.isGDIplusEnabled());
  EXPECT_EQ(win::gdiplusActiveTokens(), 0u); // the probe shut its token down
}

TEST(DibCore, ZlibIsFound) {
  c32bppDIB dib;
  EXPECT_TRUE(dib.isZlibEnabled());
}

// typeIn of -1 asks for no alpha; type and alpha are what ValidateAlphaChannel reports, and
// modified is the pixel data it leaves when told to change them.
struct AlphaCase {
  const char* name;
  std::vector<std::uint8_t> pixels; // BGRA
  std::int32_t typeIn;
  std::int32_t type;
  bool alpha;
  std::vector<std::uint8_t> modified;
};

TEST(ValidateAlphaChannel, Classification) {
  // In the straight case the expected pixel is 200 x 128 / 255 ≈ 100 and 10 x 128 / 255 ≈ 5; when
  // no alpha is found, every alpha byte becomes 255.
  const AlphaCase cases[] = {
      {"all transparent with colour",
       {10, 20, 30, 0, 1, 2, 3, 0},
       0,
       1,
       false,
       {10, 20, 30, 255, 1, 2, 3, 255}},
      {"all opaque", {10, 20, 30, 255, 1, 2, 3, 255}, 0, 1, false, {10, 20, 30, 255, 1, 2, 3, 255}},
      {"straight first pixel",
       {200, 10, 10, 128, 0, 0, 0, 255},
       0,
       6,
       true,
       {100, 5, 5, 128, 0, 0, 0, 255}},
      {"coloured clear pixel, then opaque",
       {5, 5, 5, 0, 9, 9, 9, 255},
       0,
       6,
       true,
       {0, 0, 0, 0, 9, 9, 9, 255}},
      {"premultiplied",
       {100, 5, 5, 128, 0, 0, 0, 0, 3, 3, 3, 255},
       0,
       7,
       true,
       {100, 5, 5, 128, 0, 0, 0, 0, 3, 3, 3, 255}},
      {"no alpha on request",
       {1, 2, 3, 128, 1, 2, 3, 4},
       -1,
       1,
       false,
       {1, 2, 3, 255, 1, 2, 3, 255}},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool modify : {false, true}) {
      auto pixels = c.pixels;
      imaging::PixelBlock block{pixels.data(), std::int32_t(pixels.size() / 4), 1,
                                std::ptrdiff_t(pixels.size())};
      // alpha starts as the opposite of the expected value, so the check proves the function
      // writes it.
      bool alpha = !c.alpha;
      std::int32_t type = c.typeIn;
      // Type and alpha must match with modify false and true alike, while the pixels change only
      // when modify is true.
      imaging::ValidateAlphaChannel(block, modify, alpha, type);
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(alpha, c.alpha);
      EXPECT_EQ(pixels, modify ? c.modified : c.pixels);
    }
  }
}

TEST(ModuleHelpers, RowWidthSwapAndColours) {
  // Rows are padded to whole 4-byte units: 5 pixels x 24 bits = 15 bytes, giving 16, and 1 pixel
  // at 1 bit gives 4.
  EXPECT_EQ(imaging::RowByteWidth(24, 5), 16);
  EXPECT_EQ(imaging::RowByteWidth(1, 1), 4);
  EXPECT_EQ(imaging::RowByteWidth(32, 3), 12);
  EXPECT_EQ(imaging::SwapLongBytes(0x04030201u), 0x01020304u);
  // The high bit marks a system colour index, here 15, COLOR_BTNFACE, which this layer gives as
  // RGB(212, 208, 200).
  EXPECT_EQ(imaging::ColorToRGB(0x8000000Fu), win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(imaging::ColorToRGB(0x8000000Fu), win::RGB(212, 208, 200));
  EXPECT_EQ(imaging::ColorToRGB(0x00123456u), 0x00123456u);
  EXPECT_EQ(imaging::ColorToRGB(0x800000FFu), 0u); // no such system colour
  // A value with only 0x40000000 set also maps to 0, while a plain RGB value such as 0x00123456
  // comes back unchanged.
  EXPECT_EQ(imaging::ColorToRGB(0x40000000u), 0u);
  // An empty vector gives a null pointer.
  EXPECT_EQ(imaging::ReadPointer(std::vector<int>{}), nullptr);
}

} // namespace
