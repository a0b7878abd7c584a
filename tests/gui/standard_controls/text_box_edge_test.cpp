// The text box draws its border inside its own rectangle, as the design's BorderStyle and
// Appearance ask: the sunken 3-D edge by default, a plain line when flat, nothing with no border.
// Typed text and scroll bars stay inside it, and the box keeps the design's size.
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "platform/window/application.h"
#include "platform/window/input.h"
#include "platform/window/qt_widget.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace forms;

// All four boxes share one back colour so edge pixels stand apart from it. Sunken keeps the
// default edge, Flat sets Appearance 0, Bare sets BorderStyle 0, and Memo adds scroll bars to the
// default edge.
const char* kDesign = R"(Begin Form EdgeForm
  ClientWidth = 6000
  ClientHeight = 3600
  Begin TextBox Sunken
    Left = 150
    Top = 150
    Width = 1800
    Height = 315
    BackColor = &H0080FF80&
    Text = ""
  End
  Begin TextBox Flat
    Left = 150
    Top = 600
    Width = 1800
    Height = 315
    BackColor = &H0080FF80&
    Appearance = 0
    Text = ""
  End
  Begin TextBox Bare
    Left = 150
    Top = 1050
    Width = 1800
    Height = 285
    BackColor = &H0080FF80&
    BorderStyle = 0
    Text = ""
  End
  Begin TextBox Memo
    Left = 2100
    Top = 150
    Width = 1800
    Height = 900
    BackColor = &H0080FF80&
    MultiLine = True
    ScrollBars = 2
    Text = ""
  End
End
)";

class EdgeForm : public Form {
public:
  EdgeForm() : Form(u"EdgeForm", kDesign) {}
  TextBox Sunken{this, u"Sunken"};
  TextBox Flat{this, u"Flat"};
  TextBox Bare{this, u"Bare"};
  TextBox Memo{this, u"Memo"};
};

class TextBoxEdge : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
  EdgeForm& form() { return instance<EdgeForm>(); }
};

// A COLORREF (red in the low byte) as 0x00RRGGBB.
std::uint32_t rgbOf(win::COLORREF c) {
  // Swaps the red and blue bytes: 0x00123456 becomes 0x563412. The design's &H0080FF80& has red
  // and blue both 0x80, so it maps to kBack unchanged.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::uint32_t sys(int index) {
  return rgbOf(win::GetSysColor(index));
}

constexpr std::uint32_t kBack = 0x80FF80;

// Each call grabs the widget afresh. RGB32 makes pixel() return 0xFFRRGGBB, and expectSpots masks
// off that alpha byte.
QImage pixelsOf(const TextBox& box) {
  return win::widgetOfWindow(box.hWnd())->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a pixel lies, from the near (left/top) or far (right/bottom) side, and its colour.
struct Spot {
  int x, y; // negative: from the far side, -1 the last pixel
  std::uint32_t rgb;
};

void expectSpots(const TextBox& box, std::initializer_list<Spot> spots) {
  const QImage img = pixelsOf(box);
  SCOPED_TRACE(std::string(box.Name().begin(), box.Name().end()));
  for (const Spot& s : spots) {
    // A negative offset counts from the far side: with a width of 120, x = -2 gives 118.
    const int x = s.x < 0 ? img.width() + s.x : s.x;
    const int y = s.y < 0 ? img.height() + s.y : s.y;
    EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, s.rgb) << "at " << x << ", " << y;
  }
}

// Checks both rings of the two-pixel edge at a corner and at the middle of each side. The outer
// ring is shadow on top and left and highlight on right and bottom, and one pixel in come dark
// shadow and 3-D light. The top-right and bottom-left pixels are expected as highlight, so the far
// sides own those corners.
void expectSunkenEdge(const TextBox& box) {
  const int midX = pixelsOf(box).width() / 2;
  const int midY = pixelsOf(box).height() / 2;
  expectSpots(box, {
                       {0, 0, sys(win::COLOR_BTNSHADOW)},
                       {midX, 0, sys(win::COLOR_BTNSHADOW)},
                       {0, midY, sys(win::COLOR_BTNSHADOW)},
                       {-1, 0, sys(win::COLOR_BTNHIGHLIGHT)},
                       {0, -1, sys(win::COLOR_BTNHIGHLIGHT)},
                       {-1, midY, sys(win::COLOR_BTNHIGHLIGHT)},
                       {midX, -1, sys(win::COLOR_BTNHIGHLIGHT)},
                       {1, 1, sys(win::COLOR_3DDKSHADOW)},
                       {midX, 1, sys(win::COLOR_3DDKSHADOW)},
                       {1, midY, sys(win::COLOR_3DDKSHADOW)},
                       {-2, -2, sys(win::COLOR_3DLIGHT)},
                       {-2, midY, sys(win::COLOR_3DLIGHT)},
                       {midX, -2, sys(win::COLOR_3DLIGHT)},
                   });
}

TEST_F(TextBoxEdge, BorderStyleAndAppearanceChooseTheEdgeDrawnInsideTheBox) {
  form().Show();
  expectSunkenEdge(form().Sunken);
  expectSunkenEdge(form().Memo);
  // (2, 2) and (-3, -3) lie just inside the two rings, so the back colour starts right after the
  // edge.
  expectSpots(form().Sunken, {{2, 2, kBack}, {-3, -3, kBack}});
  const std::uint32_t frame = sys(win::COLOR_WINDOWFRAME);
  // Flat: a one-pixel frame at all four corners and along top and bottom, with the back colour
  // already one pixel in.
  expectSpots(form().Flat, {{0, 0, frame},
                            {-1, 0, frame},
                            {0, -1, frame},
                            {-1, -1, frame},
                            {20, 0, frame},
                            {20, -1, frame},
                            {1, 1, kBack},
                            {-2, -2, kBack}});
  // No border: even the corner pixels show the back colour.
  expectSpots(form().Bare, {{0, 0, kBack}, {-1, 0, kBack}, {0, -1, kBack}, {-1, -1, kBack}});
  // The edge takes room inside the design's size.
  for (const TextBox* box : {&form().Sunken, &form().Flat, &form().Bare, &form().Memo}) {
    // The window size equals the design size in pixels, so the edge is drawn inside the box rather
    // than added around it.
    const win::RECT r = win::GetWindowRect(box->hWnd());
    EXPECT_EQ(r.width(), twipsToPixels(box->Width()));
    EXPECT_EQ(r.height(), twipsToPixels(box->Height()));
  }
}

TEST_F(TextBoxEdge, TypedTextAndScrollBarsStayInsideTheEdge) {
  form().Show();
  win::input::typeText(form().Sunken.hWnd(), u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  std::u16string lines;
  // Each line ends in a typed \r, and the Text check below expects 12 line feeds, one per line.
  for (int i = 0; i < 12; ++i)
    lines += u"WWWWWWWWWWWWWWWWWWWW\r";
  win::input::typeText(form().Memo.hWnd(), lines);
  EXPECT_EQ(form().Sunken.Text().size(), 40u);
  const std::u16string memo = form().Memo.Text();
  EXPECT_EQ(std::count(memo.begin(), memo.end(), u'\n'), 12);
  // Rechecking the edges after typing shows that the text and scrolling did not paint over them.
  expectSunkenEdge(form().Sunken);
  expectSunkenEdge(form().Memo);
}

} // namespace
