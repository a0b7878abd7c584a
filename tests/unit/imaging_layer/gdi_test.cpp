// The layer's GDI: DCs, bitmaps and DIB sections, copies, stretches and the alpha blend.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
using namespace win;

// A 32-bpp DIB section selected into its own memory DC.
struct Canvas {
  // Creates the memory DC first, then a 32-bpp DIB section whose height sign sets the row order
  // (negative means top-down), and selects it into that DC. The object the DC held before is kept
  // so the destructor can put it back.
  Canvas(int w, int h, bool bottomUp = true) : dc(CreateCompatibleDC(0)) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = bottomUp ? h : -h;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bitmap.reset(CreateDIBSection(0, &info, DIB_RGB_COLORS, &p));
    bits = static_cast<std::uint32_t*>(p);
    width = w;
    height = h;
    this->bottomUp = bottomUp;
    previous = SelectObject(dc.get(), bitmap.get());
  }
  // Putting the earlier object back deselects the bitmap before UniqueBitmap deletes it;
  // DeleteObject fails on a bitmap still selected (see SelectionRules).
  ~Canvas() { SelectObject(dc.get(), previous); }
  // Pixel (x, y) counted from the top.
  std::uint32_t& at(int x, int y) { return bits[(bottomUp ? height - 1 - y : y) * width + x]; }
  void fill(std::uint32_t v) { std::fill(bits, bits + width * height, v); }

  // Members are destroyed in reverse order, so bitmap goes before dc, and only after the
  // destructor body has deselected it.
  UniqueDC dc;
  UniqueBitmap bitmap;
  HGDIOBJ previous = 0;
  std::uint32_t* bits = nullptr;
  int width = 0, height = 0;
  bool bottomUp = true;
};

// Bottom-up, at(0, 0) is stored in the last memory row (index 3 of 6). Read as a QImage with
// stride 12 (3 pixels × 4 bytes) it lands at (0, 1), and mirroring vertically brings it back to
// (0, 0).
TEST(Gdi, DibSectionKnowsItsRowOrderAndMatchesQImageBytes) {
  Canvas c(3, 2, true);
  c.at(0, 0) = 0x80402010; // top-left
  // The same bytes as a premultiplied QImage with the rows reversed.
  QImage image(reinterpret_cast<uchar*>(c.bits), 3, 2, 12, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(image.mirrored(false, true).pixel(0, 0), 0x80402010u);
  DIBSECTION ds;
  ASSERT_EQ(GetObject(c.bitmap.get(), &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
  EXPECT_EQ(GetObjectType(c.bitmap.get()), OBJ_BITMAP);
  EXPECT_EQ(GetObjectType(c.dc.get()), OBJ_MEMDC);
}

TEST(Gdi, SelectionRules) {
  // Counted before the scope so that any object the canvas, the second DC or the window DC leaves
  // behind shows up at the check after it.
  const std::size_t before = gdiObjectCount();
  {
    Canvas a(2, 2);
    UniqueDC other(CreateCompatibleDC(0));
    EXPECT_EQ(SelectObject(other.get(), a.bitmap.get()), 0u); // one DC at a time
    EXPECT_FALSE(DeleteObject(a.bitmap.get()));               // still selected
    WindowDC screen;
    EXPECT_EQ(SelectObject(screen.get(), a.bitmap.get()), 0u); // only memory DCs hold bitmaps
    EXPECT_EQ(GetDeviceCaps(screen.get(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(a.dc.get(), HORZRES), 2);
    // The first set returns the DC's previous mode, BLACKONWHITE; mode 9 is refused with 0 and
    // leaves HALFTONE in place.
    EXPECT_EQ(SetStretchBltMode(a.dc.get(), HALFTONE), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(a.dc.get()), HALFTONE);
    EXPECT_EQ(SetStretchBltMode(a.dc.get(), 9), 0);
  }
  EXPECT_EQ(gdiObjectCount(), before);
}

TEST(Gdi, BitBltCopiesClipsAndOverlaps) {
  // The source is bottom-up and the destination top-down; at() hides the difference, so the checks
  // compare logical positions.
  Canvas src(4, 4), dst(4, 4, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      src.at(x, y) = 0xFF000000u | std::uint32_t(y * 16 + x);
  // Destination x -1 maps to source x 0, so destination x maps to source x + 1 and destination row
  // 2 to source row 0. Destination column 3 would need source column 4, and rows 0 and 1 lie above
  // the copy, so both keep their initial 0.
  ASSERT_TRUE(BitBlt(dst.dc.get(), -1, 2, 4, 4, src.dc.get(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(0, 2), src.at(1, 0));
  EXPECT_EQ(dst.at(2, 3), src.at(3, 1));
  EXPECT_EQ(dst.at(3, 2), 0u); // its source column lies outside the source
  EXPECT_EQ(dst.at(0, 1), 0u);
  // Within one surface the copy reads the source as it was.
  ASSERT_TRUE(BitBlt(src.dc.get(), 1, 0, 3, 1, src.dc.get(), 0, 0, SRCCOPY));
  EXPECT_EQ(src.at(1, 0), 0xFF000000u);
  EXPECT_EQ(src.at(3, 0), 0xFF000002u);
  // WHITENESS and DSTINVERT need no source, so a null source DC is accepted; inverting all ones
  // gives 0.
  ASSERT_TRUE(BitBlt(dst.dc.get(), 0, 0, 1, 1, 0, 0, 0, WHITENESS));
  EXPECT_EQ(dst.at(0, 0), 0xFFFFFFFFu);
  ASSERT_TRUE(BitBlt(dst.dc.get(), 0, 0, 1, 1, 0, 0, 0, DSTINVERT));
  EXPECT_EQ(dst.at(0, 0), 0u);
  EXPECT_FALSE(BitBlt(dst.dc.get(), 0, 0, 1, 1, 0, 0, 0, SRCCOPY)); // no source
}

TEST(Gdi, StretchBltSamplesCentresMirrorsAndAverages) {
  Canvas src(4, 1), dst(2, 1), wide(8, 1);
  for (int x = 0; x < 4; ++x)
    src.at(x, 0) = 0xFF000000u | std::uint32_t(x * 40);
  // By default each destination pixel takes the source pixel at the centre of its span. Going 4 →
  // 2, pixel 0 covers source 0..2 with centre 1, and pixel 1 covers 2..4 with centre 3.
  ASSERT_TRUE(StretchBlt(dst.dc.get(), 0, 0, 2, 1, src.dc.get(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), src.at(1, 0)); // centre of the first half
  EXPECT_EQ(dst.at(1, 0), src.at(3, 0));
  ASSERT_TRUE(StretchBlt(wide.dc.get(), 0, 0, 8, 1, src.dc.get(), 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(wide.at(x, 0), src.at(x / 2, 0));
  // Width -4 at x = 3 covers 0 .. 3, mirrored.
  Canvas mirror(4, 1);
  ASSERT_TRUE(StretchBlt(mirror.dc.get(), 3, 0, -4, 1, src.dc.get(), 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(mirror.at(x, 0), src.at(3 - x, 0));
  // HALFTONE averages each span instead: (80 + 120) / 2 = 100 for the second pixel.
  SetStretchBltMode(dst.dc.get(), HALFTONE);
  ASSERT_TRUE(StretchBlt(dst.dc.get(), 0, 0, 2, 1, src.dc.get(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), 0xFF000000u | 20u); // (0 + 40) / 2
  EXPECT_EQ(dst.at(1, 0), 0xFF000000u | 100u);
}

struct BlendCase {
  std::uint32_t src, dst;
  std::uint8_t constant, format;
  std::uint32_t want;
};

TEST(Gdi, AlphaBlendIsExactPremultipliedOver) {
  // In the format-0 case only the constant is used: green 255 × 51 / 255 = 0x33, and blue 255 ×
  // (255 − 51) / 255 = 0xCC.
  const BlendCase cases[] = {
      {0x80402000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF40207F}, // d * 127 / 255: 255 -> 127
      {0xFF112233, 0xFF445566, 255, AC_SRC_ALPHA, 0xFF112233},
      {0x00000000, 0xFF445566, 255, AC_SRC_ALPHA, 0xFF445566},
      {0xFF000000, 0xFFFFFFFF, 128, AC_SRC_ALPHA, 0xFF7F7F7F}, // src scaled to 128: 255 - 128
      {0xFF00FF00, 0xFF0000FF, 51, 0, 0xFF0033CC},             // constant alpha only
      {0xFFFFFFFF, 0xFFFFFFFF, 255, AC_SRC_ALPHA, 0xFFFFFFFF},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.src << " over " << c.dst);
    // Each case draws onto fresh 1×1 canvases, so no result carries over into the next.
    Canvas s(1, 1), d(1, 1);
    s.at(0, 0) = c.src;
    d.at(0, 0) = c.dst;
    BLENDFUNCTION f;
    f.SourceConstantAlpha = c.constant;
    f.AlphaFormat = c.format;
    ASSERT_TRUE(AlphaBlend(d.dc.get(), 0, 0, 1, 1, s.dc.get(), 0, 0, 1, 1, f));
    EXPECT_EQ(d.at(0, 0), c.want);
  }
}

TEST(Gdi, AlphaBlendRefusesWhatItCannotDraw) {
  Canvas s(2, 2), d(2, 2);
  BLENDFUNCTION f;
  f.AlphaFormat = AC_SRC_ALPHA;
  // A negative destination width is refused here, unlike StretchBlt's mirroring. Next, a source
  // rectangle from x 1 to 3 exceeds the 2-wide source, and a BlendOp of 1 is refused.
  EXPECT_FALSE(AlphaBlend(d.dc.get(), 0, 0, -2, 2, s.dc.get(), 0, 0, 2, 2, f));
  EXPECT_FALSE(AlphaBlend(d.dc.get(), 0, 0, 2, 2, s.dc.get(), 1, 0, 2, 2, f)); // past the source
  f.BlendOp = 1;
  EXPECT_FALSE(AlphaBlend(d.dc.get(), 0, 0, 2, 2, s.dc.get(), 0, 0, 2, 2, f));
}

TEST(Gdi, SystemColoursAreTheClassicScheme) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  // Index 5 gives white, and OleTranslateColor's system-colour form (0x80000005) matches it; index
  // 31 gives 0.
  EXPECT_EQ(GetSysColor(5), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(31), 0u);
}

} // namespace
