#pragma once
// The push button's painting on its drawing surface: background by state, picture, caption and
// the two-ring border. Everything it reads comes in one record, so it can be drawn and checked
// without a window.
#include "controls/button/layout.h"
#include "platform/gdi/image_pixels.h"
#include "platform/gdi/text.h"

#include <cstdint>
#include <string>

namespace controls {

// RGB colours, red in the low byte.
struct ButtonPalette {
  std::int32_t back = 0;
  std::int32_t fore = 0;
  std::int32_t mask = 0;
  std::int32_t pressedFill = 0;
  std::int32_t hotEnd = 0;
  std::int32_t light = 0;
  std::int32_t disabledBack = 0;
  std::int32_t disabledText = 0;
};

// From the already translated back, fore and mask colours.
ButtonPalette makeButtonPalette(std::int32_t back, std::int32_t fore, std::int32_t mask);

struct ButtonPaint {
  int W = 0; // client size in pixels
  int H = 0;
  ButtonPalette palette;
  int ButtonShape = 0;
  bool CheckBoxMode = false;
  bool Value = false;
  bool Enabled = true;
  int CurrentState = 0;
  bool HasFocus = false;
  bool MouseHeld = false;
  bool IsHot = false;
  bool ParentActive = false;
  bool DisplayAsDefault = false;
  std::u16string Caption;
  win::HFONT font = 0;
  Box captionRect;
  Box pictureRect;
  const win::ImagePixels* PictureNormal = nullptr;
  const win::ImagePixels* PictureHot = nullptr;
  const win::ImagePixels* PictureDown = nullptr;
  bool UseMaskColor = true;
  float PictureOpacity = 1;
  bool ownSize = true; // PictureSize 0: the picture is not scaled to its rectangle
};

// Background, picture, caption and border for `state` (0 normal, 1 hot, 2 pressed,
// 3 disabled) into the DC, which covers the client area.
void DrawButton(win::HDC dc, const ButtonPaint& p, int state);

// The window region of a button: a round rectangle over the client area with square halves
// for shapes 1 (left), 2 (right) and 3 (both). The caller owns the handle.
win::HGDIOBJ makeButtonRegion(int W, int H, int shape, int ellipseWidth = 3, int ellipseHeight = 3);

// The vertical three-stop gradient of the skinned controls, one line per row from x1 to x2.
// `inclusive` lines cover x2 too (the push button's lines), otherwise they stop before it (the
// group box's); a one-column rectangle is drawn pixel by pixel.
void drawGradientRows(win::HDC dc, std::int32_t c1, std::int32_t c2, double percent, int x1, int y1,
                      int x2, int y2, bool inclusive);

// The picture blended into the DC at `rect`, clipped to (0, 0, W, H): pixels of the key colour
// (when `useKey`) show the background, the others mix with it by `opacity`. The picture is
// scaled to the rectangle, or with `ownSize` taken pixel for pixel from its top-left corner.
void blendPicture(win::HDC dc, int W, int H, const win::ImagePixels& picture, const Box& rect,
                  bool useKey, std::int32_t key, float opacity, bool ownSize = false);

} // namespace controls
