/*
 * Checks that c32bppDIB::Render draws the same pictures whether the layer's AlphaBlend, GDI+ or
 * the software engine does the work, and that it leaves the target DC and the image as it found
 * them. Pictures are built pixel by pixel through setPixel, which addresses the DIB bottom-up, and
 * read back from a Canvas, a top-down memory DC whose bytes can be compared directly. Each test
 * picks the back end first with isAlphaBlendFriendly and isGDIplusEnabled. It then calls Render
 * with as much of the argument list as it needs: destination position and size, source rectangle,
 * opacity, then a host image, grey formula, light and angle.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

using imaging::c32bppDIB;

namespace {

using Bgra = std::array<uint8_t, 4>;

void setPixel(c32bppDIB& d, int x, int y, Bgra v) {
  // Memory rows run bottom-up, so picture row y lives at memory row Height − 1 − y; in a 4-row
  // DIB, y = 0 is the fourth row in memory. Each pixel is four bytes, B, G, R, A.
  uint8_t* p = d.BitsPointer() + (size_t(d.Height() - 1 - y) * d.Width() + x) * 4;
  for (int k = 0; k < 4; ++k)
    p[k] = v[k];
}
Bgra getPixel(const c32bppDIB& d, int x, int y) {
  const uint8_t* p = d.BitsPointer() + (size_t(d.Height() - 1 - y) * d.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A picture whose pixels tell where they came from: blue = x, green = y, red 100, opaque.
void fillCoordinates(c32bppDIB& d) {
  // Coordinates are cast to uint8_t and would wrap past 255, but every picture filled here is far
  // smaller, so each pixel's blue and green name it uniquely.
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      setPixel(d, x, y, {uint8_t(x), uint8_t(y), 100, 255});
}

// Which back end draws: the layer's AlphaBlend (the default here), or the software engine.
void useSoftwareEngine(c32bppDIB& d) {
  // Both setters are needed: turning off only AlphaBlend-friendliness still leaves GDI+ as a
  // possible back end, which is what path 1 of StretchModeRestoredOnEveryPath relies on.
  d.isGDIplusEnabled(false);
  d.isAlphaBlendFriendly(false);
}

// A memory DC over a top-down 32-bpp section filled with one colour.
class Canvas {
public:
  // A negative biHeight makes the section top-down, so at(x, y) reads row y directly, the opposite
  // of the DIB helpers above. The fill writes the same four BGRA bytes into every pixel, and the
  // default grey is what tests compare untouched pixels against.
  Canvas(int w, int h, Bgra fill = {200, 200, 200, 255}) : w_(w), h_(h) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits));
    bits_ = static_cast<uint8_t*>(bits);
    dc_.reset(win::CreateCompatibleDC(0));
    // The previous object is kept so the destructor can select it back, leaving the section
    // unselected before dc_ and then bitmap_ are released in reverse order of declaration.
    previous_ = win::SelectObject(dc_.get(), bitmap_.get());
    for (int i = 0; i < w * h; ++i)
      for (int k = 0; k < 4; ++k)
        bits_[i * 4 + k] = fill[size_t(k)];
  }
  ~Canvas() { win::SelectObject(dc_.get(), previous_); }
  win::HDC dc() const { return dc_.get(); }
  Bgra at(int x, int y) const {
    const uint8_t* p = bits_ + (size_t(y) * w_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // A raw copy of every byte, for comparing whole canvases before and after a draw.
  std::string bytes() const {
    return std::string(reinterpret_cast<char*>(bits_), size_t(w_) * h_ * 4);
  }

private:
  int w_, h_;
  win::UniqueBitmap bitmap_;
  win::UniqueDC dc_;
  win::HGDIOBJ previous_ = 0;
  uint8_t* bits_ = nullptr;
};

// A 13 x 104 sprite: cell k filled with (k * 10, k, 50, 255), its first pixel half transparent.
void makeSprite(c32bppDIB& d) {
  // The sprite is eight 13 × 13 cells stacked vertically. Row y belongs to cell y / 13, so cell 4
  // covers rows 52 to 64 and is coloured (40, 4, 50, 255).
  ASSERT_TRUE(d.InitializeDIB(13, 104));
  for (int y = 0; y < 104; ++y)
    for (int x = 0; x < 13; ++x)
      setPixel(d, x, y, {uint8_t(y / 13 * 10), uint8_t(y / 13), 50, 255});
  // Overwrites the top-left pixel of each cell (row k × 13) with a premultiplied half-transparent
  // grey, so a test can tell that blending happened.
  for (int k = 0; k < 8; ++k)
    setPixel(d, 0, k * 13, {20, 20, 20, 128});
}

// Draws cell 4 (source origin (0, 52), 13 × 13) unscaled at (2, 3), so it covers canvas columns 2
// to 14 and rows 3 to 15; columns 1 and 15 lie just outside it.
TEST(Render, OptionCellOnAlphaBlendPathRestoresStretchMode) {
  c32bppDIB sprite;
  makeSprite(sprite);
  ASSERT_TRUE(sprite.isAlphaBlendFriendly());
  Canvas canvas(20, 20);
  // A mode is set first, so the check after Render shows that it restored whatever it changed.
  win::SetStretchBltMode(canvas.dc(), win::COLORONCOLOR);
  ASSERT_TRUE(sprite.Render(canvas.dc(), 2, 3, 13, 13, 0, 52, 13, 13, 100, true, true, nullptr, -1,
                            0, 0, false));
  EXPECT_EQ(win::GetStretchBltMode(canvas.dc()), win::COLORONCOLOR);
  EXPECT_EQ(canvas.at(3, 3), (Bgra{40, 4, 50, 255})); // cell 4
  EXPECT_EQ(canvas.at(14, 15), (Bgra{40, 4, 50, 255}));
  EXPECT_EQ(canvas.at(1, 3), (Bgra{200, 200, 200, 255})); // outside the cell
  EXPECT_EQ(canvas.at(15, 3), (Bgra{200, 200, 200, 255}));
  // The half-transparent corner is blended over the background.
  const Bgra corner = canvas.at(2, 3);
  // Canvas (2, 3) receives source (0, 52), the half-transparent pixel. Once blended, its blue
  // falls strictly between the sprite's 20 and the background's 200.
  EXPECT_GT(corner[0], 20);
  EXPECT_LT(corner[0], 200);
  // The image is left as it was found: no DC of its own, DIB not selected.
  EXPECT_EQ(sprite.ownDC(), 0u);
  EXPECT_FALSE(sprite.isSelectedInOwnDC());
}

TEST(Render, StretchModeRestoredOnEveryPath) {
  // Path 0 keeps the default AlphaBlend back end, path 1 only turns off AlphaBlend-friendliness,
  // and path 2 also disables GDI+ to force the software engine.
  for (int path = 0; path < 3; ++path) {
    c32bppDIB image;
    ASSERT_TRUE(image.InitializeDIB(4, 4));
    fillCoordinates(image);
    if (path == 1)
      image.isAlphaBlendFriendly(false); // GDI+ or the engine
    if (path == 2)
      useSoftwareEngine(image);
    Canvas canvas(8, 8);
    win::SetStretchBltMode(canvas.dc(), win::BLACKONWHITE);
    // The first call stretches the 4 × 4 image to 8 × 8. The second passes only a position and
    // draws the image at its own size over the top-left quarter, which is why canvas (3, 3) must
    // equal image (3, 3) afterwards.
    EXPECT_TRUE(image.Render(canvas.dc(), 0, 0, 8, 8)) << path;
    EXPECT_EQ(win::GetStretchBltMode(canvas.dc()), win::BLACKONWHITE) << path;
    EXPECT_TRUE(image.Render(canvas.dc(), 0, 0)) << path;
    EXPECT_EQ(win::GetStretchBltMode(canvas.dc()), win::BLACKONWHITE) << path;
    EXPECT_EQ(canvas.at(3, 3), getPixel(image, 3, 3)) << path;
  }
}

TEST(Render, NothingToDrawAndOpacityRules) {
  c32bppDIB empty;
  Canvas canvas(4, 4);
  // An image with no DIB fails with both the short and the full argument lists.
  EXPECT_FALSE(empty.Render(canvas.dc()));
  EXPECT_FALSE(empty.Render(canvas.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 0));

  c32bppDIB image;
  ASSERT_TRUE(image.InitializeDIB(2, 2));
  fillCoordinates(image);
  const std::string before = canvas.bytes();
  // Zero sizes with zero opacity still return success but write nothing, as the unchanged byte
  // snapshot shows.
  EXPECT_TRUE(image.Render(canvas.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(canvas.bytes(), before);
  // A null DC with no host image fails.
  EXPECT_FALSE(image.Render(0));
  // A source origin at or beyond the edge leaves no source pixels.
  EXPECT_FALSE(image.Render(canvas.dc(), 0, 0, 2, 2, 2, 0));
  EXPECT_FALSE(image.Render(canvas.dc(), 0, 0, 2, 2, 0, 5));
  EXPECT_EQ(canvas.bytes(), before);

  // Opacity wraps at 100: 150 draws like 50, 200 like 100.
  auto drawn = [&](int opacity, bool software) {
    // Each call uses a fresh image and canvas, so the byte strings differ only through the
    // opacity.
    c32bppDIB img;
    img.InitializeDIB(2, 2);
    fillCoordinates(img);
    if (software)
      useSoftwareEngine(img);
    Canvas c(2, 2);
    img.Render(c.dc(), 0, 0, 0, 0, 0, 0, 0, 0, opacity);
    return c.bytes();
  };
  for (bool software : {false, true}) {
    EXPECT_EQ(drawn(150, software), drawn(50, software));
    EXPECT_EQ(drawn(200, software), drawn(100, software));
    // The inequality shows that 50 and 100 really draw differently, so the equalities above are
    // not met trivially.
    EXPECT_NE(drawn(50, software), drawn(100, software));
  }
}

TEST(Render, SoftwareEngineOpacityAndLightVectors) {
  c32bppDIB image;
  ASSERT_TRUE(image.InitializeDIB(1, 1));
  setPixel(image, 0, 0, {64, 64, 64, 128});
  useSoftwareEngine(image);
  Canvas full(1, 1);
  ASSERT_TRUE(image.Render(full.dc()));
  EXPECT_EQ(full.at(0, 0), (Bgra{163, 163, 163, 255}));
  Canvas half(1, 1);
  ASSERT_TRUE(image.Render(half.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 50)); // byte opacity 127
  EXPECT_EQ(half.at(0, 0), (Bgra{182, 182, 182, 255}));

  setPixel(image, 0, 0, {0, 0, 255, 255});
  Canvas grey(1, 1);
  // Grey formula 0 weighs red by 0.299, so pure red 255 becomes 76 in every channel.
  ASSERT_TRUE(image.Render(grey.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, 0));
  EXPECT_EQ(grey.at(0, 0), (Bgra{76, 76, 76, 255}));

  // Light beyond +-100 is ignored; 100 takes effect.
  Canvas ignored(1, 1), lit(1, 1);
  ASSERT_TRUE(
      image.Render(ignored.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, -1, 150));
  EXPECT_EQ(ignored.at(0, 0), (Bgra{0, 0, 255, 255}));
  // With alpha 255, light 100 adds 255 to each channel, and the result is held at the alpha,
  // giving white.
  ASSERT_TRUE(image.Render(lit.dc(), 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, -1, 100));
  EXPECT_EQ(lit.at(0, 0), (Bgra{255, 255, 255, 255}));
}

// Mirroring comes from the signs of the sizes: a negative destination width with a positive source
// width flips the row, while both negative cancel out. Both back ends are checked.
TEST(Render, MirroringBySignsOfTheSizes) {
  for (bool software : {false, true}) {
    c32bppDIB image;
    ASSERT_TRUE(image.InitializeDIB(3, 1));
    fillCoordinates(image);
    if (software)
      useSoftwareEngine(image);
    Canvas mirrored(3, 1), straight(3, 1);
    ASSERT_TRUE(image.Render(mirrored.dc(), 0, 0, -3, 1, 0, 0, 3, 1));
    EXPECT_EQ(mirrored.at(0, 0), getPixel(image, 2, 0)) << software;
    EXPECT_EQ(mirrored.at(2, 0), getPixel(image, 0, 0)) << software;
    ASSERT_TRUE(image.Render(straight.dc(), 0, 0, -3, 1, 0, 0, -3, 1));
    EXPECT_EQ(straight.at(0, 0), getPixel(image, 0, 0)) << software;
  }
}

// The software engine clips a negative destination by skipping source pixels: drawn at (−5, −1),
// canvas (0, 0) shows image (5, 1).
TEST(Render, SoftwareEngineClipsNegativeDestinations) {
  c32bppDIB image;
  ASSERT_TRUE(image.InitializeDIB(10, 2));
  fillCoordinates(image);
  useSoftwareEngine(image);
  Canvas plain(10, 2), mirrored(10, 2), scaled(10, 4);
  ASSERT_TRUE(image.Render(plain.dc(), -5, -1));
  EXPECT_EQ(plain.at(0, 0), getPixel(image, 5, 1));
  ASSERT_TRUE(image.Render(mirrored.dc(), -5, 0, -10, 2));
  EXPECT_EQ(mirrored.at(0, 0), getPixel(image, 4, 0)); // the mirrored picture's sixth column
  // Stretched to 20 × 4 at x = −10, canvas column 0 is scaled column 10, which is image column 10
  // × 10 / 20 = 5.
  ASSERT_TRUE(image.Render(scaled.dc(), -10, 0, 20, 4));
  EXPECT_EQ(scaled.at(0, 0), getPixel(image, 5, 0));
  EXPECT_FALSE(image.Render(scaled.dc(), -20, 0, 20, 4)); // nothing left after clipping
}

// With a host image and a null DC, Render blends into the host's pixels. Drawn at (1, 1), the 2 ×
// 2 image covers host (1, 1) to (2, 2), and host (0, 0) keeps the all-zero pixel the fresh host
// holds.
TEST(Render, IntoHostImageKeepsHostOutOfItsDC) {
  for (bool software : {false, true}) {
    c32bppDIB image, host;
    ASSERT_TRUE(image.InitializeDIB(2, 2));
    fillCoordinates(image);
    if (software)
      useSoftwareEngine(image);
    ASSERT_TRUE(host.InitializeDIB(4, 4));
    ASSERT_TRUE(image.Render(0, 1, 1, 0, 0, 0, 0, 0, 0, 100, true, true, &host));
    EXPECT_EQ(getPixel(host, 1, 1), getPixel(image, 0, 0)) << software;
    EXPECT_EQ(getPixel(host, 2, 2), getPixel(image, 1, 1)) << software;
    EXPECT_EQ(getPixel(host, 0, 0), (Bgra{0, 0, 0, 0})) << software;
    // After writing into the host, Render must not leave it selected in a DC of its own.
    EXPECT_FALSE(host.isSelectedInOwnDC());
    // Beyond the host's right edge: nothing written, still a success.
    EXPECT_TRUE(image.Render(0, 9, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &host));
  }
}

// One letter per pixel of the canvas, from the blue byte; '.' where the background shows.
std::string letters(const Canvas& c, int w, int h) {
  // A pixel counts as background only when all four bytes are zero; otherwise blue 0 prints as
  // 'a', blue 1 as 'b', and so on.
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Bgra v = c.at(x, y);
      s += v == Bgra{0, 0, 0, 0} ? '.' : char('a' + v[0]);
    }
    s += '\n';
  }
  return s;
}

// Blue = y × 4 + x, so the rectangle's two rows read "ijkl" and "mnop". With GDI+ off and
// nearest-neighbour sampling, the image's own rotation code does the turning.
TEST(Render, OwnRotationGolden) {
  c32bppDIB image;
  ASSERT_TRUE(image.InitializeDIB(4, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      setPixel(image, x, y, {uint8_t(y * 4 + x), 0, 0, 255});
  image.isGDIplusEnabled(false);
  image.HighQualityInterpolation(false);
  // The 4 x 2 rectangle at (0, 2) turned a quarter clockwise, its square centred on (4, 4).
  Canvas canvas(8, 8, {0, 0, 0, 0});
  // The rotated square has side rotationSide(4, 2) = 4, so centred on (4, 4) it spans columns and
  // rows 2 to 5. The quarter-turned 2 × 4 strip fills columns 3 and 4, with the bottom row "mnop"
  // on the left.
  ASSERT_TRUE(
      image.Render(canvas.dc(), 4, 4, 4, 2, 0, 2, 4, 2, 100, true, true, nullptr, -1, 0, 90, true));
  EXPECT_EQ(letters(canvas, 8, 8), "........\n"
                                   "........\n"
                                   "...mi...\n"
                                   "...nj...\n"
                                   "...ok...\n"
                                   "...pl...\n"
                                   "........\n"
                                   "........\n");
  // 360 degrees is no rotation.
  Canvas flat(8, 8, {0, 0, 0, 0});
  // Here the rectangle is not centred: (0, 0) receives its first pixel, image (0, 2), just as in
  // an unrotated draw.
  ASSERT_TRUE(
      image.Render(flat.dc(), 0, 0, 4, 2, 0, 2, 4, 2, 100, true, true, nullptr, -1, 0, 360));
  EXPECT_EQ(flat.at(0, 0), getPixel(image, 0, 2));
}

} // namespace
