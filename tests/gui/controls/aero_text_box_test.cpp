/*
 * Tests the skinned text box on the fixture's shown form by comparing the event codes that
 * SkinForm's handlers append to log, the box's Text, and what the toolkit widget and window
 * surface show. The tests cover typing and set-by-code text, the length cap, mouse release,
 * password masking, the multi-line widget's settings and the border geometry.
 */
#include "controls_fixture.h"
#include "platform/forms/error.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace controlstest {
namespace {

// Casts the toolkit widget behind an edit window to QLineEdit, which gives null when the widget is
// of another class, such as the multi-line box's QPlainTextEdit.
QLineEdit* lineEdit(win::HWND edit) {
  return qobject_cast<QLineEdit*>(win::widgetOfWindow(edit));
}

TEST_F(ControlsTest, TextBoxChangeSeesTheTextBeforeTheKey) {
  win::input::typeText(form().txtName.editWindow(), u"hi");
  // Each typed key logs Change as "c[...]" and then KeyPress as "p" plus the key. The bracket
  // holds Text as the handler reads it, so "c[]ph" is followed by "c[h]pi".
  EXPECT_EQ(form().log, u"c[]phc[h]pi");
  EXPECT_EQ(form().txtName.Text(), u"hi");
  form().log.clear();
  form().txtName.Text(u"set by code");
  // Setting Text from code must leave log empty, so a handler may write Text without raising
  // Change.
  EXPECT_EQ(form().log, u"") << "no Change for text set by code";
  EXPECT_EQ(form().txtName.Text(), u"set by code");
  // Backspace is a character too.
  win::input::pressKey(form().txtName.editWindow(), win::VK_BACK);
  // Change still sees the whole "set by code" before the backspace, and KeyPress then logs the
  // backspace character itself.
  EXPECT_EQ(form().log, u"c[set by code]p\b");
}

TEST_F(ControlsTest, TextBoxTextIsCutToItsBuffer) {
  form().txtName.Text(std::u16string(40000, u'x'));
  EXPECT_EQ(form().txtName.Text().size(), 32766u); // 32767 bytes with the terminating zero
}

TEST_F(ControlsTest, TextBoxMouseReleaseRaisesMouseUpThenClick) {
  // "u2K" shows MouseUp reporting button 2, followed by Click.
  win::input::click(form().txtName.editWindow(), -1, -1, 2);
  EXPECT_EQ(form().log, u"u2K");
}

TEST_F(ControlsTest, PasswordCharacterMasksTheText) {
  QLineEdit* e = lineEdit(form().txtPass.editWindow());
  ASSERT_NE(e, nullptr);
  win::input::typeText(form().txtPass.editWindow(), u"ab");
  EXPECT_EQ(form().txtPass.Text(), u"ab");
  EXPECT_EQ(e->displayText(), QString("**"));
  // An empty PasswordChar turns masking off. A longer string keeps only its first character, so
  // "#x" reads back as "#" and masks both typed characters.
  form().txtPass.PasswordChar(u"");
  EXPECT_EQ(e->displayText(), QString("ab"));
  form().txtPass.PasswordChar(u"#x");
  EXPECT_EQ(form().txtPass.PasswordChar(), u"#");
  EXPECT_EQ(e->displayText(), QString("##"));
}

TEST_F(ControlsTest, MultiLineBoxWrapsWithAVerticalScrollBar) {
  auto* e = qobject_cast<QPlainTextEdit*>(win::widgetOfWindow(form().txtMemo.editWindow()));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_NE(lineEdit(form().txtName.editWindow()), nullptr) << "a single-line box";
  // The scroll-bar style is fixed while running.
  try {
    // Changing ScrollBars at run time throws forms::Error number 382 and leaves the value at 2,
    // the value from kDesign.
    form().txtMemo.ScrollBars(0);
    FAIL() << "no error";
  } catch (const forms::Error& err) {
    EXPECT_EQ(err.Number, 382);
  }
  EXPECT_EQ(form().txtMemo.ScrollBars(), 2);
}

TEST_F(ControlsTest, TextBoxBorderRegionAndEditPlace) {
  const win::HWND h = form().txtName.hWnd();
  const win::RECT r = win::GetClientRect(h);
  ASSERT_EQ(r.width(), 100);
  ASSERT_EQ(r.height(), 21);
  // The midpoints of all four edges of the 100 x 21 client area carry the border colour.
  EXPECT_EQ(pixel(h, 50, 0), win::RGB(165, 172, 178));
  EXPECT_EQ(pixel(h, 0, 10), win::RGB(165, 172, 178));
  EXPECT_EQ(pixel(h, 99, 10), win::RGB(165, 172, 178));
  EXPECT_EQ(pixel(h, 50, 20), win::RGB(165, 172, 178));
  EXPECT_EQ(alpha(h, 0, 0), 0u) << "the rounded region cuts the corner";
  const win::RECT edit = win::GetWindowRect(form().txtName.editWindow());
  const win::RECT box = win::GetWindowRect(h);
  // The edit field sits one pixel inside on every side, giving 100 - 2 = 98 by 21 - 2 = 19. After
  // BorderStyle(0) it covers the whole box.
  EXPECT_EQ(edit.left - box.left, 1);
  EXPECT_EQ(edit.top - box.top, 1);
  EXPECT_EQ(edit.width(), 98);
  EXPECT_EQ(edit.height(), 19);
  form().txtName.BorderStyle(0);
  const win::RECT whole = win::GetWindowRect(form().txtName.editWindow());
  EXPECT_EQ(whole, box);
}

} // namespace
} // namespace controlstest
