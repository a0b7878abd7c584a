// The engine's colour blend through the shared row kernel: onto a DC's own pixels, into a host
// that is the source picture itself, and a sprite sheet by every path, each against the
// one-pixel form.
#include "imaging/dib/blend_to_destination.h"
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/render_engine.h"
#include "platform/gdi/blend_row.h"
#include "support/section_dc.h"
#include "support/sprite_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace imaging;
using win::BlendIsa;
using win::BlendRule;

namespace {

using Pixels = std::vector<uint8_t>;

// Soft premultiplied pixels, with runs of transparent ones (some keeping colour bytes, which
// the blend must ignore) and of opaque ones.
void fillSource(uint8_t* p, size_t count, std::mt19937& random) {
  for (size_t i = 0; i < count; ++i, p += 4) {
    const uint32_t a = (i / 9) % 3 == 0 ? 0 : (i / 9) % 3 == 1 ? 255 : random() & 255;
    for (int c = 0; c < 3; ++c)
      p[c] = uint8_t(a == 0 ? random() & 7 : (random() & 255) * a / 255);
    p[3] = uint8_t(a);
  }
}

using test_support::SectionDc;

// Top-down pixel (x, y) of a bottom-up picture.
uint8_t* pictureAt(const PixelView& v, int x, int y) {
  return v.storedRow(v.height - 1 - y) + size_t(x) * 4;
}

// Onto a memory DC the colour bytes under the rectangle are blended and every fourth byte kept,
// wherever the rectangle lies, as the copy of the rectangle blended and written back would give.
TEST(BlendOntoDc, SectionPixelsBlendLikeTheOnePixelForm) {
  constexpr int kSrcW = 40, kSrcH = 12, kDcW = 37, kDcH = 10;
  std::mt19937 random(41);
  Pixels image(size_t(kSrcW) * kSrcH * 4);
  fillSource(image.data(), size_t(kSrcW) * kSrcH, random);
  const PixelView src{image.data(), kSrcW, kSrcH};
  struct Placement {
    int srcX, srcY, destX, destY, w, h;
  } placements[] = {{0, 0, 0, 0, kDcW, kDcH},
                    {3, 1, 5, 2, 35, 11},
                    {0, 0, -4, -3, 30, 9},
                    {1, 2, 30, 8, 20, 10},
                    {0, 0, 2, 1, 33, 7}};
  for (bool bottomUp : {true, false})
    for (const Placement& p : placements)
      for (uint32_t opacity : {255u, 127u}) {
        SectionDc dc(kDcW, kDcH, bottomUp);
        for (size_t i = 0; i < size_t(kDcW) * kDcH * 4; ++i)
          dc.bits[i] = uint8_t(random());
        Pixels expected(dc.bits, dc.bits + size_t(kDcW) * kDcH * 4);
        for (int y = 0; y < kDcH; ++y)
          for (int x = 0; x < kDcW; ++x) {
            const int sx = p.srcX + x - p.destX, sy = p.srcY + y - p.destY;
            if (x < p.destX || y < p.destY || x >= p.destX + p.w || y >= p.destY + p.h ||
                sx >= kSrcW || sy >= kSrcH)
              continue;
            win::blendRowUsing(BlendIsa::Scalar, BlendRule::EngineDevice, pictureAt(src, sx, sy),
                               expected.data() + dc.offset(x, y), 1, opacity);
          }
        PixelBuffer none;
        ASSERT_TRUE(BlendToDestination(src, dc.dc.get(), none, p.srcX, p.srcY, p.destX, p.destY,
                                       p.w, p.h, uint8_t(opacity), nullptr, -1, 0));
        ASSERT_EQ(Pixels(dc.bits, dc.bits + expected.size()), expected)
            << "bottom-up " << bottomUp << " at " << p.destX << "," << p.destY << " opacity "
            << opacity;
      }
}

// A host that is the source picture itself, drawn a pixel right (and down) of where it is: each
// pixel is read as the pixel loop (rows top to bottom, pixels left to right) has left it.
TEST(BlendIntoHost, SourceThatIsTheHostReadsPixelsAsTheLoopLeftThem) {
  constexpr int kW = 29, kH = 6;
  std::mt19937 random(7);
  for (int down : {0, 1})
    for (uint32_t opacity : {255u, 127u}) {
      Pixels bytes(size_t(kW) * kH * 4);
      fillSource(bytes.data(), size_t(kW) * kH, random);
      Pixels expectedBytes = bytes;
      const PixelView picture{bytes.data(), kW, kH}, expected{expectedBytes.data(), kW, kH};
      for (int y = 0; y + down < kH; ++y)
        for (int x = 0; x + 1 < kW; ++x)
          win::blendRowUsing(BlendIsa::Scalar, BlendRule::EngineHost, pictureAt(expected, x, y),
                             pictureAt(expected, x + 1, y + down), 1, opacity);
      PixelBuffer none;
      ASSERT_TRUE(
          blendToHost(picture, none, 0, 0, 1, down, kW, kH, uint8_t(opacity), picture, -1, 0));
      EXPECT_EQ(bytes, expectedBytes) << "down " << down << " opacity " << opacity;
    }
}

// A sprite sheet (discs with soft rims every 64 pixels; the transparent ground of every other
// tile keeps colour bytes, which the engine ignores and the layer adds) drawn whole into a
// picture, onto a memory DC and by Render through the layer's AlphaBlend, at places that start
// its rows at different alignments and onto targets as wide as the sheet (its rows blended as
// one run) or wider: every pixel as the one-pixel form of the path's rule gives it.
TEST(BlendSpriteSheet, EveryPathBlendsLikeTheOnePixelForm) {
  constexpr int kW = 200, kH = 70;
  std::mt19937 random(3);
  c32bppDIB sheet;
  ASSERT_TRUE(sheet.InitializeDIB(kW, kH));
  sheet.SetAlpha(true);
  const PixelView src{sheet.BitsPointer(), kW, kH};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = pictureAt(src, x, y);
      const uint32_t a = uint32_t(test_support::spriteSheetAlpha(x, y));
      const bool colourOnGround = (x / 64 + y / 64) % 2 != 0;
      for (int c = 0; c < 3; ++c)
        p[c] = uint8_t(a == 0 ? (colourOnGround ? random() & 15 : 0) : (random() & 255) * a / 255);
      p[3] = uint8_t(a);
    }
  enum class Path { Host, Dc, Render };
  struct Placement {
    int targetW, destX, destY;
  } placements[] = {{kW, 0, 0}, {kW, 0, 3}, {kW + 9, 1, 1}, {kW + 9, 3, 0}, {kW + 9, 7, 2}};
  for (Path path : {Path::Host, Path::Dc, Path::Render})
    for (const Placement& p : placements)
      for (uint32_t opacity : {255u, 127u}) {
        const int targetH = kH + p.destY;
        SectionDc dc(p.targetW, targetH);
        Pixels hostBytes(dc.bytes());
        const PixelView host{hostBytes.data(), p.targetW, targetH};
        uint8_t* target = path == Path::Host ? hostBytes.data() : dc.bits;
        for (size_t i = 0; i < dc.bytes(); ++i)
          target[i] = uint8_t(random());
        Pixels expected(target, target + dc.bytes());
        const BlendRule rule = path == Path::Host ? BlendRule::EngineHost
                               : path == Path::Dc ? BlendRule::EngineDevice
                                                  : BlendRule::Layer;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW && p.destX + x < p.targetW; ++x)
            win::blendRowUsing(BlendIsa::Scalar, rule, pictureAt(src, x, y),
                               expected.data() + dc.offset(p.destX + x, p.destY + y), 1, opacity);
        PixelBuffer none;
        switch (path) {
        case Path::Host:
          ASSERT_TRUE(blendToHost(src, none, 0, 0, p.destX, p.destY, kW, kH, uint8_t(opacity), host,
                                  -1, 0));
          break;
        case Path::Dc:
          ASSERT_TRUE(BlendToDestination(src, dc.dc.get(), none, 0, 0, p.destX, p.destY, kW, kH,
                                         uint8_t(opacity), nullptr, -1, 0));
          break;
        case Path::Render:
          // Render takes percent: 100 and 50 give the byte opacities 255 and 127.
          ASSERT_TRUE(sheet.Render(dc.dc.get(), p.destX, p.destY, kW, kH, 0, 0, kW, kH,
                                   opacity == 255 ? 100 : 50));
          break;
        }
        ASSERT_EQ(Pixels(target, target + dc.bytes()), expected)
            << "path " << int(path) << " at " << p.destX << "," << p.destY << " on " << p.targetW
            << " opacity " << opacity;
      }
}

} // namespace
