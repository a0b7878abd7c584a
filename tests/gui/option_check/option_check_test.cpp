// The skinned option buttons and check box on real offscreen windows: the sprite cell of every
// value and state, the group rule, focus and keys, and what they persist.
#include <QCursor>
#include <gtest/gtest.h>

#include <string>

#include "controls/controls.h"
#include "controls/draw/bitmap_resource.h"
#include "controls/draw/pc_mem_dc.h"
#include "platform/forms/forms.h"
#include "platform/gdi/draw.h"
#include "platform/window/application.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"

namespace {

const char* kDesign = R"(Begin Form OptForm
  Caption = "Options"
  ClientWidth = 4800
  ClientHeight = 3600
  Begin AeroGroupBox Group1
    Left = 150
    Top = 150
    Width = 3000
    Height = 1500
    Begin AeroOptionButton optA
      Left = 60
      Top = 60
      Width = 1500
      Height = 255
      Caption = "&Alpha"
      Value = True
    End
    Begin AeroOptionButton optB
      Left = 60
      Top = 400
      Width = 1500
      Height = 255
      Caption = "&Beta"
    End
    Begin AeroOptionButton optC
      Left = 60
      Top = 800
      Width = 1500
      Height = 255
      Caption = "Gamma"
    End
  End
  Begin AeroOptionButton optD
    Left = 150
    Top = 1800
    Width = 1500
    Height = 255
    Caption = "Delta"
    Value = True
  End
  Begin AeroOptionButton optE
    Left = 150
    Top = 2200
    Width = 1500
    Height = 255
    Caption = "Epsilon"
  End
  Begin AeroCheckBox chk
    Left = 150
    Top = 2700
    Width = 1500
    Height = 255
    Caption = "&Later"
  End
  Begin TextBox txt
    Left = 2000
    Top = 2700
    Width = 1500
    Height = 285
  End
End
)";

// The controls with their drawing call reachable, as the window's own triggers use it.
struct TestOption : controls::AeroOptionButton {
  using AeroMarkControl::DrawControl;
  using AeroOptionButton::AeroOptionButton;
};
struct TestCheck : controls::AeroCheckBox {
  using AeroCheckBox::AeroCheckBox;
  using AeroMarkControl::DrawControl;
};

class OptForm : public forms::Form {
public:
  OptForm() : Form(u"OptForm", kDesign) {
    for (auto* o : {&optA, &optB, &optC, &optD, &optE}) {
      const std::u16string name = o->Name();
      o->Click = [this, name] { log += name + u";"; };
    }
    chk.Click = [this] { log += u"chk" + std::u16string(1, char16_t(u'0' + chk.Value())) + u";"; };
    chk.MouseLeave = [this] { log += u"leave;"; };
  }
  TestOption optA{this, u"optA"};
  TestOption optB{this, u"optB"};
  TestOption optC{this, u"optC"};
  TestOption optD{this, u"optD"};
  TestOption optE{this, u"optE"};
  TestCheck chk{this, u"chk"};
  std::u16string log;
};

class OptionCheck : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    forms::msgbox_seam::startRecording();
    form().Show();
    forms::DoEvents();
    form().log.clear();
  }
  void TearDown() override {
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
  OptForm& form() { return forms::instance<OptForm>(); }
  // Puts the cursor on a client point of the window and tells it, as a real move would: the
  // hover tracking asks where the cursor is.
  static void hover(win::HWND hwnd, int x, int y) {
    win::POINT p{x, y};
    win::ClientToScreen(hwnd, p);
    QCursor::setPos(p.x, p.y);
    win::input::mouseMove(hwnd, x, y);
  }
};

// The pixels of the control's box against a 13 x 13 cell of the check box's sprite.
bool boxShowsCheckCell(controls::AeroMarkControl& c, int cellY) {
  controls::pcMemDC sprite;
  sprite.CreateFromPicture(controls::loadBitmapResource("CHECKBOX").get());
  const win::WindowSurface* s = win::windowSurface(c.hWnd());
  if (!s || sprite.Width() != 13)
    return false;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      const std::uint32_t shown = s->pixels[size_t(c.boxRect().top + y) * s->width + x];
      const win::COLORREF want = win::GetPixel(sprite.hdc(), x, cellY + y);
      const win::COLORREF got = win::RGB(uint8_t(shown >> 16), uint8_t(shown >> 8), uint8_t(shown));
      if (got != want)
        return false;
    }
  return true;
}

TEST_F(OptionCheck, CheckBoxCellForEveryValueAndState) {
  TestCheck& chk = form().chk;
  struct Case {
    int32_t value;
    bool enabled;
    uint8_t state;
    int32_t cellY;
  };
  const Case cases[] = {{0, true, 0, 0},    {0, true, 2, 26},   {0, false, 0, 39},
                        {0, false, 2, 39},  {1, true, 0, 52},   {1, true, 2, 78},
                        {1, false, 0, 91},  {2, true, 0, 104},  {2, true, 2, 130},
                        {2, false, 0, 143}, {-5, true, 0, 104}, {7, false, 2, 143}};
  for (const Case& c : cases) {
    chk.Enabled(c.enabled);
    chk.Value(c.value);
    chk.DrawControl(c.state, true);
    EXPECT_EQ(chk.shownCellY(), c.cellY) << c.value << " " << c.enabled << " " << int(c.state);
    EXPECT_TRUE(boxShowsCheckCell(chk, c.cellY)) << c.cellY;
  }
}

TEST_F(OptionCheck, OptionCellForEveryValueAndState) {
  TestOption& o = form().optC;
  struct Case {
    bool value, enabled;
    uint8_t state;
    int32_t cellY;
  };
  const Case cases[] = {{false, true, 0, 0}, {false, true, 2, 26}, {false, false, 0, 39},
                        {true, true, 0, 52}, {true, true, 2, 78},  {true, false, 2, 91}};
  for (const Case& c : cases) {
    o.Enabled(c.enabled);
    o.Value(c.value);
    o.DrawControl(c.state, true);
    EXPECT_EQ(o.shownCellY(), c.cellY);
  }
  // The selected cell's dot shows in the middle of the box, blended over the background.
  o.Enabled(true);
  auto centre = [&] {
    const win::WindowSurface* s = win::windowSurface(o.hWnd());
    return s->pixels[size_t(o.boxRect().top + 6) * s->width + 6];
  };
  o.Value(false);
  const std::uint32_t clear = centre();
  o.Value(true);
  EXPECT_NE(centre(), clear);
  EXPECT_EQ(centre() >> 24, 0xFFu);
}

TEST_F(OptionCheck, MouseLeaveNoticeDrawsTheNormalCellOnce) {
  TestCheck& chk = form().chk;
  chk.Value(1);
  const int draws = chk.drawCount();
  win::SendMessage(chk.hWnd(), win::WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(chk.drawCount(), draws + 1);
  EXPECT_EQ(chk.shownCellY(), 52);
  EXPECT_EQ(form().log, u"leave;");
}

TEST_F(OptionCheck, HoverShowsHotCellUntilTheMouseLeaves) {
  TestCheck& chk = form().chk;
  chk.Value(1);
  hover(chk.hWnd(), 20, 5);
  ASSERT_TRUE(chk.hovering());
  EXPECT_EQ(chk.shownCellY(), 65);
  const int draws = chk.drawCount();
  hover(chk.hWnd(), 22, 6);
  EXPECT_EQ(chk.drawCount(), draws); // the hot cell is already shown
  QCursor::setPos(-100, -100);
  win::SendMessage(chk.hWnd(), win::WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(chk.hovering());
  EXPECT_EQ(chk.shownCellY(), 52);
  EXPECT_EQ(form().log, u"leave;");
}

TEST_F(OptionCheck, FocusAppliesTheGroupRuleWithinOneContainer) {
  OptForm& f = form();
  // Setting Value by code leaves the others alone.
  f.optB.Value(true);
  EXPECT_TRUE(f.optA.Value());
  f.optB.Value(false);

  win::SetFocus(f.optB.hWnd());
  forms::DoEvents();
  EXPECT_TRUE(f.optB.Value());
  EXPECT_FALSE(f.optA.Value());
  EXPECT_FALSE(f.optC.Value());
  EXPECT_TRUE(f.optD.Value()); // on the form, another group
  EXPECT_EQ(f.log, u"optB;");

  win::SetFocus(f.optE.hWnd());
  forms::DoEvents();
  EXPECT_TRUE(f.optE.Value());
  EXPECT_FALSE(f.optD.Value());
  EXPECT_TRUE(f.optB.Value());
  EXPECT_EQ(f.log, u"optB;optE;");
}

TEST_F(OptionCheck, FocusOnASelectedOptionStillRaisesClick) {
  OptForm& f = form();
  win::SetFocus(f.chk.hWnd());
  forms::DoEvents();
  f.log.clear();
  win::SetFocus(f.optA.hWnd());
  forms::DoEvents();
  EXPECT_TRUE(f.optA.Value());
  EXPECT_EQ(f.log, u"optA;");
  EXPECT_TRUE(f.optA.hasFocus());
}

TEST_F(OptionCheck, ClicksAndSpaceToggleTheCheckBox) {
  OptForm& f = form();
  f.chk.Value(2);
  win::input::click(f.chk.hWnd());
  EXPECT_EQ(f.chk.Value(), 1);
  win::input::click(f.chk.hWnd());
  EXPECT_EQ(f.chk.Value(), 0);
  win::input::pressKey(f.chk.hWnd(), win::VK_SPACE);
  EXPECT_EQ(f.chk.Value(), 1);
  EXPECT_EQ(f.log, u"chk1;chk0;chk1;");
  // A mouse click on an option selects it without an event of its own; the focus raised one.
  win::input::click(f.optC.hWnd());
  EXPECT_TRUE(f.optC.Value());
  EXPECT_EQ(f.log, u"chk1;chk0;chk1;optC;");
  win::input::click(f.optC.hWnd());
  EXPECT_EQ(f.log, u"chk1;chk0;chk1;optC;");
}

TEST_F(OptionCheck, DisabledControlsIgnoreClicks) {
  OptForm& f = form();
  f.chk.Enabled(false);
  win::input::click(f.chk.hWnd());
  EXPECT_EQ(f.chk.Value(), 0);
  EXPECT_EQ(f.chk.shownCellY(), 39);
}

TEST_F(OptionCheck, DisableRefreshStopsDrawingUntilRefreshOrAlign) {
  TestCheck& chk = form().chk;
  chk.DisableRefresh();
  const int draws = chk.drawCount();
  chk.Value(1);
  chk.Caption(u"Other");
  EXPECT_EQ(chk.drawCount(), draws);
  chk.Align(1); // Align refreshes, which switches drawing on
  EXPECT_EQ(chk.drawCount(), draws + 1);
  EXPECT_EQ(chk.shownCellY(), 52);
  EXPECT_EQ(chk.boxRect().left, 100 - 14);
  EXPECT_EQ(chk.captionRect().left, 1);
}

TEST_F(OptionCheck, CaptionLayoutAndAccessKey) {
  TestCheck& chk = form().chk;
  EXPECT_EQ(chk.AccessKeys(), u"l");
  EXPECT_EQ(chk.boxRect().left, 0);
  EXPECT_EQ(chk.boxRect().top, (17 - 13) / 2);
  EXPECT_EQ(chk.captionRect().left, 16);
  EXPECT_GT(chk.captionRect().right, 16);
  EXPECT_LE(chk.captionRect().right, 100 - 2);
  // The access key clicks the control.
  form().log.clear();
  win::input::pressKey(form().hWnd(), 'L', false, false, true);
  forms::DoEvents();
  EXPECT_EQ(chk.Value(), 1);
}

// An access key pressed in another control moves the focus to its control first, so a focus
// arrival by access key applies the option group's rule, and then presses the control.
TEST_F(OptionCheck, AccessKeysMoveTheFocusThenPress) {
  OptForm& f = form();
  const win::HWND text = f.control<forms::TextBox>(u"txt").hWnd();
  struct Case {
    char key;
    forms::Control& target;
    std::u16string log;
  };
  const Case cases[] = {
      {'B', f.optB, u"optB;"}, // the focus selects and raises Click; the press adds no event
      {'A', f.optA, u"optA;"},
      {'L', f.chk, u"chk1;"}, // the focus only redraws; the press toggles and raises Click
      {'L', f.chk, u"chk0;"},
  };
  for (const Case& c : cases) {
    win::SetFocus(text);
    forms::DoEvents();
    ASSERT_EQ(win::GetFocus(), text);
    f.log.clear();
    win::input::pressKey(text, c.key, false, false, true);
    forms::DoEvents();
    EXPECT_EQ(win::GetFocus(), c.target.hWnd()) << c.key;
    EXPECT_EQ(f.log, c.log) << c.key;
    if (&c.target == &f.optB) {
      EXPECT_TRUE(f.optB.Value());
      EXPECT_FALSE(f.optA.Value()) << "the group keeps one option selected";
      EXPECT_TRUE(f.optB.hasFocus());
    } else if (&c.target == &f.optA) {
      EXPECT_TRUE(f.optA.Value());
      EXPECT_FALSE(f.optB.Value());
    }
  }
  EXPECT_TRUE(f.chk.hasFocus());
  // The key of the control that has the focus already presses it and nothing more.
  f.log.clear();
  win::input::pressKey(f.chk.hWnd(), 'L', false, false, true);
  forms::DoEvents();
  EXPECT_EQ(f.log, u"chk1;");
  // A disabled control neither takes the focus nor reacts.
  f.optB.Enabled(false);
  win::SetFocus(text);
  forms::DoEvents();
  f.log.clear();
  win::input::pressKey(text, 'B', false, false, true);
  forms::DoEvents();
  EXPECT_EQ(win::GetFocus(), text);
  EXPECT_EQ(f.log, u"");
  EXPECT_TRUE(f.optA.Value());
}

TEST(MarkAccessKey, FirstSingleAmpersandRule) {
  struct Case {
    const char16_t* caption;
    char16_t key;
  };
  const Case cases[] = {{u"&Latin", u'l'}, {u"&&x", 0},      {u"a&&b&c", u'c'},
                        {u"abc&", 0},      {u"&", 0},        {u"x", 0},
                        {u"&&a&&b&c", 0},  {u"a&&&b", u'b'}, {u"&Кириллица", u'к'},
                        {u"no key", 0},    {u"&&a&", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(controls::markAccessKey(c.caption), c.key);
}

TEST_F(OptionCheck, PersistsTenKeysInOrder) {
  forms::PropertyBag bag = form().chk.writeProperties();
  std::u16string keys;
  for (const auto& [k, v] : bag.values())
    keys += k + u",";
  EXPECT_EQ(keys, u"Align,Caption,Enabled,Font,ShowFocusRect,BackColor,ForeColor,MousePointer,"
                  u"MouseIcon,Value,");
}

} // namespace
