/*
 * Paints buttons with DrawButton into a memory bitmap and reads single pixels back. The pixels
 * check the face gradient and the outline and inner-ring colours for each state, focus and default
 * setting. They also check which corner points each button-region shape includes, and how
 * blendPicture keys out one colour, applies opacity and clips to the control.
 */
#include "controls/button/button_painter.h"
#include "controls/button/colors.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <vector>

using namespace controls;

namespace {

// Owns a memory DC with a w x h compatible bitmap selected into it, together with the ButtonPaint
// settings that DrawButton reads. The palette is made from 0xE6E6E6 (grey 230), the level the
// lower gradient band starts from.
struct Face {
  Face(int w, int h)
      : dc(win::CreateCompatibleDC(0)), bitmap(win::CreateCompatibleBitmap(dc.get(), w, h)) {
    win::SelectObject(dc.get(), bitmap.get());
    p.W = w;
    p.H = h;
    p.palette = makeButtonPalette(0xE6E6E6, 0, 0xC0C0C0);
  }
  void draw(int state) {
    p.CurrentState = state;
    DrawButton(dc.get(), p, state);
  }
  win::COLORREF at(int x, int y) const { return win::GetPixel(dc.get(), x, y); }
  // Declared before bitmap, so the DC already exists when the initializer creates the bitmap from
  // it, and it is destroyed after the bitmap.
  win::UniqueDC dc;
  win::UniqueGdiObject bitmap;
  ButtonPaint p;
};

win::COLORREF grey(int v) {
  return win::RGB(v, v, v);
}

TEST(ButtonPainter, NormalLookOfTheDefaultFace) {
  Face f(75, 25);
  f.draw(0);
  // Upper band 250 -> 235 over rows 2..12, lower band 230 -> 204 over rows 12..23.
  const std::vector<std::pair<int, int>> rows = {{2, 248},  {6, 243},  {7, 241},
                                                 {12, 221}, {17, 217}, {22, 206}};
  // Row 12 lies in both bands and shows the lower band's 221, not the upper band's 235.
  for (auto [y, v] : rows)
    EXPECT_EQ(f.at(30, y), grey(v)) << "row " << y;
  EXPECT_EQ(f.at(30, 0), grey(112));  // outline
  EXPECT_EQ(f.at(74, 10), grey(112)); // outline, right column
  EXPECT_EQ(f.at(30, 24), grey(112));
  EXPECT_EQ(f.at(30, 1), grey(255)); // inner ring
  EXPECT_EQ(f.at(30, 23), grey(255));
  // The inner ring's corner pixels take the outline colour rather than white.
  EXPECT_EQ(f.at(1, 1), grey(112)); // corner pixels in the outline colour
  EXPECT_EQ(f.at(73, 23), grey(112));
}

TEST(ButtonPainter, BorderTellsStateFocusAndDefault) {
  struct Case {
    int state;
    bool focus, active, held, hot;
    win::COLORREF outline, inner;
  };
  const win::COLORREF blue = win::RGB(60, 127, 177);
  // States as the cases use them: 0 normal, 1 hot, 2 pressed, 3 disabled. Focus gives the blue
  // outline and light inner ring only while the parent is active. State 1 with the mouse held but
  // not hot keeps the hot border.
  const Case cases[] = {
      {0, false, true, false, false, grey(112), grey(255)},
      {1, false, true, false, true, blue, grey(255)},
      {2, false, true, true, true, win::RGB(44, 98, 139), win::RGB(158, 176, 186)},
      {0, true, true, false, false, blue, win::RGB(72, 216, 251)},
      {0, true, false, false, false, grey(112), grey(255)}, // focus on an inactive form
      {1, false, true, true, false, blue, grey(255)},       // pressed and dragged off
      {3, false, true, false, false, win::RGB(173, 178, 181), grey(250)},
  };
  for (const Case& c : cases) {
    Face f(40, 20);
    f.p.HasFocus = c.focus;
    f.p.ParentActive = c.active;
    f.p.MouseHeld = c.held;
    f.p.IsHot = c.hot;
    f.p.Enabled = c.state != 3;
    f.draw(c.state);
    EXPECT_EQ(f.at(20, 0), c.outline) << "state " << c.state;
    EXPECT_EQ(f.at(1, 10), c.inner) << "state " << c.state;
  }
}

TEST(ButtonPainter, HotPressedDisabledAndCheckedBackgrounds) {
  Face hot(40, 25);
  hot.draw(1);
  EXPECT_EQ(hot.at(20, 22), win::RGB(169, 218, 246));
  Face pressed(40, 25);
  pressed.draw(2);
  EXPECT_EQ(pressed.at(20, 23), win::RGB(104, 179, 219));
  EXPECT_EQ(pressed.at(38, 10), win::RGB(158, 176, 186)); // the shade line at w - 2
  Face disabled(40, 25);
  disabled.draw(3);
  EXPECT_EQ(disabled.at(20, 12), grey(250));
  // A checked toggle held down shows the checked gradient with the pressed outline.
  Face checked(40, 25);
  checked.p.CheckBoxMode = checked.p.Value = true;
  checked.draw(2);
  EXPECT_EQ(checked.at(20, 0), win::RGB(44, 98, 139));
  EXPECT_EQ(checked.at(20, 23), grey(240)); // 204 -> 242 over rows 0..24, no inner ring
}

TEST(ButtonPainter, RegionShapes) {
  struct Case {
    int shape;
    bool topLeft, topRight;
  };
  win::UniqueGdiObject plain(makeButtonRegion(40, 20, 0));
  EXPECT_FALSE(win::PtInRegion(plain.get(), 10, 20)); // the client area ends at H
  EXPECT_FALSE(win::PtInRegion(plain.get(), 40, 10));
  // Shapes 1 and 3 keep the left corners (0,0) and (0,19) inside, and shapes 2 and 3 keep the
  // top-right corner (39,0). Shape 0 leaves all three out. Points (1,0) and (39,10) lie inside for
  // every shape.
  for (const Case& c :
       {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    win::UniqueGdiObject rgn(makeButtonRegion(40, 20, c.shape));
    EXPECT_EQ(win::PtInRegion(rgn.get(), 0, 0), c.topLeft) << c.shape;
    EXPECT_EQ(win::PtInRegion(rgn.get(), 39, 0), c.topRight) << c.shape;
    EXPECT_EQ(win::PtInRegion(rgn.get(), 0, 19), c.topLeft) << c.shape;
    EXPECT_TRUE(win::PtInRegion(rgn.get(), 1, 0));
    EXPECT_TRUE(win::PtInRegion(rgn.get(), 39, 10));
  }
}

TEST(ButtonPainter, PictureKeepsKeyAndOpacityOnEveryRowAndStaysInside) {
  // 30 pixels wide: the key colour at every odd column, red elsewhere.
  win::ImagePixels pic;
  pic.width = 30;
  pic.height = 4;
  pic.isBitmap = true;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 30; ++x)
      pic.pixels.push_back(x % 2 ? 0xFFC0C0C0u : 0xFFFF0000u);
  Face f(40, 10);
  win::UniqueGdiObject white(win::CreateSolidBrush(grey(255)));
  win::FillRect(f.dc.get(), win::RECT{0, 0, 40, 10}, white.get());
  // The box from 5 to 35 maps picture column x - 5 one to one. So x = 6 and x = 34 fall on key
  // columns 1 and 29 and stay white, while x = 5 and x = 33 take red at half opacity.
  blendPicture(f.dc.get(), 40, 10, pic, Box{5, 3, 35, 7}, true, 0xC0C0C0, 0.5f);
  for (int y = 3; y < 7; ++y) {
    EXPECT_EQ(f.at(5, y), win::RGB(255, 128, 128)) << y; // 255 + 0.5 x (0 - 255) = 127.5 -> 128
    EXPECT_EQ(f.at(6, y), grey(255)) << y;
    EXPECT_EQ(f.at(34, y), grey(255)) << y;
    EXPECT_EQ(f.at(33, y), win::RGB(255, 128, 128)) << y;
  }
  // Placed partly outside: drawn only where the control is.
  Face g(10, 10);
  win::FillRect(g.dc.get(), win::RECT{0, 0, 10, 10}, white.get());
  // The control is given as 8 x 8 on a 10-wide bitmap, with no key and full opacity. Pixel (0,0)
  // is picture column 10, row 2, a red one.
  blendPicture(g.dc.get(), 8, 8, pic, Box{-10, -2, 20, 2}, false, 0, 1.0f);
  EXPECT_EQ(g.at(0, 0), win::RGB(255, 0, 0));
  EXPECT_EQ(g.at(8, 0), grey(255)); // beyond the control's width
}

} // namespace
