#include "controls/button/colors.h"
#include "controls/group_box/group_box_painter.h"
#include "platform/gdi/gdi_raii.h"

#include <gtest/gtest.h>

using namespace controls;

namespace {

struct Box {
  Box(int w, int h)
      : dc(win::CreateCompatibleDC(0)), bitmap(win::CreateCompatibleBitmap(dc.get(), w, h)) {
    win::SelectObject(dc.get(), bitmap.get());
    p.W = w;
    p.H = h;
    p.BackColor = ChannelsToColor(200, 200, 200);
  }
  ~Box() { win::setFixedTextMetricsForTests(0, 0, 0); }
  win::COLORREF at(int x, int y) const { return win::GetPixel(dc.get(), x, y); }
  win::UniqueDC dc;
  win::UniqueGdiObject bitmap;
  GroupBoxPaint p;
  win::RECT caption{};
};

const win::COLORREF kBack = win::RGB(200, 200, 200);
const win::COLORREF kWhite = win::RGB(255, 255, 255);
const win::COLORREF kEtch = win::RGB(213, 223, 229);

TEST(GroupBoxPainter, RoundedFrameWithoutCaption) {
  win::setFixedTextMetricsForTests(5, 10, 8); // "H" is 10 high: the frame's top at row 5
  Box b(30, 20);
  paintGroupBox(b.dc.get(), b.p, b.caption);
  EXPECT_EQ(b.at(10, 5), kEtch);  // outer line (0, f)-(W - 1, H - 2)
  EXPECT_EQ(b.at(10, 6), kWhite); // inner line (1, f + 1)-(W - 2, H - 1)
  EXPECT_EQ(b.at(0, 10), kEtch);
  EXPECT_EQ(b.at(1, 10), kWhite);
  EXPECT_EQ(b.at(28, 10), kEtch); // right column of the outer line is W - 2
  EXPECT_EQ(b.at(29, 10), kBack);
  EXPECT_EQ(b.at(0, 5), kBack); // cut corner of a 5 x 5 ellipse
  EXPECT_EQ(b.at(10, 4), kBack);
  EXPECT_EQ(b.at(10, 18), kWhite);
  EXPECT_EQ(b.at(10, 17), kEtch);
}

TEST(GroupBoxPainter, CentredCaptionPatchCutsTheFrame) {
  win::setFixedTextMetricsForTests(5, 10, 8);
  Box b(200, 40);
  b.p.Caption = u"abcdefghij"; // 50 pixels wide
  b.p.Alignment = 1;
  paintGroupBox(b.dc.get(), b.p, b.caption);
  EXPECT_EQ(b.caption, (win::RECT{72, 0, 128, 10}));
  EXPECT_EQ(b.at(100, 5), kBack) << "the patch covers the frame line";
  EXPECT_EQ(b.at(128, 5), kBack) << "both corners included";
  EXPECT_EQ(b.at(129, 5), kEtch);
  EXPECT_EQ(b.at(71, 5), kEtch);
  // An alignment outside 0..2 keeps the last patch.
  b.p.Alignment = 7;
  paintGroupBox(b.dc.get(), b.p, b.caption);
  EXPECT_EQ(b.caption, (win::RECT{72, 0, 128, 10}));
  b.p.Alignment = 0;
  paintGroupBox(b.dc.get(), b.p, b.caption);
  EXPECT_EQ(b.caption, (win::RECT{6, 0, 62, 10}));
  b.p.Alignment = 2;
  paintGroupBox(b.dc.get(), b.p, b.caption);
  EXPECT_EQ(b.caption, (win::RECT{138, 0, 194, 10}));
}

TEST(GroupBoxPainter, HeaderStyleBands) {
  Box b(40, 40);
  b.p.Appearance = 1;
  b.p.BorderColor = ChannelsToColor(10, 10, 10);
  b.p.HeadColor1 = ChannelsToColor(100, 0, 0);
  b.p.HeadColor2 = ChannelsToColor(0, 0, 100);
  b.p.BackColor = ChannelsToColor(0, 100, 0);
  b.p.BackColor2 = ChannelsToColor(0, 200, 0);
  paintGroupBox(b.dc.get(), b.p, b.caption);
  const win::COLORREF border = win::RGB(10, 10, 10);
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {20, 23}, {0, 20}, {39, 20}})
    EXPECT_EQ(b.at(x, y), border) << x << "," << y;
  // Header rows 1..22, first row the first colour; the gradients stop inside the right border.
  EXPECT_EQ(b.at(5, 1), win::RGB(96, 0, 4)); // row 1 of split 13: a thirteenth of the way
  EXPECT_EQ(b.at(5, 22), win::RGB(0, 0, 100));
  EXPECT_EQ(b.at(38, 10), b.at(5, 10));
  // Body rows 24..38: row 24 starts part of the way (24 / split), the last row the second colour.
  EXPECT_EQ(b.at(5, 38), win::RGB(0, 200, 0));
  EXPECT_NE(b.at(5, 24), win::RGB(0, 100, 0));
}

TEST(GroupBoxPainter, DefaultShadesOfANewBox) {
  const std::int32_t c = ChannelsToColor(77, 0, 0);
  EXPECT_EQ(BlendColor(c, -100), ChannelsToColor(7, 0, 0)); // BackColor2
  EXPECT_EQ(BlendColor(c, -350), 0);                        // BorderColor
  EXPECT_EQ(BlendColor(c, -200), 0);                        // HeadColor2
}

} // namespace
