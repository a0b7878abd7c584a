#include "app/frame/frame_composition.h"

#include <algorithm>
#include <cstdint>

namespace app {
namespace {

// The frame measured its client in 16-bit integers; keep sizes in that range.
int clampClient(int v) {
  return std::clamp(v, 0, int(INT16_MAX) - 64);
}

void add(std::vector<SkinBlit>& parts, SkinBlit b) {
  if (b.dw > 0 && b.dh > 0)
    parts.push_back(b);
}

} // namespace

std::vector<SkinBlit> captionNormalStrip(int clientWidth, bool maximised) {
  const int W = clampClient(clientWidth);
  std::vector<SkinBlit> parts;
  add(parts, {W - 109, 9, 95, 18, 204, 9, 95, 18});
  if (maximised)
    add(parts, {W - 83, 9, 26, 18, 277, 422, 26, 18});
  return parts;
}

FrameComposition composeFrame(int clientWidth, int clientHeight, bool maximised) {
  const int W = clampClient(clientWidth);
  const int H = clampClient(clientHeight);
  const int w = W - 32;
  const int h = H - 56;

  FrameComposition c;
  c.layerWidth = w + 38;
  c.layerHeight = h + 62;
  auto& p = c.parts;
  add(p, {17, 0, w - 93, 41, 17, 0, 1, 41});     // top edge
  add(p, {17, h + 41, w, 41, 17, 335, 1, 41});   // bottom edge
  add(p, {0, 41, 17, h, 0, 41, 17, 1});          // left edge
  add(p, {w + 17, 41, 21, h, 298, 41, 21, 1});   // right edge
  add(p, {0, 0, 17, 41, 0, 0, 17, 41});          // top-left corner
  add(p, {w - 76, 0, 114, 41, 205, 0, 114, 41}); // top right with the buttons' ground
  for (const SkinBlit& b : captionNormalStrip(W, maximised))
    add(p, b);
  add(p, {0, h + 41, 17, 21, 0, 335, 17, 21});        // bottom-left corner
  add(p, {w + 17, h + 41, 21, 21, 298, 336, 21, 21}); // bottom-right corner
  add(p, {17, 41, w, h, 17, 41, 1, 1});               // centre
  add(p, {15, 12, 22, 21, 170, 12, 22, 21});          // program icon
  return c;
}

} // namespace app
