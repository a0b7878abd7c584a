#pragma once
// The frame's nine-part composition: which pieces of the skin go where in the frame bitmap for a
// given client size. Pure geometry, so the table can be checked without a window.
#include <vector>

namespace app {

inline constexpr int kSkinWidth = 319;
inline constexpr int kSkinHeight = 522;

// One copy from the skin bitmap into the frame bitmap; a stretch when the sizes differ.
struct SkinBlit {
  int dx, dy, dw, dh; // into the frame bitmap
  int sx, sy, sw, sh; // from the skin bitmap
  bool operator==(const SkinBlit&) const = default;
};

struct FrameComposition {
  int layerWidth = 0; // client size plus the 3-pixel border on each side
  int layerHeight = 0;
  std::vector<SkinBlit> parts; // in drawing order
};

// The composition for a client area of clientWidth x clientHeight pixels. Pieces that would get
// an empty or negative size on a tiny frame are left out rather than stretched backwards.
FrameComposition composeFrame(int clientWidth, int clientHeight, bool maximised);

// The caption buttons' normal look (and the restore glyph while maximised), 95 x 18 at
// (clientWidth - 109, 9).
std::vector<SkinBlit> captionNormalStrip(int clientWidth, bool maximised);

} // namespace app
