#pragma once
// Paints the parts of a scroll bar (track, thumb with grip, arrow buttons) from the program's
// twelve "SCR..." bitmaps, in either orientation and in each drawing state.
#include <array>
#include <cstdint>

#include "controls/draw/pc_mem_dc.h"
#include "platform/gdi/gdi_types.h"

namespace controls {

struct PartRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class cScrollbarDraw {
public:
  // The resources in the order they are loaded; index into sprite().
  enum Sprite {
    kBackH,
    kThumbH,
    kGripH,
    kArrowH,
    kArrowHL,
    kArrowHR,
    kBackV,
    kThumbV,
    kGripV,
    kArrowV,
    kArrowVT,
    kArrowVB,
    kSpriteCount
  };
  static constexpr int32_t kHorizontal = 1;

  cScrollbarDraw(); // loads the sprites

  // orientation 1 is horizontal, any other value vertical; states as the scroll bar uses them.
  void DrawTrack(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& rect);
  void DrawThumb(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& rect);
  void DrawArrowUpLeft(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& rect);
  void DrawArrowDownRight(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& rect);

  const pcMemDC& sprite(Sprite which) const { return sprites_[which]; }
  static const char* resourceName(Sprite which);

private:
  pcMemDC& spriteFor(bool horizontal, Sprite h, Sprite v);
  void drawArrow(win::HDC hdc, int32_t orientation, int32_t state, const PartRect& rect,
                 Sprite glyphH, Sprite glyphV);

  std::array<pcMemDC, kSpriteCount> sprites_;
};

} // namespace controls
