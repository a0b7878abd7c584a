/*
 * Paints a group box's whole client area in one of two looks: a rounded double outline broken by
 * the caption, or a bordered box with a gradient header over a gradient body. Each helper creates
 * its pen for one shape and selects it only while that shape is drawn. Only the rounded look
 * writes the caller's caption rectangle.
 */
#include "controls/group_box/group_box_painter.h"

#include "controls/button/button_painter.h"
#include "controls/button/colors.h"
#include "platform/codepage/codepage.h"
#include "platform/gdi/gdi_raii.h"

namespace controls {

namespace {

using win::HDC;

// Keeps the low 24 bits, the RGB part; the top byte is dropped.
win::COLORREF ref(std::int32_t c) {
  return static_cast<win::COLORREF>(c) & 0xFFFFFF;
}

// A one-pixel line with the platform's rule: the end point itself is not drawn.
void drawLine(HDC dc, int x1, int y1, int x2, int y2, std::int32_t colour) {
  win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, ref(colour)));
  win::SelectionGuard sel(dc, pen.get());
  win::MoveToEx(dc, x1, y1);
  win::LineTo(dc, x2, y2);
  win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
}

void outlineRoundRect(HDC dc, int l, int t, int r, int b, std::int32_t colour) {
  win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, ref(colour)));
  win::SelectionGuard selPen(dc, pen.get());
  win::SelectionGuard selBrush(dc, win::GetStockObject(win::NULL_BRUSH));
  win::RoundRect(dc, l, t, r, b, 5, 5);
  win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
}

win::SIZE extent(HDC dc, std::u16string_view text) {
  win::SIZE s;
  win::GetTextExtentPoint32W(dc, text, &s);
  return s;
}

} // namespace

void paintGroupBox(HDC dc, const GroupBoxPaint& p, win::RECT& caption) {
  const int W = p.W, H = p.H;
  {
    win::UniqueGdiObject back(win::CreateSolidBrush(ref(p.BackColor)));
    win::FillRect(dc, win::RECT{0, 0, W, H}, back.get());
  }
  win::SelectionGuard font(dc, p.font ? p.font : win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, ref(p.ForeColor));
  // The caption goes through the code page, as the control hands it over in ANSI.
  const std::u16string text = win::fromAnsi(win::toAnsi(p.Caption));

  if (p.Appearance == 0) {
    // Half the height of a capital, so the frame's top edge runs through the middle of the
    // caption.
    const int f = extent(dc, u"H").cy / 2;
    // The white outline sits one pixel right of and below the other outline drawn next, which
    // gives the frame its two-tone edge.
    outlineRoundRect(dc, 1, f + 1, W - 2, H - 1, ChannelsToColor(255, 255, 255));
    outlineRoundRect(dc, 0, f, W - 1, H - 2, ChannelsToColor(213, 223, 229));
    if (text.empty())
      return;
    const win::SIZE s = extent(dc, text);
    const int tw = s.cx;
    // Every patch is tw + 6 wide: with W = 200 and tw = 40, case 0 gives {6,0,52,cy}, case 1 gives
    // left = (200-40-6)/2 = 77 and {77,0,123,cy}, and case 2 gives {148,0,194,cy}.
    switch (p.Alignment) {
    case 0:
      caption = {6, 0, tw + 12, s.cy};
      break;
    case 1: {
      const int left = (W - tw - 6) / 2;
      caption = {left, 0, W - left, s.cy};
      break;
    }
    case 2:
      caption = {W - tw - 12, 0, W - 6, s.cy};
      break;
    default:
      break; // the rectangle of the last painting
    }
    {
      // Both corners included: the patch cuts the frame lines under the caption.
      win::UniqueGdiObject back(win::CreateSolidBrush(ref(p.BackColor)));
      win::FillRect(dc, win::RECT{caption.left, caption.top, caption.right + 1, caption.bottom + 1},
                    back.get());
    }
    // The text is drawn through a copy, so caption keeps the patch for the next painting.
    win::RECT r = caption;
    win::DrawTextW(dc, text, r, win::DT_CENTER | win::DT_VCENTER);
    return;
  }

  const int HH = p.HeaderHeight;
  drawLine(dc, 0, 0, W - 1, 0, p.BorderColor);
  drawLine(dc, 0, 0, 0, H - 1, p.BorderColor);
  // A line's last point is left out, so the bottom and right lines run one pixel further to reach
  // the corner at (W-1, H-1).
  drawLine(dc, 0, H - 1, W, H - 1, p.BorderColor);
  drawLine(dc, W - 1, 0, W - 1, H, p.BorderColor);
  drawLine(dc, 0, HH + 1, W - 1, HH + 1, p.BorderColor);
  drawGradientRows(dc, p.HeadColor1, p.HeadColor2, 60, 1, 1, W - 1, HH, false);
  drawGradientRows(dc, p.BackColor, p.BackColor2, 50, 1, HH + 2, W - 1, H - 2, false);
  if (text.empty())
    return;
  win::RECT r{6, 1, W - 6, HH};
  // Alignment values 0, 1 and 2 serve directly as the left, centre and right flags; any other
  // value draws left-aligned.
  win::DrawTextW(dc, text, r,
                 (p.Alignment >= 0 && p.Alignment <= 2 ? std::uint32_t(p.Alignment) : 0u) |
                     win::DT_VCENTER | win::DT_SINGLELINE | win::DT_END_ELLIPSIS);
}

} // namespace controls
