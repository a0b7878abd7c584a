// Every part of the scroll bar, in both orientations, every state and a spread of sizes (the
// usual ones, odd ones whose centring rounds, ones too small for the borders, off-origin ones),
// drawn and reduced to a fingerprint of all the canvas's bytes. The fingerprints were taken from
// the drawing as it stood when this test was written: any change to a single pixel shows here.
#include "controls/draw/scrollbar_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "unit/sprites/canvas.h"

using controls::cScrollbarDraw;
using controls::PartRect;
using sprites_test::Canvas;

namespace {

using DrawPart = void (cScrollbarDraw::*)(win::HDC, int32_t, int32_t, const PartRect&);

struct PartCase {
  const char* name;
  DrawPart draw;
  int states;
  int32_t orientation; // 1 horizontal, else vertical
  std::uint64_t fingerprint;
};

// Rectangles given as (along, across) the bar: left/top, right/bottom along, then across.
struct Span {
  int32_t alongStart, alongEnd, acrossStart, acrossEnd;
};

constexpr Span kSpans[] = {
    {0, 50, 0, 17}, // the usual thickness
    {3, 36, 2, 19}, // off the origin, odd length
    {0, 16, 0, 17}, // the shortest thumb with a grip
    {0, 15, 0, 17}, // one shorter: no grip
    {1, 5, 0, 4},   // smaller than the borders: the slices overlap
    {7, 40, 1, 22}, // thicker than the sprites
    {0, 18, 0, 12}, // thinner than the sprites
};

std::uint64_t fnv1a(std::uint64_t h, const Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      for (std::uint8_t b : c.at(x, y))
        h = (h ^ b) * 0x100000001B3ull;
  return h;
}

std::uint64_t fingerprintOf(cScrollbarDraw& painter, const PartCase& part) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const Span& s : kSpans) {
    const bool horizontal = part.orientation == cScrollbarDraw::kHorizontal;
    const PartRect r = horizontal ? PartRect{s.alongStart, s.acrossStart, s.alongEnd, s.acrossEnd}
                                  : PartRect{s.acrossStart, s.alongStart, s.acrossEnd, s.alongEnd};
    for (int state = 0; state < part.states; ++state) {
      Canvas c(r.right + 3, r.bottom + 3);
      (painter.*part.draw)(c.dc(), part.orientation, state, r);
      h = fnv1a(h, c);
    }
  }
  return h;
}

TEST(ScrollbarDrawPixels, EveryPartDrawsAsRecorded) {
  cScrollbarDraw painter;
  const PartCase parts[] = {
      {"track H", &cScrollbarDraw::DrawTrack, 2, 1, 0x50D41CD7B29EB794ull},
      {"track V", &cScrollbarDraw::DrawTrack, 2, 0, 0xA9654FF96D465368ull},
      {"thumb H", &cScrollbarDraw::DrawThumb, 4, 1, 0xDA6A339AD4F4393Dull},
      {"thumb V", &cScrollbarDraw::DrawThumb, 4, 0, 0xA2D4CF8BAB0361B9ull},
      {"up/left H", &cScrollbarDraw::DrawArrowUpLeft, 5, 1, 0xC8C81EF298F6DE98ull},
      {"up/left V", &cScrollbarDraw::DrawArrowUpLeft, 5, 0, 0x1ABD9CF9404B2D9Cull},
      {"down/right H", &cScrollbarDraw::DrawArrowDownRight, 5, 1, 0xEF0624E1013DC47Full},
      {"down/right V", &cScrollbarDraw::DrawArrowDownRight, 5, 2, 0x9EA0F6F7675BA543ull},
  };
  for (const PartCase& part : parts)
    EXPECT_EQ(fingerprintOf(painter, part), part.fingerprint)
        << part.name << ": 0x" << std::hex << fingerprintOf(painter, part);
}

} // namespace
