/*
 * Computes the scroll bar's geometry in steps. CalcLayout places the buttons and decides whether a
 * thumb fits. CalcThumbSize and ThumbPosFromValue give the values for thumbSize and thumbPos, and
 * CalcPartRects reads those two to build the page and thumb rectangles that HitTest checks.
 * ValueFromThumbPos maps a dragged position back to a value. Rectangles are half-open, as PtInRect
 * tests them.
 */
#include "controls/scrollbar/scrollbar_layout.h"

#include <algorithm>
#include <cmath>

namespace controls::scrollbar {
namespace {

std::int32_t roundToInt(double v) {
  // Halves to the even neighbour; the callers keep v inside the 32-bit range.
  return static_cast<std::int32_t>(std::nearbyint(v));
}

} // namespace

bool PtInRect(const win::RECT& r, win::POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Layout CalcLayout(int wc, int hc, std::int32_t orientation, bool showButtons) {
  Layout l;
  l.orientation = orientation;
  if (orientation != 0 && orientation != 1)
    return l; // an orientation the bar does not know places nothing
  const bool vertical = orientation == 0;
  const int b = showButtons ? kButtonLength : 0;
  const int len = vertical ? hc : wc;
  // The two buttons of `first` and `second` pixels at the ends.
  auto place = [&](int first, int second) {
    if (vertical) {
      l.first = {0, 0, wc, first};
      l.second = {0, hc - second, wc, hc};
    } else {
      l.first = {0, 0, first, hc};
      l.second = {wc - second, 0, wc, hc};
    }
  };
  // Example, vertical with buttons and hc 100: since 100 >= 44, the buttons span 0..18 and 82..100
  // and the 64-pixel track takes a thumb. At hc 40 the buttons fit but the 4-pixel track is shown
  // empty; at hc 30 each button gets 15 pixels and no track remains.
  if (len >= 2 * b + 8) {
    place(b, b);
    l.thumbUsable = true;
  } else if (len > 2 * b) {
    place(b, b);
  } else {
    place(len / 2, len / 2);
  }
  if (!l.thumbUsable && l.trackLength() > 0) {
    l.emptyTrackShown = true;
    l.emptyTrack = vertical ? win::RECT{0, l.trackStart(), wc, l.trackEnd()}
                            : win::RECT{l.trackStart(), 0, l.trackEnd(), hc};
  }
  // dragLimit reaches kDragSlackAcross pixels past the bar's sides and kDragSlackAlong past its
  // ends.
  const int across = kDragSlackAcross, along = kDragSlackAlong;
  l.dragLimit = vertical ? win::RECT{-across, -along, wc + across, hc + along}
                         : win::RECT{-along, -across, wc + along, hc + across};
  return l;
}

std::int32_t CalcThumbSize(const Layout& l, std::int64_t range, std::int32_t largeChange) {
  // Example: a 64-pixel track, range 100 and largeChange 10 give 11 parts and 64 / 11 = 5 pixels,
  // which is raised to kMinThumb, 8.
  const std::int64_t parts = std::max<std::int64_t>(range, 0) / std::max(largeChange, 1) + 1;
  const std::int64_t size = l.trackLength() / parts;
  return size < kMinThumb ? kMinThumb : static_cast<std::int32_t>(size);
}

std::int32_t ThumbPosFromValue(const Layout& l, std::int32_t min, std::int64_t range,
                               std::int32_t value) {
  if (range <= 0)
    return l.trackStart();
  // free is negative when the minimum thumb is longer than the track; the min and max then swap
  // the clamp bounds so the range stays valid. Example: track start 18, free 56, range 100, min 0
  // and value 50 give 18 + 28 = 46.
  const double free = l.trackLength() - l.thumbSize;
  const double offset = free / static_cast<double>(range) * (static_cast<double>(value) - min);
  return l.trackStart() + roundToInt(std::clamp(offset, std::min(0.0, free), std::max(0.0, free)));
}

std::int32_t ValueFromThumbPos(const Layout& l, std::int32_t min, std::int64_t range,
                               std::int32_t position) {
  const std::int32_t free = l.trackLength() - l.thumbSize;
  if (free == 0 || range <= 0)
    return min;
  // Inverse of ThumbPosFromValue: with the numbers above, position 46 gives 100 * 28 / 56 = 50.
  // Positions outside the track clamp to min or min + range.
  const double offset =
      static_cast<double>(range) * (position - l.trackStart()) / static_cast<double>(free);
  const double value = std::clamp(static_cast<double>(min) + std::nearbyint(offset),
                                  static_cast<double>(min), static_cast<double>(min) + range);
  return static_cast<std::int32_t>(value);
}

void CalcPartRects(Layout& l) {
  if (!l.thumbUsable) {
    l.pageBefore = l.pageAfter = l.thumb = {};
    return;
  }
  const std::int32_t pos = l.thumbPos, end = l.thumbPos + l.thumbSize;
  if (l.vertical()) {
    l.pageBefore = {0, l.trackStart(), l.first.right, pos};
    l.pageAfter = {0, end, l.second.right, l.trackEnd()};
    l.thumb = {0, pos, l.second.right, end};
  } else {
    l.pageBefore = {l.trackStart(), 0, pos, l.first.bottom};
    l.pageAfter = {end, 0, l.trackEnd(), l.second.bottom};
    l.thumb = {pos, 0, end, l.second.bottom};
  }
}

// Rectangles are tested in Part order, so an overlap goes to the earlier part. With no usable
// thumb the pages and thumb are empty and only the buttons can be hit.
int HitTest(const Layout& l, win::POINT p) {
  if (PtInRect(l.first, p))
    return kFirstButton;
  if (PtInRect(l.second, p))
    return kSecondButton;
  if (PtInRect(l.pageBefore, p))
    return kPageBefore;
  if (PtInRect(l.pageAfter, p))
    return kPageAfter;
  if (PtInRect(l.thumb, p))
    return kThumb;
  return kNone;
}

} // namespace controls::scrollbar
