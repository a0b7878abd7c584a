#include "controls_fixture.h"

#include <functional>

namespace controlstest {
namespace {

using win::RGB;

TEST_F(ControlsTest, ButtonDrawsItsNormalLookWithRoundedCorners) {
  const win::HWND h = form().cmdNext.hWnd();
  ASSERT_NE(win::GetFocus(), h);
  const win::RECT r = win::GetClientRect(h);
  ASSERT_EQ(r.width(), 100);
  ASSERT_EQ(r.height(), 25);
  EXPECT_EQ(form().cmdNext.currentState(), 0);
  EXPECT_EQ(pixel(h, 50, 0) & 0xFFFFFF, RGB(112, 112, 112));
  EXPECT_EQ(pixel(h, 1, 1), RGB(112, 112, 112));
  EXPECT_EQ(pixel(h, 3, 6), RGB(243, 243, 243));
  EXPECT_EQ(pixel(h, 3, 17), RGB(217, 217, 217));
  EXPECT_EQ(alpha(h, 0, 0), 0u) << "the region cuts the corner";
  EXPECT_EQ(alpha(h, 99, 24), 0u);
  EXPECT_EQ(alpha(h, 1, 0), 255u);
}

TEST_F(ControlsTest, ButtonClickRaisesEventsInOrderAndRightClickDoesNotClick) {
  win::input::click(form().cmdGo.hWnd());
  EXPECT_EQ(form().log, u"d1u1C");
  form().log.clear();
  win::input::click(form().cmdGo.hWnd(), -1, -1, 2);
  EXPECT_EQ(form().log, u"d2") << "no MouseUp, no Click for the right button";
  EXPECT_NE(form().cmdGo.currentState(), 2);
}

TEST_F(ControlsTest, ButtonDoubleClickShowsPressedAndRaisesNoSecondClick) {
  win::input::doubleClick(form().cmdGo.hWnd());
  EXPECT_EQ(form().log, u"d1u1CDu1");
  EXPECT_NE(form().cmdGo.currentState(), 2);
}

TEST_F(ControlsTest, ButtonSpaceClicksAndArrowsMoveTheFocus) {
  const win::HWND h = form().cmdGo.hWnd();
  form().cmdGo.SetFocus();
  win::processEvents();
  ASSERT_EQ(win::GetFocus(), h);
  // Space down and up: one click.
  win::input::pressKey(h, win::VK_SPACE);
  EXPECT_EQ(form().log, u"k C");
  form().log.clear();
  // Alt+Space does not press the button.
  win::input::pressKey(h, win::VK_SPACE, false, false, true);
  EXPECT_EQ(form().log.find(u'C'), std::u16string::npos);
  // The right arrow moves to the next control, without KeyDown.
  form().log.clear();
  win::input::pressKey(h, win::VK_RIGHT);
  win::processEvents();
  EXPECT_EQ(win::GetFocus(), form().cmdNext.hWnd());
  EXPECT_EQ(form().log, u"");
  win::input::pressKey(form().cmdNext.hWnd(), win::VK_LEFT);
  win::processEvents();
  EXPECT_EQ(win::GetFocus(), h);
}

TEST_F(ControlsTest, ButtonAccessKeyClicksAndDisabledButtonDoesNot) {
  EXPECT_EQ(form().cmdGo.AccessKeys(), u"n");
  win::input::pressKey(form().txtName.editWindow(), 'N', false, false, true);
  EXPECT_EQ(form().log, u"C");
  form().log.clear();
  form().cmdGo.Enabled(false);
  EXPECT_EQ(form().cmdGo.currentState(), 3);
  EXPECT_EQ(pixel(form().cmdGo.hWnd(), 50, 0), RGB(173, 178, 181));
  win::input::click(form().cmdGo.hWnd());
  win::input::pressKey(form().txtName.editWindow(), 'N', false, false, true);
  EXPECT_EQ(form().log, u"");
  form().cmdGo.Enabled(true);
  EXPECT_EQ(form().cmdGo.currentState(), 0);
}

// The access key takes the focus from the box it was typed in, then clicks: the focus ring shows
// on the button, and a toggle's key toggles it once.
TEST_F(ControlsTest, ButtonAccessKeyMovesTheFocusThenClicks) {
  const struct {
    char key;
    controls::AeroButton& button;
    std::u16string log;
  } cases[] = {
      {'N', form().cmdGo, u"C"}, {'T', form().cmdToggle, u"T1"}, {'T', form().cmdToggle, u"T0"}};
  for (const auto& c : cases) {
    const win::HWND edit = form().txtName.editWindow();
    win::SetFocus(edit);
    win::processEvents();
    ASSERT_EQ(win::GetFocus(), edit);
    form().log.clear();
    win::input::pressKey(edit, c.key, false, false, true);
    win::processEvents();
    EXPECT_EQ(win::GetFocus(), c.button.hWnd()) << c.key;
    EXPECT_EQ(form().log, c.log) << c.key;
    EXPECT_EQ(c.button.currentState(), 0) << "drawn normal, with the focus ring";
  }
}

// A button draws nothing while hidden; shown again, it shows what changed meanwhile.
TEST_F(ControlsTest, ButtonShownAgainDrawsWhatChangedWhileHidden) {
  const win::HWND h = form().cmdGo.hWnd();
  const std::uint32_t enabledLook = pixel(h, 50, 0);
  ASSERT_NE(enabledLook, RGB(173, 178, 181));
  form().cmdGo.Visible(false);
  form().cmdGo.Enabled(false);
  EXPECT_EQ(pixel(h, 50, 0), enabledLook) << "not drawn while hidden";
  form().cmdGo.Visible(true);
  EXPECT_EQ(pixel(h, 50, 0), RGB(173, 178, 181)) << "the disabled outline";
  form().cmdGo.Enabled(true);
  EXPECT_NE(pixel(h, 50, 0), RGB(173, 178, 181));
}

TEST_F(ControlsTest, CheckBoxModeTogglesValueBeforeClick) {
  win::input::click(form().cmdToggle.hWnd());
  win::input::click(form().cmdToggle.hWnd());
  EXPECT_EQ(form().log, u"T1T0");
  form().cmdToggle.Value(true);
  EXPECT_TRUE(form().cmdToggle.Value());
  form().cmdToggle.CheckBoxMode(false);
  EXPECT_FALSE(form().cmdToggle.Value());
  // A plain button set to True clicks and goes back to False.
  form().log.clear();
  form().cmdGo.Value(true);
  EXPECT_EQ(form().log, u"C");
  EXPECT_FALSE(form().cmdGo.Value());
}

TEST_F(ControlsTest, ButtonHoverAndOneLeavePerArming) {
  const win::HWND h = form().cmdGo.hWnd();
  hover(h, 10, 10);
  EXPECT_EQ(form().log, u"E");
  EXPECT_EQ(form().cmdGo.currentState(), 1);
  EXPECT_EQ(pixel(h, 50, 0), RGB(60, 127, 177));
  hover(h, 12, 10); // a move after the first is a MouseMove, not another MouseEnter
  EXPECT_EQ(form().log, u"E");
  // The cursor leaves: one MouseLeave for the one arming.
  QCursor::setPos(-100, -100);
  leave(h);
  EXPECT_EQ(form().cmdGo.currentState(), 0);
  EXPECT_EQ(form().log, u"EL");
  leave(h); // not armed again: nothing
  EXPECT_EQ(form().log, u"EL");
  // The next hover arms it again.
  hover(h, 10, 10);
  leave(h);
  EXPECT_EQ(form().log, u"ELEL");
}

// Minimised or hidden under the cursor, the button has lost it: the armed leave comes, once, and
// the button is normal again when it comes back.
TEST_F(ControlsTest, ButtonHoverEndsWhenItsWindowIsMinimisedOrHidden) {
  const win::HWND h = form().cmdGo.hWnd();
  const std::function<void()> goAway[] = {
      [this] { form().WindowState(forms::vbMinimized); },
      [this] { form().Hide(); },
      [this] { form().cmdGo.Visible(false); },
  };
  const std::function<void()> comeBack[] = {
      [this] { form().WindowState(forms::vbNormal); },
      [this] { form().Show(); },
      [this] { form().cmdGo.Visible(true); },
  };
  form().cmdNext.SetFocus(); // the focus ring would hide the hover's outline
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QCursor::setPos(-100, -100);
    win::processEvents();
    form().log.clear();
    hover(h, 10, 10);
    win::processEvents(); // the toolkit's own moves for the cursor's new place
    ASSERT_EQ(form().cmdGo.currentState(), 1);
    goAway[i]();
    win::processEvents();
    EXPECT_EQ(form().log, u"EL");
    comeBack[i]();
    win::processEvents();
    EXPECT_EQ(form().cmdGo.currentState(), 0);
    EXPECT_EQ(pixel(h, 50, 0) & 0xFFFFFF, RGB(112, 112, 112));
    leave(h); // the leave came already: nothing more
    EXPECT_EQ(form().log, u"EL");
  }
}

TEST_F(ControlsTest, FormDeactivationHidesTheFocusRing) {
  const win::HWND h = form().cmdGo.hWnd();
  form().cmdGo.SetFocus();
  win::processEvents();
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
  EXPECT_TRUE(form().cmdGo.parentActive());
  EXPECT_EQ(pixel(h, 1, 10), RGB(72, 216, 251));
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_INACTIVE, 0);
  EXPECT_FALSE(form().cmdGo.parentActive());
  EXPECT_EQ(pixel(h, 1, 10), RGB(255, 255, 255));
  EXPECT_EQ(pixel(h, 50, 0), RGB(112, 112, 112));
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
  EXPECT_EQ(pixel(h, 1, 10), RGB(72, 216, 251));
}

// Enter presses the form's default button and Esc its cancel button, through the button's
// access-key path, before the focused control sees the key; a box of several lines keeps Enter.
TEST_F(ControlsTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  SkinForm& f = form();
  const win::HWND name = f.txtName.editWindow();
  f.txtName.SetFocus();
  win::processEvents();
  f.log.clear();
  win::input::pressKey(name, win::VK_RETURN);
  EXPECT_NE(f.log.find(u"p\r"), std::u16string::npos) << "no default button: the box gets the key";

  f.cmdNext.Default(true);
  f.cmdGo.Cancel(true);
  const struct {
    const char* what;
    win::HWND target;
    int key;
    std::u16string log;
  } presses[] = {
      {"Enter in a box", name, win::VK_RETURN, u"N"},
      {"Esc in a box", name, win::VK_ESCAPE, u"C"},
      {"Enter on another button", f.cmdToggle.hWnd(), win::VK_RETURN, u"N"},
      {"Enter in a box of several lines", f.txtMemo.editWindow(), win::VK_RETURN, u""},
      {"Esc in a box of several lines", f.txtMemo.editWindow(), win::VK_ESCAPE, u"C"},
  };
  for (const auto& p : presses) {
    f.log.clear();
    win::input::pressKey(p.target, p.key);
    EXPECT_EQ(f.log, p.log) << p.what;
  }
  EXPECT_EQ(f.txtMemo.Text(), u"\r\n");

  // One default per form: the role moves; a disabled default button lets the key through.
  f.cmdGo.Default(true);
  EXPECT_FALSE(f.cmdNext.Default());
  f.cmdGo.Enabled(false);
  f.log.clear();
  win::input::pressKey(name, win::VK_RETURN);
  EXPECT_EQ(f.log.find(u'C'), std::u16string::npos);
  EXPECT_NE(f.log.find(u"p\r"), std::u16string::npos);
  f.cmdGo.Enabled(true);
  // A toggle button in either role ignores Enter and Esc.
  f.cmdToggle.Default(true);
  f.cmdToggle.Cancel(true);
  f.log.clear();
  win::input::pressKey(name, win::VK_RETURN);
  win::input::pressKey(name, win::VK_ESCAPE);
  EXPECT_EQ(f.log, u"");
  EXPECT_FALSE(f.cmdGo.Cancel());
}

// The default button shows the focus look without the focus while its form is active.
TEST_F(ControlsTest, TheDefaultButtonDrawsTheDefaultLook) {
  const win::HWND next = form().cmdNext.hWnd(), go = form().cmdGo.hWnd();
  form().txtName.SetFocus();
  win::processEvents();
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
  EXPECT_EQ(pixel(next, 1, 10), RGB(255, 255, 255));
  form().cmdNext.Default(true);
  EXPECT_EQ(pixel(next, 1, 10), RGB(72, 216, 251));
  EXPECT_EQ(pixel(next, 50, 0), RGB(60, 127, 177));
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_INACTIVE, 0);
  EXPECT_EQ(pixel(next, 1, 10), RGB(255, 255, 255));
  win::SendMessage(form().hWnd(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
  EXPECT_EQ(pixel(next, 1, 10), RGB(72, 216, 251));
  form().cmdGo.Default(true);
  EXPECT_EQ(pixel(next, 1, 10), RGB(255, 255, 255));
  EXPECT_EQ(pixel(go, 1, 10), RGB(72, 216, 251));
}

// The roles a window's design gives its buttons hold from its load.
TEST_F(ControlsTest, TheDesignGivesTheDefaultAndCancelRoles) {
  class Roles : public forms::Form {
  public:
    Roles()
        : forms::Form(u"Roles", R"(Begin Form Roles
  ClientWidth = 3000
  ClientHeight = 2000
  Begin AeroTextBox txt
    Width = 1500
    Height = 315
  End
  Begin AeroButton cmdOk
    Top = 600
    Width = 1200
    Height = 375
    Caption = "OK"
    Default = True
  End
  Begin AeroButton cmdCancel
    Top = 1200
    Width = 1200
    Height = 375
    Caption = "Cancel"
    Cancel = True
  End
End
)") {
      cmdOk.Click = [this] { log += u"O"; };
      cmdCancel.Click = [this] { log += u"X"; };
    }
    controls::AeroTextBox txt{this, u"txt"};
    controls::AeroButton cmdOk{this, u"cmdOk"};
    controls::AeroButton cmdCancel{this, u"cmdCancel"};
    std::u16string log;
  } roles;
  roles.Show();
  win::processEvents();
  EXPECT_TRUE(roles.cmdOk.Default());
  EXPECT_TRUE(roles.cmdCancel.Cancel());
  EXPECT_TRUE(roles.cmdOk.displaysAsDefault());
  win::input::pressKey(roles.txt.editWindow(), win::VK_RETURN);
  win::input::pressKey(roles.txt.editWindow(), win::VK_ESCAPE);
  EXPECT_EQ(roles.log, u"OX");
  roles.Unload();
}

TEST_F(ControlsTest, ButtonResizedBelowFifteenPixelsGrowsBack) {
  form().cmdGo.Move(150, 150, 150, 150); // 10 x 10 pixels
  win::processEvents();
  const win::RECT r = win::GetClientRect(form().cmdGo.hWnd());
  EXPECT_EQ(r.width(), 15);
  EXPECT_EQ(r.height(), 15);
}

} // namespace
} // namespace controlstest
