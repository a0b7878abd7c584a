#pragma once
// The group box's two looks: the rounded etched frame with a caption patch (Appearance 0) and
// the header style (any other Appearance).
#include "platform/gdi/text.h"

#include <cstdint>
#include <string>

namespace controls {

struct GroupBoxPaint {
  int W = 0;
  int H = 0;
  int Alignment = 0;
  int Appearance = 0;
  std::u16string Caption;
  // RGB colours, already translated.
  std::int32_t BorderColor = 0;
  std::int32_t ForeColor = 0;
  std::int32_t BackColor = 0;
  std::int32_t BackColor2 = 0;
  std::int32_t HeadColor1 = 0;
  std::int32_t HeadColor2 = 0;
  int HeaderHeight = 22;
  win::HFONT font = 0;
};

// Paints the whole client area. `captionRect` holds the caption patch of the last painting; an
// Alignment outside 0..2 in the rounded frame reuses it.
void paintGroupBox(win::HDC dc, const GroupBoxPaint& p, win::RECT& captionRect);

} // namespace controls
