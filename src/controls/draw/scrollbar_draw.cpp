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

void cScrollbarDraw::DrawTrack(win::HDC hdc, int32_t orientation, int32_t state,
                               const PartRect& r) {
  const int32_t W = r.right - r.left, H = r.bottom - r.top;
  if (orientation == kHorizontal) {
    pcMemDC& s = sprites_[kBackH];
    const int32_t x = 2 * state;
    s.StretchDraw(hdc, r.left, r.top, W, 3, x, 0, 2, 3);
    s.StretchDraw(hdc, r.left, r.bottom - 3, W, 3, x, 14, 2, 3);
    s.StretchDraw(hdc, r.left, r.top + 3, W, H - 6, x, 3, 2, 11);
  } else {
    pcMemDC& s = sprites_[kBackV];
    const int32_t y = 2 * state;
    s.StretchDraw(hdc, r.left, r.top, 3, H, 0, y, 3, 2);
    s.StretchDraw(hdc, r.right - 3, r.top, 3, H, 14, y, 3, 2);
    s.StretchDraw(hdc, r.left + 3, r.top, W - 6, H, 3, y, 11, 2);
  }
}

void cScrollbarDraw::DrawThumb(win::HDC hdc, int32_t orientation, int32_t state,
                               const PartRect& r) {
  const int32_t W = r.right - r.left, H = r.bottom - r.top;
  if (orientation == kHorizontal) {
    pcMemDC& s = sprites_[kThumbH];
    const int32_t cy = 17 * state;
    s.Draw(hdc, 0, cy, 3, 3, r.left, r.top);
    s.Draw(hdc, 0, cy + 14, 3, 3, r.left, r.bottom - 3);
    s.StretchDraw(hdc, r.left, r.top + 3, 3, H - 6, 0, cy + 3, 3, 11);
    s.StretchDraw(hdc, r.left + 3, r.top, W - 6, 3, 3, cy, 9, 3);
    s.StretchDraw(hdc, r.left + 3, r.bottom - 3, W - 6, 3, 3, cy + 14, 9, 3);
    s.StretchDraw(hdc, r.left + 3, r.top + 3, W - 6, H - 6, 3, cy + 3, 9, 11);
    s.Draw(hdc, 12, cy, 3, 3, r.right - 3, r.top);
    s.Draw(hdc, 12, cy + 14, 3, 3, r.right - 3, r.bottom - 3);
    s.StretchDraw(hdc, r.right - 3, r.top + 3, 3, H - 6, 12, cy + 3, 3, 11);
    if (W >= 16)
      sprites_[kGripH].Draw(hdc, 0, 9 * state, 10, 9, nearest(r.left + (W - 10) / 2.0),
                            nearest((H - 9) / 2.0), true);
  } else {
    pcMemDC& s = sprites_[kThumbV];
    const int32_t cx = 17 * state;
    s.Draw(hdc, cx, 0, 3, 3, r.left, r.top);
    s.Draw(hdc, cx + 14, 0, 3, 3, r.right - 3, r.top);
    s.StretchDraw(hdc, r.left + 3, r.top, W - 6, 3, cx + 3, 0, 11, 3);
    s.StretchDraw(hdc, r.left, r.top + 3, 3, H - 6, cx, 3, 3, 9);
    s.StretchDraw(hdc, r.right - 3, r.top + 3, 3, H - 6, cx + 14, 3, 3, 9);
    s.StretchDraw(hdc, r.left + 3, r.top + 3, W - 6, H - 6, cx + 3, 3, 11, 9);
    s.Draw(hdc, cx, 12, 3, 3, r.left, r.bottom - 3);
    s.Draw(hdc, cx + 14, 12, 3, 3, r.right - 3, r.bottom - 3);
    s.StretchDraw(hdc, r.left + 3, r.bottom - 3, W - 6, 3, cx + 3, 12, 11, 3);
    if (H >= 16)
      sprites_[kGripV].Draw(hdc, 0, 10 * state, 9, 10, nearest((W - 9) / 2.0),
                            nearest(r.top + (H - 10) / 2.0), true);
  }
}

void cScrollbarDraw::drawArrow(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& r,
                               Sprite glyphH, Sprite glyphV) {
  const int32_t W = r.right - r.left, H = r.bottom - r.top;
  if (orientation == kHorizontal) {
    pcMemDC& f = sprites_[kArrowH];
    const int32_t x = 18 * state;
    f.Draw(hdc, x, 0, 18, 3, r.left, r.top);
    f.Draw(hdc, x, 14, 18, 3, r.left, r.bottom - 3);
    f.StretchDraw(hdc, r.left, r.top + 3, 18, H - 6, x, 3, 18, 11);
    sprites_[glyphH].Draw(hdc, x, 0, 18, 17, r.left, nearest((H - 17) / 2.0), true);
  } else {
    pcMemDC& f = sprites_[kArrowV];
    const int32_t y = 18 * state;
    f.Draw(hdc, 0, y, 3, 18, r.left, r.top);
    f.Draw(hdc, 14, y, 3, 18, r.right - 3, r.top);
    f.StretchDraw(hdc, r.left + 3, r.top, W - 6, 18, 3, y, 11, 18);
    sprites_[glyphV].Draw(hdc, 0, y, 17, 18, nearest((W - 17) / 2.0), r.top, true);
  }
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
