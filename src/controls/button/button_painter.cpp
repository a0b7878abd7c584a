/*
 * Paints the skinned push button from a single ButtonPaint record. DrawButton first adjusts the
 * state: a checked, enabled check-box-mode button that is pressed is drawn as normal. It then
 * fills the background with gradient bands, blends the picture for the state, draws the caption,
 * and finishes with the border rings and corner pixels for the shape. Colours are 32-bit RGB with
 * red in the low byte, and ref masks them to 24 bits before GDI gets them. Each drawing helper
 * creates its own pen or brush and selects stock objects back afterwards. makeButtonRegion builds
 * the window region whose square halves match the corners drawBorder leaves unrounded.
 */
#include "controls/button/button_painter.h"

#include "controls/button/colors.h"
#include "controls/button/gradient.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/region.h"

#include <algorithm>
#include <vector>

namespace controls {

namespace {

using win::HDC;

win::COLORREF ref(std::int32_t c) {
  // For example, -1 becomes 0xFFFFFF.
  return static_cast<win::COLORREF>(c) & 0xFFFFFF;
}

// A one-pixel line that includes both end points when it is vertical or horizontal.
void drawLine(HDC dc, std::int32_t colour, int x1, int y1, int x2, int y2) {
  win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, ref(colour)));
  win::SelectionGuard sel(dc, pen.get());
  // LineTo stops before its end point, so a vertical or horizontal line is extended by one pixel.
  // For example, (1, 1)-(1, 5) covers rows 1 to 5.
  if (x1 == x2)
    ++y2;
  if (y1 == y2)
    ++x2;
  win::MoveToEx(dc, x1, y1);
  win::LineTo(dc, x2, y2);
  win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
}

// The outline of (x1, y1)-(x2, y2), right and bottom exclusive, inside left alone.
void drawRect(HDC dc, std::int32_t colour, int x1, int y1, int x2, int y2) {
  win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, ref(colour)));
  win::SelectionGuard selPen(dc, pen.get());
  // The null brush leaves the inside of the rectangle unfilled.
  win::SelectionGuard selBrush(dc, win::GetStockObject(win::NULL_BRUSH));
  win::Rectangle(dc, x1, y1, x2, y2);
  win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
}

void fillBackground(HDC dc, const ButtonPaint& p, std::int32_t colour) {
  win::UniqueGdiObject brush(win::CreateSolidBrush(ref(colour)));
  win::FillRect(dc, win::RECT{0, 0, p.W, p.H}, brush.get());
}

int rounded(double v) {
  return static_cast<int>(roundHalfEven(v));
}

void drawGradient(HDC dc, const ButtonPaint& p, std::int32_t c1, std::int32_t c2, int y1, int y2) {
  // y2 of -1 stands for the last row. Each row runs from column 0 to column W-1 inclusive.
  drawGradientRows(dc, c1, c2, 50, 0, y1, p.W - 1, y2 == -1 ? p.H - 1 : y2, true);
}

void drawBackground(HDC dc, const ButtonPaint& p, int state) {
  const ButtonPalette& c = p.palette;
  // For example, H = 24 gives an upper band over rows 2 to 12 and a lower band over rows 12 to 22,
  // with the lower band drawn over their shared row.
  const int h2 = rounded(p.H / 2.0);
  const int hm = rounded(p.H - 2.0);
  // A checked button that is normal or hot gets one gradient over its whole height instead of the
  // two bands.
  if ((state == 0 || state == 1) && p.Value) {
    drawGradient(dc, p, ShiftColor(c.back, -0.1f), c.light, 0, p.H - 1);
    return;
  }
  switch (state) {
  case 0:
    drawGradient(dc, p, ShiftColor(c.back, 0.08f), ShiftColor(c.back, 0.02f), 2, h2);
    drawGradient(dc, p, c.back, ShiftColor(c.back, -0.1f), h2, hm);
    break;
  case 1:
    drawGradient(dc, p, ChannelsToColor(234, 246, 253), c.hotEnd, 2, h2);
    drawGradient(dc, p, ChannelsToColor(190, 230, 253), ChannelsToColor(167, 217, 245), h2, hm);
    break;
  case 2: {
    fillBackground(dc, p, c.pressedFill);
    drawGradient(dc, p, ChannelsToColor(229, 244, 252), c.pressedFill, 2, h2);
    drawGradient(dc, p, ChannelsToColor(152, 209, 239), ChannelsToColor(104, 179, 219), h2, hm);
    const std::int32_t shade = ChannelsToColor(158, 176, 186);
    // The pressed look adds shaded lines at column 1, column W-2 and row 1.
    drawLine(dc, shade, 1, 1, 1, p.H);
    drawLine(dc, shade, rounded(p.W - 2.0), 1, rounded(p.W - 2.0), p.H);
    drawLine(dc, shade, 1, 1, rounded(p.W - 1.0), 1);
    break;
  }
  default:
    // State 3 and any other value fall through to a plain fill.
    fillBackground(dc, p, c.disabledBack);
    break;
  }
}

void drawCaption(HDC dc, const ButtonPaint& p, std::int32_t colour) {
  if (p.Caption.empty())
    return;
  // Without a font of its own, the caption uses the stock GUI font.
  win::SelectionGuard font(dc, p.font ? p.font : win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SetTextColor(dc, ref(colour));
  win::SetBkMode(dc, win::TRANSPARENT);
  win::RECT r{p.captionRect.left, p.captionRect.top, p.captionRect.right, p.captionRect.bottom};
  // The caption is centred and word-wrapped, and it is not clipped to captionRect.
  win::DrawTextW(dc, p.Caption, r, win::DT_NOCLIP | win::DT_WORDBREAK | win::DT_CENTER);
}

const win::ImagePixels* statePicture(const ButtonPaint& p) {
  // Without a normal picture, nothing is drawn, even if hot or down pictures are set.
  if (!p.PictureNormal)
    return nullptr;
  const win::ImagePixels* pic = nullptr;
  if (p.CurrentState == 1 && p.PictureHot)
    pic = p.PictureHot;
  else if (p.CurrentState == 2 || p.Value)
    pic = p.PictureDown ? p.PictureDown : p.PictureHot;
  return pic ? pic : p.PictureNormal;
}

void drawBorder(HDC dc, const ButtonPaint& p, int state) {
  std::int32_t outline;
  std::int32_t inner = -1;
  const int W = p.W, H = p.H;
  if (p.CurrentState == 3) {
    outline = ChannelsToColor(173, 178, 181);
  } else if ((state != 2 && p.MouseHeld && !p.IsHot) || p.CurrentState == 1) {
    outline = ChannelsToColor(60, 127, 177);
    inner = ChannelsToColor(255, 255, 255);
  } else if (p.CurrentState == 2) {
    outline = ChannelsToColor(44, 98, 139);
  } else if (p.ParentActive && (p.HasFocus || p.DisplayAsDefault)) {
    outline = ChannelsToColor(60, 127, 177);
    inner = ChannelsToColor(72, 216, 251);
  } else {
    outline = ChannelsToColor(112, 112, 112);
    inner = ChannelsToColor(255, 255, 255);
  }
  drawRect(dc, outline, 0, 0, W, H);
  // inner stays -1, meaning no inner ring, only for the disabled and pressed borders.
  if (inner >= 0)
    drawRect(dc, inner, 1, 1, W - 1, H - 1);
  // Setting the inner corner pixels to the outline colour rounds those corners. Squared sides
  // (left for shapes 1 and 3, right for 2 and 3) keep square corners, as their region does.
  if (p.ButtonShape != 1 && p.ButtonShape != 3) {
    win::SetPixelV(dc, 1, 1, ref(outline));
    win::SetPixelV(dc, 1, H - 2, ref(outline));
  }
  if (p.ButtonShape != 2 && p.ButtonShape != 3) {
    win::SetPixelV(dc, W - 2, 1, ref(outline));
    win::SetPixelV(dc, W - 2, H - 2, ref(outline));
  }
}

} // namespace

ButtonPalette makeButtonPalette(std::int32_t back, std::int32_t fore, std::int32_t mask) {
  ButtonPalette c;
  c.back = back;
  c.fore = fore;
  c.mask = mask;
  c.pressedFill = ChannelsToColor(196, 229, 246);
  c.hotEnd = ChannelsToColor(217, 240, 252);
  c.light = ChannelsToColor(242, 242, 242);
  c.disabledBack = MixColors(back, ChannelsToColor(255, 255, 255), 0.8f);
  c.disabledText = MixColors(fore, ChannelsToColor(255, 255, 255), 0.6f);
  return c;
}

void drawGradientRows(HDC dc, std::int32_t c1, std::int32_t c2, double percent, int x1, int y1,
                      int x2, int y2, bool inclusive) {
  // Reversed coordinates collapse to a single column or row; they are not swapped.
  x2 = std::max(x1, x2);
  y2 = std::max(y1, y2);
  // There is one colour per row, indexed from y1.
  const std::vector<std::int32_t> rows = GradientRowColors(c1, c2, percent, y1, y2);
  for (int y = y1; y <= y2; ++y) {
    const std::int32_t colour = rows[static_cast<std::size_t>(y - y1)];
    if (x1 == x2) {
      win::SetPixelV(dc, x1, y, ref(colour));
    } else if (inclusive) {
      drawLine(dc, colour, x1, y, x2, y);
    } else {
      win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, ref(colour)));
      win::SelectionGuard sel(dc, pen.get());
      win::MoveToEx(dc, x1, y);
      win::LineTo(dc, x2, y);
      win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
    }
  }
}

void blendPicture(HDC dc, int W, int H, const win::ImagePixels& pic, const Box& rect, bool useKey,
                  std::int32_t key, float opacity, bool ownSize) {
  const int cols = rect.width();
  const int rows = rect.height();
  // An empty rectangle or an empty picture draws nothing.
  if (cols < 1 || rows < 1 || !pic)
    return;
  // The visible part: the picture never reaches outside the control.
  const int x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
  const int x1 = std::min(rect.right, W), y1 = std::min(rect.bottom, H);
  if (x0 >= x1 || y0 >= y1)
    return;
  // Moves the key from red-low order to the pixel layout, with red in bits 16 to 23 and alpha
  // 0xFF. A key of 0x0000FF becomes 0xFFFF0000.
  const std::uint32_t keyPixel =
      0xFF000000u | ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
  for (int y = y0; y < y1; ++y) {
    // Nearest source row and column of each destination pixel, as the stretch does.
    const int sy = ownSize
                       ? y - rect.top
                       : static_cast<int>(((2LL * (y - rect.top) + 1) * pic.height) / (2LL * rows));
    // With ownSize, rows past the picture's end stop the loop; columns do the same below.
    if (sy >= pic.height)
      break;
    for (int x = x0; x < x1; ++x) {
      const int sx =
          ownSize ? x - rect.left
                  : static_cast<int>(((2LL * (x - rect.left) + 1) * pic.width) / (2LL * cols));
      if (sx >= pic.width)
        break;
      std::uint32_t p = pic.pixels[std::size_t(sy) * pic.width + std::size_t(sx)];
      const std::uint32_t a = p >> 24;
      if (!pic.isBitmap && a < 255) {
        // A picture with its own transparency lies over a fill of the key colour first.
        std::uint32_t out = 0xFF000000u;
        for (int s = 0; s < 24; s += 8) {
          const std::uint32_t k = (keyPixel >> s) & 0xFF;
          const std::uint32_t v = ((p >> s) & 0xFF) + (k * (255 - a) + 127) / 255;
          out |= std::min<std::uint32_t>(v, 255) << s;
        }
        p = out;
      }
      // Pictures that are not bitmaps are always tested against the key.
      const bool keyed = (useKey || !pic.isBitmap) && (p & 0xFFFFFF) == (keyPixel & 0xFFFFFF);
      const win::COLORREF under = win::GetPixel(dc, x, y);
      // A pixel whose background cannot be read is left alone.
      if (keyed || under == win::CLR_INVALID)
        continue;
      if (opacity != 1.0f) {
        const std::uint8_t bg[3] = {std::uint8_t(under & 0xFF), std::uint8_t((under >> 8) & 0xFF),
                                    std::uint8_t((under >> 16) & 0xFF)};
        const std::uint8_t fg[3] = {std::uint8_t((p >> 16) & 0xFF), std::uint8_t((p >> 8) & 0xFF),
                                    std::uint8_t(p & 0xFF)};
        win::SetPixelV(dc, x, y,
                       win::RGB(MixPixel(bg[0], fg[0], opacity), MixPixel(bg[1], fg[1], opacity),
                                MixPixel(bg[2], fg[2], opacity)));
      } else {
        win::SetPixelV(dc, x, y,
                       win::RGB(std::uint8_t((p >> 16) & 0xFF), std::uint8_t((p >> 8) & 0xFF),
                                std::uint8_t(p & 0xFF)));
      }
    }
  }
}

void DrawButton(HDC dc, const ButtonPaint& p, int state) {
  if (p.CheckBoxMode && p.Value && p.Enabled && state == 2)
    state = 0;
  drawBackground(dc, p, state);
  if (p.CurrentState == 3) {
    // A disabled button shows its normal picture at 0.2 opacity and its caption in the disabled
    // text colour.
    if (p.PictureNormal)
      blendPicture(dc, p.W, p.H, *p.PictureNormal, p.pictureRect, p.UseMaskColor, p.palette.mask,
                   0.2f, p.ownSize);
    drawCaption(dc, p, p.palette.disabledText);
  } else {
    if (const win::ImagePixels* pic = statePicture(p))
      blendPicture(dc, p.W, p.H, *pic, p.pictureRect, p.UseMaskColor, p.palette.mask,
                   p.PictureOpacity, p.ownSize);
    drawCaption(dc, p, p.palette.fore);
  }
  drawBorder(dc, p, state);
}

win::HGDIOBJ makeButtonRegion(int W, int H, int shape, int ew, int eh) {
  // Like the text box's region, this reaches one pixel past the client so the last column and row
  // are kept.
  win::HGDIOBJ rgn = win::CreateRoundRectRgn(0, 0, W + 1, H + 1, ew, eh);
  // Each square half adds a rectangle over its side of the round rectangle. For W = 80, the halves
  // split at column 40.
  const int half = rounded(W / 2.0);
  if (shape == 1 || shape == 3) {
    win::UniqueGdiObject r(win::CreateRectRgn(0, 0, half, H + 1));
    win::CombineRgn(rgn, rgn, r.get(), win::RGN_OR);
  }
  if (shape == 2 || shape == 3) {
    win::UniqueGdiObject r(win::CreateRectRgn(half, 0, W + 1, H + 1));
    win::CombineRgn(rgn, rgn, r.get(), win::RGN_OR);
  }
  return rgn;
}

} // namespace controls
