/*
 * Places a button's caption and picture inside its client area. The caption is centred first;
 * then, if there is a picture, the alignment decides where the picture sits and where the caption
 * goes relative to it. Alignments 1, 3, 5 and 7 pin the picture at the bottom, left, right or top
 * margin with the caption beside it. Alignments 2, 4, 6 and 8 stack the two as one group centred
 * in the area. Alignment 0 centres both.
 */
#include "controls/button/layout.h"

namespace controls {

ContentLayout LayoutContent(const LayoutInput& in) {
  const int W = in.width;
  const int H = in.height;
  const int mt = in.topMargin;
  const int ml = in.leftMargin;
  ContentLayout out;
  Box& C = out.caption;
  Box& P = out.picture;
  if (in.hasCaption)
    C = {0, 0, in.captionWidth, in.captionHeight};
  // This also runs with no caption: the empty box then sits at the centre with zero size, and the
  // cases below measure from it.
  C.move((W - C.width()) / 2, (H - C.height()) / 2);
  if (!in.hasPicture)
    return out;

  const int pw = in.pictureWidth;
  const int ph = in.pictureHeight;
  P = {0, 0, pw, ph};
  // g is the gap between picture and caption. Without a caption it is 0, and each even alignment
  // just centres the picture.
  const int g = in.hasCaption ? 2 : 0;

  switch (in.alignment) {
  case 0:
    P.move((W - pw) / 2, (H - ph) / 2);
    break;
  case 1:
  case 2:
    P.move((W - pw) / 2, 0);
    C.move(0, -C.top);
    if (in.alignment == 1) {
      P.move(0, H - ph - mt);
      if (g > 0) {
        C.move(0, P.top - C.bottom);
        // Pulls the caption halfway back toward the top margin: with mt 4 and a caption top of 20,
        // it moves up 8 to 12.
        if (C.top - mt > 1)
          C.move(0, -(C.top - mt) / 2);
      }
    } else if (g == 0) {
      P.move(0, (H - ph) / 2);
    } else {
      P.move(0, C.bottom);
      // The group's top is 0, so moving both boxes down by half the space left below P.bottom
      // centres them together.
      const int dy = (H - P.bottom) / 2;
      P.move(0, dy);
      C.move(0, dy);
    }
    break;
  case 3:
  case 4:
    P.move(0, (H - ph) / 2);
    C.move(-C.left, 0);
    if (in.alignment == 3) {
      P.move(ml, 0);
      if (g > 0) {
        C.move(P.right + g, 0);
        // free is the space between the caption's right edge and the mirrored left margin. When it
        // is more than 1, half of it moves the caption right.
        const int free = W - ml - C.right;
        if (free > 1)
          C.move(free / 2, 0);
      }
    } else if (g == 0) {
      P.move((W - pw) / 2, 0);
    } else {
      C.move(pw + g, 0);
      const int dx = (W - C.right) / 2;
      P.move(dx, 0);
      C.move(dx, 0);
    }
    break;
  case 5:
  case 6:
    P.move(0, (H - ph) / 2);
    C.move(-C.left, 0);
    if (in.alignment == 5) {
      P.move(W - pw - ml, 0);
      if (g > 0) {
        C.move(P.left - C.right - g, 0);
        if (C.left - ml > 1)
          C.move(-(C.left - ml) / 2, 0);
      }
    } else if (g == 0) {
      P.move((W - pw) / 2, 0);
    } else {
      P.move(C.right + g, 0);
      const int dx = (W - P.right) / 2;
      P.move(dx, 0);
      C.move(dx, 0);
    }
    break;
  case 7:
  case 8:
    P.move((W - pw) / 2, 0);
    C.move(0, -C.top);
    if (in.alignment == 7) {
      P.move(0, mt);
      if (g > 0) {
        C.move(0, P.bottom);
        const int free = H - C.bottom - mt;
        if (free > 1)
          C.move(0, free / 2);
      }
    } else if (g == 0) {
      P.move(0, (H - ph) / 2);
    } else {
      C.move(0, ph);
      const int dy = (H - C.bottom) / 2;
      P.move(0, dy);
      C.move(0, dy);
    }
    break;
  default:
    break; // the picture stays at (0, 0)
  }
  return out;
}

} // namespace controls
