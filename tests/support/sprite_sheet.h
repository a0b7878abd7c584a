#pragma once
// The alpha of a sprite sheet as icons and sprites are kept: discs of 60 pixels every 64, their
// rims soft over 1 or 2 pixels in turn, on a transparent ground. Each row that crosses a disc
// changes between transparent, soft and opaque pixels a few times in every 64, so blends that
// take a row in runs of alike pixels meet a change every few groups.
#include <cmath>

namespace test_support {

inline int spriteSheetAlpha(int x, int y) {
  constexpr int kTile = 64;
  constexpr double kRadius = 30;
  const double rim = (x / kTile + y / kTile) % 2 ? 1.0 : 2.0;
  const double dx = x % kTile + 0.5 - kTile / 2.0, dy = y % kTile + 0.5 - kTile / 2.0;
  const double inside = kRadius - std::sqrt(dx * dx + dy * dy); // pixels inside the outer edge
  return inside >= rim ? 255 : inside <= 0 ? 0 : int(inside / rim * 255);
}

} // namespace test_support
