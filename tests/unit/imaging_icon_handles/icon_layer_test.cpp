// The layer's icon and cursor objects: copies in and out, drawing, 1-bpp rows, and what is not an
// icon.
#include "icon_handles.h"
#include "imaging/codecs/ico_reader.h"

#include <array>

namespace {
using namespace icon_handles_test;
using imaging::c32bppDIB;

// A 32-bpp top-down DIB section selected into its own memory DC.
struct Canvas {
  // The DC is created first, then the bitmap is made and selected into it, keeping the previously
  // selected object for the destructor.
  Canvas(int w, int h, std::uint32_t fill) : dc(win::CreateCompatibleDC(0)), width(w), height(h) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so at() can index bits[y * width + x] with y
    // from the top.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bitmap.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &p));
    bits = static_cast<std::uint32_t*>(p);
    // Every pixel starts at a known colour so untouched pixels can be checked exactly.
    std::fill(bits, bits + w * h, fill);
    previous = win::SelectObject(dc.get(), bitmap.get());
  }
  // Selecting the old object back first means the bitmap, destroyed before the DC, is no longer
  // selected when it is deleted.
  ~Canvas() { win::SelectObject(dc.get(), previous); }
  std::uint32_t at(int x, int y) const { return bits[y * width + x]; }

  win::UniqueDC dc;
  win::UniqueBitmap bitmap;
  win::HGDIOBJ previous = 0;
  std::uint32_t* bits = nullptr;
  int width, height;
};

// A picture given pixel by pixel (0xAARRGGBB, y from the top) as a bottom-up 32-bpp DIB section.
template <class PixelOf> win::UniqueBitmap pictureSection(int w, int h, PixelOf pixel) {
  // Picture row y goes to memory row h - 1 - y: with h = 5, row 0 from the top is stored last.
  std::vector<std::uint32_t> rows(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rows[std::size_t(h - 1 - y) * w + x] = pixel(x, y);
  return dibSection(w, h, 32, reinterpret_cast<const std::uint8_t*>(rows.data()));
}

// A 1-bpp bottom-up DIB section (black, white) with the bits given, y from the top.
template <class BitOf> win::UniqueBitmap maskSection(int w, int h, BitOf bit) {
  // With w = 6 the stride is ((6 + 31) / 32) * 4 = 4 bytes.
  const int stride = rowBytes(1, w);
  Bytes rows(std::size_t(stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bit(x, y))
        rows[std::size_t((h - 1 - y) * stride + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
  return dibSection(w, h, 1, rows.data(), blackAndWhite());
}

// A 6 x 5 test icon; andBit is set at (0,0), (5,0), (3,1), (1,2), (4,3) and (2,4).
constexpr int kW = 6, kH = 5;
bool andBit(int x, int y) {
  return (x + 2 * y) % 5 == 0;
}
bool xorBit(int x, int y) {
  return (x * 3 + y) % 4 < 2;
}
// The alpha byte is 0 and the steps never carry between channels here: (5,4) gives 0x00B59C30.
std::uint32_t opaqueColour(int x, int y) {
  return 0x00102030u + std::uint32_t(x) * 0x00210000u + std::uint32_t(y) * 0x00001F00u;
}
std::uint32_t alphaColour(int x, int y) {
  // Alpha varies per pixel: (1,2) gets 51 + 80 = 131.
  const std::uint32_t a = std::uint32_t((x * 51 + y * 40) % 256);
  return a << 24 | (opaqueColour(x, y) & 0xFFFFFF);
}

enum class Kind { Monochrome, Colour, Alpha };

// A monochrome icon is a single double-height mask (AND rows on top, XOR rows below) with no
// colour bitmap; the others pair a kW x kH mask with a 32-bpp picture. The hot spot 5,3 is always
// passed.
UniqueIcon makeIcon(Kind kind, bool icon = true) {
  EntryBitmaps b;
  if (kind == Kind::Monochrome) {
    b.mask = maskSection(kW, 2 * kH,
                         [](int x, int y) { return y < kH ? andBit(x, y) : xorBit(x, y - kH); });
  } else {
    b.mask = maskSection(kW, kH, andBit);
    b.colour = pictureSection(kW, kH, kind == Kind::Alpha ? alphaColour : opaqueColour);
  }
  return iconOf(b, icon, 5, 3);
}

// n / 255 rounded to nearest: 200 * 131 = 26200 gives 26327 / 255 = 103.
std::uint32_t rounded255(std::uint32_t n) {
  return (n + 127) / 255;
}

// What drawing an icon pixel over a destination pixel gives.
std::uint32_t drawn(Kind kind, int x, int y, std::uint32_t d) {
  switch (kind) {
  case Kind::Monochrome:
    // Where the AND bit is set the destination stays (alpha included), otherwise it becomes 0; the
    // XOR bit then flips the three colour bytes to white.
    return (andBit(x, y) ? d : 0u) ^ (xorBit(x, y) ? 0x00FFFFFFu : 0u);
  case Kind::Colour:
    // opaqueColour has alpha 0, so pixels with a clear mask end up with alpha 0.
    return (andBit(x, y) ? d : 0u) ^ opaqueColour(x, y);
  case Kind::Alpha: {
    // Straight alpha premultiplied, then over the destination; each step rounded.
    const std::uint32_t s = alphaColour(x, y), a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // The alpha channel takes a itself, the colour channels a premultiplied source; e.g. a = 131
      // over alpha 0xC0 gives 131 + rounded255(192 * 124) = 131 + 93 = 224.
      const std::uint32_t sc = shift == 24 ? a : rounded255(((s >> shift) & 0xFF) * a);
      const std::uint32_t v = sc + rounded255(((d >> shift) & 0xFF) * (255 - a));
      // Clamped so rounding can never push a channel past 255.
      out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
  }
  }
  return 0;
}

TEST(IconObjects, DrawIconOverAKnownBackground) {
  // The background carries a non-zero alpha so the test shows which drawing paths keep the
  // destination's alpha.
  constexpr std::uint32_t background = 0xC0336699;
  // The second place starts off the canvas, so only icon pixels from (3,2) onward land and
  // clipping is exercised.
  const std::array<std::pair<int, int>, 2> places = {{{2, 1}, {-3, -2}}};
  for (const Kind kind : {Kind::Monochrome, Kind::Colour, Kind::Alpha})
    for (const auto& [ox, oy] : places) {
      // kind * 10 + ox tells the six runs apart, e.g. Alpha at -3 traces as 17.
      SCOPED_TRACE(int(kind) * 10 + ox);
      const UniqueIcon icon = makeIcon(kind);
      ASSERT_NE(icon.get(), 0u);
      Canvas canvas(10, 8, background);
      ASSERT_TRUE(win::DrawIcon(canvas.dc.get(), ox, oy, icon.get()));
      for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
          const int ix = x - ox, iy = y - oy;
          const bool inside = ix >= 0 && iy >= 0 && ix < kW && iy < kH;
          // Pixels outside the icon's rectangle must keep the background exactly.
          const std::uint32_t want = inside ? drawn(kind, ix, iy, background) : background;
          ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
    }
}

TEST(IconObjects, GetIconInfoHandsOverNewCopies) {
  const std::size_t objects = win::gdiObjectCount(), icons = win::iconObjectCount();
  {
    const UniqueIcon cursor = makeIcon(Kind::Alpha, false);
    const UniqueIcon mono = makeIcon(Kind::Monochrome);
    // The bitmaps it was made from are gone; the icons hold copies.
    ASSERT_EQ(win::gdiObjectCount(), objects);
    ASSERT_EQ(win::iconObjectCount(), icons + 2);

    win::ICONINFO first, second;
    ASSERT_TRUE(win::GetIconInfo(cursor.get(), &first));
    ASSERT_TRUE(win::GetIconInfo(cursor.get(), &second));
    // Each GetIconInfo call hands out a new mask and a new colour bitmap, so two calls add four
    // GDI objects.
    EXPECT_EQ(win::gdiObjectCount(), objects + 4);
    EXPECT_FALSE(first.fIcon);
    EXPECT_EQ(first.xHotspot, 5u);
    EXPECT_EQ(first.yHotspot, 3u);
    EXPECT_NE(first.hbmColor, second.hbmColor);
    EXPECT_NE(first.hbmMask, second.hbmMask);
    win::BITMAP colour, mask;
    ASSERT_TRUE(win::GetObject(first.hbmColor, &colour));
    ASSERT_TRUE(win::GetObject(first.hbmMask, &mask));
    EXPECT_EQ(colour.bmBitsPixel, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_EQ(colour.bmWidth, kW);
    // For a colour icon the mask has the same height as the picture.
    EXPECT_EQ(mask.bmHeight, kH);
    // The colours come back as given, straight alpha included; the mask bits too.
    win::BITMAPINFO rows;
    rows.bmiHeader.biWidth = kW;
    // Read top-down so pixels[y * kW + x] matches alphaColour(x, y).
    rows.bmiHeader.biHeight = -kH;
    rows.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(kW * kH);
    Bytes maskRows(std::size_t(rowBytes(1, kW)) * kH);
    {
      const win::WindowDC screen;
      ASSERT_EQ(win::GetDIBits(screen.get(), first.hbmColor, 0, kH, pixels.data(), &rows,
                               win::DIB_RGB_COLORS),
                kH);
      rows.bmiHeader.biBitCount = 1;
      // The 1-bpp read needs a two-entry table; entry 1 is set to white.
      rows.bmiColors[1] = win::RGBQUAD{255, 255, 255, 0};
      ASSERT_EQ(win::GetDIBits(screen.get(), first.hbmMask, 0, kH, maskRows.data(), &rows,
                               win::DIB_RGB_COLORS),
                kH);
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(pixels[std::size_t(y * kW + x)], alphaColour(x, y));
        // Mask rows are 4 bytes wide for 6 pixels.
        EXPECT_EQ(bool(maskRows[std::size_t(y * 4 + x / 8)] & (0x80 >> (x % 8))), andBit(x, y));
      }
    // The caller owns the returned bitmaps; deleting all four brings the count back.
    for (const win::HBITMAP b : {first.hbmColor, first.hbmMask, second.hbmColor, second.hbmMask})
      EXPECT_TRUE(win::DeleteObject(b));
    EXPECT_EQ(win::gdiObjectCount(), objects);

    // A monochrome icon has no colour bitmap and a mask of twice its height; an icon's hot spot
    // is its centre.
    win::ICONINFO m;
    ASSERT_TRUE(win::GetIconInfo(mono.get(), &m));
    EXPECT_TRUE(m.fIcon);
    EXPECT_EQ(m.hbmColor, 0u);
    // The 5,3 given to iconOf is not kept for an icon: the hot spot is kW / 2, kH / 2, that is
    // 3,2.
    EXPECT_EQ(m.xHotspot, std::uint32_t(kW / 2));
    EXPECT_EQ(m.yHotspot, std::uint32_t(kH / 2));
    ASSERT_TRUE(win::GetObject(m.hbmMask, &mask));
    EXPECT_EQ(mask.bmHeight, 2 * kH);
    // Only the mask was handed out, so deleting it balances the count.
    win::DeleteObject(m.hbmMask);

    // Converting leaves nothing behind but the image's own bitmap.
    for (const win::HICON h : {cursor.get(), mono.get()}) {
      {
        c32bppDIB byHandle, direct;
        EXPECT_TRUE(byHandle.LoadPicture_ByHandle(h));
        // The inner scope destroys both images before the count is checked, so any object left
        // over from either conversion path would show.
        EXPECT_TRUE(imaging::cICOparser().ConvertstdPicTo32bpp(h, direct));
      }
      EXPECT_EQ(win::gdiObjectCount(), objects);
    }

    // Not GDI objects.
    EXPECT_EQ(win::GetObjectType(cursor.get()), 0u);
    EXPECT_FALSE(win::DeleteObject(cursor.get()));
    Canvas canvas(2, 2, 0);
    // Selecting an icon into a DC is refused with 0.
    EXPECT_EQ(win::SelectObject(canvas.dc.get(), cursor.get()), 0u);
  }
  // Both icons have been destroyed by their owners at the end of the scope.
  EXPECT_EQ(win::iconObjectCount(), icons);
  EXPECT_EQ(win::gdiObjectCount(), objects);
}

TEST(IconObjects, GetDIBitsGivesPaddedMonochromeRows) {
  // Grey levels across a 33-pixel row: the nearer of the two colours wins, ties to the first.
  const int w = 33, h = 3;
  const auto grey = [](int x, int y) {
    // A pixel is at least 128 for x = 16, y = 0 (128, so set) and below for x = 15, y = 2 (122, so
    // clear).
    const std::uint32_t v = std::uint32_t(x * 8 + y) & 0xFF;
    return 0xFF000000u | v << 16 | v << 8 | v;
  };
  const win::UniqueBitmap picture = pictureSection(w, h, grey);
  const win::WindowDC screen;
  for (const bool bottomUp : {true, false}) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = bottomUp ? h : -h;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[1] = win::RGBQUAD{255, 255, 255, 0};
    // 33 one-bit pixels need 8 bytes per row; filling with 0xAA shows whether the padding is
    // written as zero.
    Bytes rows(8 * h, 0xAA);
    ASSERT_EQ(
        win::GetDIBits(screen.get(), picture.get(), 0, h, rows.data(), &info, win::DIB_RGB_COLORS),
        h);
    for (int r = 0; r < h; ++r) {
      // Bottom-up output stores the lowest picture row first.
      const int y = bottomUp ? h - 1 - r : r;
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(bool(rows[std::size_t(r * 8 + x / 8)] & (0x80 >> (x % 8))),
                  (grey(x, y) & 0xFF) >= 128)
            << x << "," << y;
      // The row's last pixel is the top bit of its fifth byte; the rest is zero padding.
      EXPECT_EQ(rows[std::size_t(r * 8 + 4)] & 0x7F, 0);
      for (int pad = 5; pad < 8; ++pad)
        EXPECT_EQ(rows[std::size_t(r * 8 + pad)], 0);
    }
  }
  // Any two colours: red and blue.
  const win::UniqueBitmap reds =
      pictureSection(2, 1, [](int x, int) { return x == 0 ? 0x00F0100Au : 0x00200AF0u; });
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 1;
  info.bmiColors[0] = win::RGBQUAD{0, 0, 255, 0};
  info.bmiColors[1] = win::RGBQUAD{255, 0, 0, 0};
  std::uint32_t row = 0;
  // RGBQUAD is blue, green, red: entry 0 is red and entry 1 blue, so the mostly red first pixel
  // gives 0 and the mostly blue second gives 1, the top bits 01.
  ASSERT_EQ(win::GetDIBits(screen.get(), reds.get(), 0, 1, &row, &info, win::DIB_RGB_COLORS), 1);
  EXPECT_EQ(row & 0xC0, 0x40u);
  // A header lower than the bitmap reads its upper rows; a higher one is refused.
  const win::UniqueBitmap halves = maskSection(4, 6, [](int, int y) { return y < 3; });
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 3;
  info.bmiColors[0] = win::RGBQUAD{0, 0, 0, 0};
  info.bmiColors[1] = win::RGBQUAD{255, 255, 255, 0};
  std::array<std::uint32_t, 3> upper{};
  ASSERT_EQ(
      win::GetDIBits(screen.get(), halves.get(), 0, 3, upper.data(), &info, win::DIB_RGB_COLORS),
      3);
  // Each row read back has all four pixels set, so only the set (upper) rows were read.
  for (const std::uint32_t r : upper)
    EXPECT_EQ(r & 0xF0, 0xF0u);
  // Seven rows asked of a six-row bitmap: refused with 0 lines.
  info.bmiHeader.biHeight = 7;
  std::array<std::uint32_t, 7> tooMany{};
  EXPECT_EQ(
      win::GetDIBits(screen.get(), halves.get(), 0, 7, tooMany.data(), &info, win::DIB_RGB_COLORS),
      0);
}

TEST(IconObjects, WhatIsNotAnIconIsRefused) {
  const win::UniqueBitmap mask = maskSection(4, 4, [](int, int) { return false; });
  const win::UniqueBitmap odd = maskSection(4, 5, [](int, int) { return false; });
  const win::UniqueBitmap wide = pictureSection(5, 4, [](int, int) { return 0u; });
  Canvas canvas(4, 4, 0);
  struct Made {
    const char* name;
    win::HBITMAP mask, colour;
  };
  // Each pairing breaks one rule: a missing mask, widths that differ, an odd monochrome height, or
  // a handle that is a DC rather than a bitmap.
  const Made refused[] = {{"no mask", 0, wide.get()},
                          {"mask narrower than the colours", mask.get(), wide.get()},
                          {"monochrome mask of odd height", odd.get(), 0},
                          {"colour handle not a bitmap", mask.get(), canvas.dc.get()},
                          {"mask handle not a bitmap", canvas.dc.get(), 0}};
  for (const Made& m : refused) {
    win::ICONINFO info;
    info.hbmMask = m.mask;
    info.hbmColor = m.colour;
    EXPECT_EQ(win::CreateIconIndirect(&info), 0u) << m.name;
  }
  EXPECT_EQ(win::CreateIconIndirect(nullptr), 0u);

  // The temporary owner destroys the icon at once: a stale handle.
  const win::HICON destroyed = makeIcon(Kind::Colour).get();
  win::ICONINFO info;
  // Null, a bitmap, a DC, a destroyed icon and an arbitrary number must all be refused by every
  // icon call.
  for (const std::uint32_t h : {0u, mask.get(), canvas.dc.get(), destroyed, 12345u}) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(win::GetIconInfo(h, &info));
    EXPECT_FALSE(win::DrawIcon(canvas.dc.get(), 0, 0, h));
    EXPECT_FALSE(win::DestroyIcon(h));
    // The loader empties the image; the reader itself leaves it as it was.
    c32bppDIB dib;
    // A live 3 x 3 image, so it shows whether a failed call empties it.
    ASSERT_TRUE(dib.InitializeDIB(3, 3));
    imaging::cICOparser reader;
    EXPECT_FALSE(reader.ConvertstdPicTo32bpp(h, dib));
    EXPECT_EQ(reader.IconCount(), 0);
    EXPECT_NE(dib.Handle(), 0u);
    // The loader is checked only for the handles that are not bitmaps.
    if (h != mask.get()) {
      EXPECT_FALSE(dib.LoadPicture_ByHandle(h));
      EXPECT_EQ(dib.Handle(), 0u);
    }
  }
  const UniqueIcon live = makeIcon(Kind::Colour);
  // A live icon still fails with no ICONINFO to fill.
  EXPECT_FALSE(win::GetIconInfo(live.get(), nullptr));
  // Drawing into a null DC fails even for a live icon.
  EXPECT_FALSE(win::DrawIcon(0, 0, 0, live.get()));
}

} // namespace
