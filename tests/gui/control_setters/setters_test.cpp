// What each control's setters tell the property store: the keys they mark changed, in order,
// and the setters that mark nothing (font attributes, the scroll bar and the list box).
#include "controls/aero_scrollbar.h"
#include "controls/controls.h"
#include "platform/forms/error.h"
#include "platform/forms/forms.h"
#include "platform/window/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The design the test form loads: one control of each kind, each block named as the member that
// binds to it below. The button starts with HandPointer = True, so the later MousePointer case has
// a hand to turn off.
const char* kDesign = R"(Begin Form SetterForm
  Caption = "Setters"
  ClientWidth = 6000
  ClientHeight = 4500
  Begin AeroButton cmd
    Left = 150
    Top = 150
    Width = 1500
    Height = 375
    Caption = "Go"
    HandPointer = True
  End
  Begin AeroGroupBox grp
    Left = 150
    Top = 600
    Width = 1500
    Height = 900
    Caption = "Group"
  End
  Begin AeroTextBox txt
    Left = 1800
    Top = 150
    Width = 1500
    Height = 315
  End
  Begin AeroCheckBox chk
    Left = 1800
    Top = 600
    Width = 1500
    Height = 255
    Caption = "Check"
  End
  Begin AeroOptionButton opt
    Left = 1800
    Top = 900
    Width = 1500
    Height = 255
    Caption = "Option"
  End
  Begin AeroScrollbar bar
    Left = 3450
    Top = 150
    Width = 255
    Height = 1500
  End
  Begin AeroListBox lst
    Left = 3900
    Top = 150
    Width = 1500
    Height = 1500
  End
End
)";

// Each member is built with the form and the name of its block in kDesign, so every control reads
// its starting properties from that design.
class SetterForm : public forms::Form {
public:
  SetterForm() : forms::Form(u"SetterForm", kDesign) {}
  controls::AeroButton cmd{this, u"cmd"};
  controls::AeroGroupBox grp{this, u"grp"};
  controls::AeroTextBox txt{this, u"txt"};
  controls::AeroCheckBox chk{this, u"chk"};
  controls::AeroOptionButton opt{this, u"opt"};
  controls::AeroScrollbar bar{this, u"bar"};
  controls::AeroListBox lst{this, u"lst"};
};

using Keys = std::vector<std::u16string>;

// The control is held by reference, so every case acts on the form's own live control. The marked
// field lists, in order, exactly the keys that this one setter should append.
struct SetterCase {
  const char* name;
  forms::UserControl& control;
  std::function<void()> set;
  Keys marked;
};

// Widens nothing and drops each unit's high byte; it is used only to print keys in failure
// messages, and all the keys here are plain ASCII.
std::string narrow(const std::u16string& s) {
  return std::string(s.begin(), s.end());
}

// Runs the cases one after another on the same controls, so each case sees the state left by the
// ones before it. Counting the keys just before the call lets the check see only what this setter
// appended. For example, with 9 keys before and MousePointer appending HandPointer then
// MousePointer, the tail is exactly those two.
void expectMarks(const std::vector<SetterCase>& cases) {
  for (const SetterCase& c : cases) {
    const std::size_t before = c.control.changedProperties().size();
    c.set();
    const Keys& all = c.control.changedProperties();
    // The tail starts at the old count, which holds only while setters append to the store and
    // never remove from it.
    const Keys marked(all.begin() + std::ptrdiff_t(before), all.end());
    std::string got;
    for (const auto& k : marked)
      got += narrow(k) + " ";
    EXPECT_EQ(marked, c.marked) << c.name << ": marked " << got;
  }
}

class SettersTest : public ::testing::Test {
protected:
  // The form is shown and its events are run before any case, so the setters act on a control that
  // is up and running.
  void SetUp() override {
    win::useQt();
    form().Show();
    win::processEvents();
  }
  // The form instance is dropped after each test, so the next test gets the form from its design
  // rather than what this test changed.
  void TearDown() override { forms::resetForTests(); }
  static SetterForm& form() { return forms::instance<SetterForm>(); }
};

// The store keeps each changed key once, so every case below marks keys not marked before.
TEST_F(SettersTest, PushButtonMarksTheKeysOfWhatItStores) {
  controls::AeroButton& b = form().cmd;
  // A copy of the button's font with only its size changed, so Font(font) is handed a value that
  // differs from the current one.
  forms::Font font = b.Font();
  font.Size = 12;
  expectMarks({
      {"BackColor", b, [&] { b.BackColor(0x102030); }, {u"BackColor"}},
      {"ButtonShape", b, [&] { b.ButtonShape(1); }, {u"ButtonShape"}},
      {"Caption", b, [&] { b.Caption(u"&Send"); }, {u"Caption"}},
      {"Font", b, [&] { b.Font(font); }, {u"Font"}},
      {"FontBold", b, [&] { b.FontBold(true); }, {}},
      {"FontName", b, [&] { b.FontName(u"Tahoma"); }, {}},
      {"ForeColor", b, [&] { b.ForeColor(0x405060); }, {u"ForeColor"}},
      {"MaskColor", b, [&] { b.MaskColor(0xFF00FF); }, {u"MaskColor"}},
      {"MousePointer turns the hand off",
       b,
       [&] { b.MousePointer(2); },
       {u"HandPointer", u"MousePointer"}},
      {"PictureAlignment", b, [&] { b.PictureAlignment(1); }, {u"PicAlign"}},
      {"PictureOpacity", b, [&] { b.PictureOpacity(5); }, {u"PicOpacity"}},
      {"PictureSizeH", b, [&] { b.PictureSizeH(20); }, {u"PicSize", u"PicSizeH"}},
      {"PictureSizeW", b, [&] { b.PictureSizeW(30); }, {u"PicSizeW"}},
      {"UseMaskColor", b, [&] { b.UseMaskColor(false); }, {u"UseMask"}},
      {"Value", b, [&] { b.Value(false); }, {u"Value"}},
      {"Enabled", b, [&] { b.Enabled(false); }, {u"Enabled"}},
  });
  EXPECT_EQ(b.BackColor(), 0x102030u);
  // The ampersand in "&Send" makes S the access key, and it reads back lower-case.
  EXPECT_EQ(b.AccessKeys(), u"s");
  // MousePointer(2) turned the design's hand pointer off, which is why that case marks HandPointer
  // before MousePointer.
  EXPECT_FALSE(b.HandPointer());
  EXPECT_EQ(b.MousePointer(), 2);
  // The 5 that was set was raised to the bottom of the range.
  EXPECT_EQ(b.PictureOpacity(), 10); // limited to 10..100
  EXPECT_EQ(b.PictureSize(), 5);     // a custom size
  EXPECT_FALSE(b.UseMaskColor());
}

TEST_F(SettersTest, PushButtonLeavingCheckBoxModeClearsAndMarksValue) {
  controls::AeroButton& b = form().cmd;
  expectMarks({
      {"CheckBoxMode on", b, [&] { b.CheckBoxMode(true); }, {u"CheckBox"}},
      {"Value in CheckBoxMode", b, [&] { b.Value(true); }, {u"Value"}},
  });
  // Value only stays true while the button is in check-box mode. On a plain button, setting True
  // clicks and goes back to False.
  ASSERT_TRUE(b.Value());
  // This snapshot is taken while Value is still set, so it shows the key present before the mode
  // is left.
  const forms::PropertyBag before = b.writeProperties();
  // Leaving check-box mode clears Value, and the next write no longer carries it.
  b.CheckBoxMode(false);
  EXPECT_FALSE(b.Value());
  EXPECT_FALSE(b.writeProperties().contains(u"Value"));
  EXPECT_TRUE(before.contains(u"Value"));
}

TEST_F(SettersTest, GroupBoxMarksEveryKeyItSets) {
  controls::AeroGroupBox& g = form().grp;
  expectMarks({
      {"Alignment", g, [&] { g.Alignment(2); }, {u"Alignment"}},
      {"Appearance", g, [&] { g.Appearance(1); }, {u"Appearance"}},
      {"BorderColor", g, [&] { g.BorderColor(1); }, {u"BorderColor"}},
      {"BackColor", g, [&] { g.BackColor(2); }, {u"BackColor"}},
      {"BackColor2", g, [&] { g.BackColor2(3); }, {u"BackColor2"}},
      {"HeadColor1", g, [&] { g.HeadColor1(4); }, {u"HeadColor1"}},
      {"HeadColor2", g, [&] { g.HeadColor2(5); }, {u"HeadColor2"}},
      {"HeaderHeight", g, [&] { g.HeaderHeight(30); }, {u"HeaderHeight"}},
      {"ForeColor", g, [&] { g.ForeColor(6); }, {u"ForeColor"}},
      {"Enabled", g, [&] { g.Enabled(false); }, {u"Enabled"}},
      {"Font", g, [&] { g.Font(g.Font()); }, {u"Font"}},
      {"Caption", g, [&] { g.Caption(u"Other"); }, {u"Caption"}},
  });
  // The group box stores what it marks, and the values read back as set.
  EXPECT_EQ(g.HeaderHeight(), 30);
  EXPECT_EQ(g.Caption(), u"Other");
}

TEST_F(SettersTest, TextBoxMarksWhatItStoresAndRefusesScrollBarsWhileRunning) {
  controls::AeroTextBox& t = form().txt;
  expectMarks({
      {"BackColor", t, [&] { t.BackColor(1); }, {u"BackColor"}},
      {"ForeColor", t, [&] { t.ForeColor(2); }, {u"ForeColor"}},
      {"Enabled", t, [&] { t.Enabled(false); }, {u"Enabled"}},
      {"Font", t, [&] { t.Font(t.Font()); }, {u"Font"}},
      {"PasswordChar", t, [&] { t.PasswordChar(u"#$"); }, {u"PasswordChar"}},
      {"Text", t, [&] { t.Text(u"abc"); }, {u"Text"}},
      {"MultiLine", t, [&] { t.MultiLine(true); }, {u"MultiLine"}},
      {"BorderStyle", t, [&] { t.BorderStyle(0); }, {u"BorderStyle"}},
      {"ScrollBars",
       t,
       [&] {
         // This stays 0 if nothing is thrown, so a setter that accepts the call fails this check
         // with 0.
         int number = 0;
         try {
           t.ScrollBars(2);
         } catch (const forms::Error& e) {
           number = e.Number;
         }
         // This is the error the setter raises while the program runs. The case expects no key to
         // be marked, and the check at the end shows the value stayed at 0.
         EXPECT_EQ(number, 382);
       },
       {}},
  });
  // Only the first character of "#$" is kept.
  EXPECT_EQ(t.PasswordChar(), u"#");
  EXPECT_EQ(t.Text(), u"abc");
  EXPECT_EQ(t.ScrollBars(), 0);
}

TEST_F(SettersTest, CheckBoxAndOptionButtonMarkAllButTheFontAttributes) {
  // Both controls are driven through their shared base, so the same setters and the same expected
  // keys apply to each. FontBold and FontSize mark nothing, while Font does.
  for (controls::AeroMarkControl* m : {static_cast<controls::AeroMarkControl*>(&form().chk),
                                       static_cast<controls::AeroMarkControl*>(&form().opt)}) {
    expectMarks({
        {"Align", *m, [&] { m->Align(1); }, {u"Align"}},
        {"BackColor", *m, [&] { m->BackColor(1); }, {u"BackColor"}},
        {"ForeColor", *m, [&] { m->ForeColor(2); }, {u"ForeColor"}},
        {"Caption", *m, [&] { m->Caption(u"&Yes"); }, {u"Caption"}},
        {"Enabled", *m, [&] { m->Enabled(false); }, {u"Enabled"}},
        {"Font", *m, [&] { m->Font(m->Font()); }, {u"Font"}},
        {"FontBold", *m, [&] { m->FontBold(true); }, {}},
        {"FontSize", *m, [&] { m->FontSize(10); }, {}},
        {"ShowFocusRect", *m, [&] { m->ShowFocusRect(false); }, {u"ShowFocusRect"}},
        {"MousePointer", *m, [&] { m->MousePointer(2); }, {u"MousePointer"}},
        {"MouseIcon", *m, [&] { m->MouseIcon(forms::Picture()); }, {u"MouseIcon"}},
    });
    // The ampersand in "&Yes" gives "y".
    EXPECT_EQ(m->AccessKeys(), u"y");
    EXPECT_FALSE(m->Enabled());
  }
  // Value takes a number on the check box and a bool on the option button, so these two cases run
  // outside the shared loop.
  expectMarks({{"check box Value", form().chk, [&] { form().chk.Value(2); }, {u"Value"}},
               {"option Value", form().opt, [&] { form().opt.Value(true); }, {u"Value"}}});
}

TEST_F(SettersTest, ScrollBarAndListBoxSettersMarkNothing) {
  controls::AeroScrollbar& s = form().bar;
  controls::AeroListBox& l = form().lst;
  expectMarks({
      {"Max", s, [&] { s.Max(50); }, {}},
      {"Min", s, [&] { s.Min(5); }, {}},
      {"Value", s, [&] { s.Value(20); }, {}},
      {"SmallChange", s, [&] { s.SmallChange(2); }, {}},
      {"LargeChange", s, [&] { s.LargeChange(0); }, {}},
      {"Orientation", s, [&] { s.Orientation(3); }, {}},
      {"ShowButtons", s, [&] { s.ShowButtons(false); }, {}},
      {"BackNormal", l, [&] { l.BackNormal(0xEEEEEE); }, {}},
      {"FontSelected", l, [&] { l.FontSelected(0x123456); }, {}},
      {"ItemHeightAuto", l, [&] { l.ItemHeightAuto(false); }, {}},
      {"ItemTextLeft", l, [&] { l.ItemTextLeft(4); }, {}},
      {"HoverSelection", l, [&] { l.HoverSelection(true); }, {}},
  });
  // The scroll bar adjusts what it is given without marking anything: LargeChange(0) reads back 1,
  // and Orientation(3) reads back 1.
  EXPECT_EQ(s.LargeChange(), 1);
  EXPECT_EQ(s.Orientation(), 1);
  // The list box keeps the colour it was given, even though no key was marked.
  EXPECT_EQ(l.BackNormal(), 0xEEEEEEu);
}

} // namespace
