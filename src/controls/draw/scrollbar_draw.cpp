#include "controls/draw/scrollbar_draw.h"

#include <cmath>

#include "controls/draw/bitmap_resource.h"

namespace controls {
namespace {

constexpr const char* kNames[cScrollbarDraw::kSpriteCount] = {
    "SCRBACKH", "SCRTHUMBH", "SCRGRIPH", "SCRARROWH", "SCRARROWHL", "SCRARROWHR",
    "SCRBACKV", "SCRTHUMBV", "SCRGRIPV", "SCRARROWV", "SCRARROWVT", "SCRARROWVB"};

// Nearest whole number, halves to the even one.
int32_t nearest(double v) {
  return int32_t(std::nearbyint(v));
}

// A part's rectangle and its sprite copies in the bar's own terms: "along" runs with the bar
// (x of a horizontal bar, y of a vertical one), "across" over it. The horizontal and the
// vertical look are one drawing with x and y swapped.
class BarAxes {
public:
  BarAxes(win::HDC hdc, int32_t orientation, const PartRect& r)
      : horizontal(orientation == cScrollbarDraw::kHorizontal), start(horizontal ? r.left : r.top),
        end(horizontal ? r.right : r.bottom), acrossStart(horizontal ? r.top : r.left),
        acrossEnd(horizontal ? r.bottom : r.right), hdc_(hdc) {}

  int32_t length() const { return end - start; }
  int32_t thickness() const { return acrossEnd - acrossStart; }

  // Unscaled copy of the sprite's cell at (along, across) of the given size.
  void draw(pcMemDC& sprite, int32_t srcAlong, int32_t srcAcross, int32_t sizeAlong,
            int32_t sizeAcross, int32_t dstAlong, int32_t dstAcross, bool useMask = false) const {
    if (horizontal)
      sprite.Draw(hdc_, srcAlong, srcAcross, sizeAlong, sizeAcross, dstAlong, dstAcross, useMask);
    else
      sprite.Draw(hdc_, srcAcross, srcAlong, sizeAcross, sizeAlong, dstAcross, dstAlong, useMask);
  }
  // Stretched copy of the sprite's cell onto the destination rectangle.
  void stretch(pcMemDC& sprite, int32_t dstAlong, int32_t dstAcross, int32_t dstLength,
               int32_t dstThickness, int32_t srcAlong, int32_t srcAcross, int32_t srcLength,
               int32_t srcThickness) const {
    if (horizontal)
      sprite.StretchDraw(hdc_, dstAlong, dstAcross, dstLength, dstThickness, srcAlong, srcAcross,
                         srcLength, srcThickness);
    else
      sprite.StretchDraw(hdc_, dstAcross, dstAlong, dstThickness, dstLength, srcAcross, srcAlong,
                         srcThickness, srcLength);
  }

  const bool horizontal;
  const int32_t start, end, acrossStart, acrossEnd;

private:
  win::HDC hdc_;
};

} // namespace

const char* cScrollbarDraw::resourceName(Sprite which) {
  return kNames[which];
}

cScrollbarDraw::cScrollbarDraw() {
  for (int i = 0; i < kSpriteCount; ++i) {
    const win::PicturePtr picture = loadBitmapResource(kNames[i]);
    sprites_[size_t(i)].CreateFromPicture(picture.get());
  }
}

pcMemDC& cScrollbarDraw::spriteFor(bool horizontal, Sprite h, Sprite v) {
  return sprites_[horizontal ? h : v];
}

// Three slices across the bar (3-pixel borders, the 11-pixel middle), each stretched along it
// from a 2-pixel column of the state.
void cScrollbarDraw::DrawTrack(win::HDC hdc, int32_t orientation, int32_t state,
                               const PartRect& r) {
  const BarAxes a(hdc, orientation, r);
  pcMemDC& s = spriteFor(a.horizontal, kBackH, kBackV);
  const int32_t cell = 2 * state;
  a.stretch(s, a.start, a.acrossStart, a.length(), 3, cell, 0, 2, 3);
  a.stretch(s, a.start, a.acrossEnd - 3, a.length(), 3, cell, 14, 2, 3);
  a.stretch(s, a.start, a.acrossStart + 3, a.length(), a.thickness() - 6, cell, 3, 2, 11);
}

// Nine slices of the state's 15 x 17 cell (3-pixel corners, stretched edges and middle), then
// the grip in the middle once the thumb is 16 pixels long.
void cScrollbarDraw::DrawThumb(win::HDC hdc, int32_t orientation, int32_t state,
                               const PartRect& r) {
  const BarAxes a(hdc, orientation, r);
  pcMemDC& s = spriteFor(a.horizontal, kThumbH, kThumbV);
  const int32_t c = 17 * state, L = a.length(), T = a.thickness();
  a.draw(s, 0, c, 3, 3, a.start, a.acrossStart);
  a.draw(s, 0, c + 14, 3, 3, a.start, a.acrossEnd - 3);
  a.stretch(s, a.start, a.acrossStart + 3, 3, T - 6, 0, c + 3, 3, 11);
  a.stretch(s, a.start + 3, a.acrossStart, L - 6, 3, 3, c, 9, 3);
  a.stretch(s, a.start + 3, a.acrossEnd - 3, L - 6, 3, 3, c + 14, 9, 3);
  a.stretch(s, a.start + 3, a.acrossStart + 3, L - 6, T - 6, 3, c + 3, 9, 11);
  a.draw(s, 12, c, 3, 3, a.end - 3, a.acrossStart);
  a.draw(s, 12, c + 14, 3, 3, a.end - 3, a.acrossEnd - 3);
  a.stretch(s, a.end - 3, a.acrossStart + 3, 3, T - 6, 12, c + 3, 3, 11);
  if (L < 16)
    return;
  // The grip's cells stack down its sprite in both looks: across a horizontal bar, along a
  // vertical one. Across, it is centred on the bar's own thickness from 0.
  pcMemDC& grip = spriteFor(a.horizontal, kGripH, kGripV);
  const int32_t gripAlong = a.horizontal ? 0 : 10 * state,
                gripAcross = a.horizontal ? 9 * state : 0;
  a.draw(grip, gripAlong, gripAcross, 10, 9, nearest(a.start + (L - 10) / 2.0),
         nearest((T - 9) / 2.0), true);
}

// The frame of the state's 18-pixel cell (its borders across the bar copied, the middle
// stretched to the thickness), then the glyph centred across with magenta left out.
void cScrollbarDraw::drawArrow(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& r,
                               Sprite glyphH, Sprite glyphV) {
  const BarAxes a(hdc, orientation, r);
  pcMemDC& f = spriteFor(a.horizontal, kArrowH, kArrowV);
  const int32_t cell = 18 * state;
  a.draw(f, cell, 0, 18, 3, a.start, a.acrossStart);
  a.draw(f, cell, 14, 18, 3, a.start, a.acrossEnd - 3);
  a.stretch(f, a.start, a.acrossStart + 3, 18, a.thickness() - 6, cell, 3, 18, 11);
  a.draw(spriteFor(a.horizontal, glyphH, glyphV), cell, 0, 18, 17, a.start,
         nearest((a.thickness() - 17) / 2.0), true);
}

void cScrollbarDraw::DrawArrowUpLeft(win::HDC hdc, int32_t orientation, int32_t state,
                                     const PartRect& rect) {
  drawArrow(hdc, orientation, state, rect, kArrowHL, kArrowVT);
}

void cScrollbarDraw::DrawArrowDownRight(win::HDC hdc, int32_t orientation, int32_t state,
                                        const PartRect& rect) {
  drawArrow(hdc, orientation, state, rect, kArrowHR, kArrowVB);
}

} // namespace controls
