/*
 * Tests how skinned controls store their properties. writeProperties returns a bag of keys with
 * text values, and the tests check which keys appear, in what order and with what text. A second
 * control loaded from a design built from that bag must read the same values back. The file also
 * covers the button's picture-size rules, font conversion, the hover-tracking check at load, how
 * ForeColor depends on the container, and MouseMove on the text box.
 */
#include "controls/aero_text_box.h"
#include "controls_fixture.h"
#include "platform/window/window_modules.h"

namespace controlstest {
namespace {

// Keys come in the order values() yields them, which is the written order that the tests compare.
std::vector<std::u16string> keys(const forms::PropertyBag& bag) {
  std::vector<std::u16string> out;
  for (const auto& [k, v] : bag.values())
    out.push_back(k);
  return out;
}

std::u16string text(const forms::PropertyBag& bag, std::u16string_view key) {
  for (const auto& [k, v] : bag.values())
    if (k == key)
      return v.text;
  return u"<none>";
}

TEST_F(ControlsTest, ButtonWritesOnlyChangedKeysInItsOrder) {
  auto& b = form().cmdGo;
  // cmdGo's design sets only Caption and HandPointer away from their defaults, so only those two
  // are written.
  EXPECT_EQ(keys(b.writeProperties()), (std::vector<std::u16string>{u"Caption", u"HandPointer"}));
  b.ButtonShape(3);
  b.MaskColor(0xFF00FF);
  b.PictureOpacity(50); // no picture: kept, but stored as a fraction
  b.UseMaskColor(false);
  b.CheckBoxMode(true);
  b.Value(true);
  const forms::PropertyBag bag = b.writeProperties();
  // Several setters store under shorter key names: CheckBoxMode under CheckBox, PictureOpacity
  // under PicOpacity, and UseMaskColor under UseMask.
  EXPECT_EQ(keys(bag),
            (std::vector<std::u16string>{u"ButtonShape", u"Caption", u"CheckBox", u"HandPointer",
                                         u"MaskColor", u"PicOpacity", u"UseMask", u"Value"}));
  EXPECT_EQ(text(bag, u"ButtonShape"), u"3");
  EXPECT_EQ(b.PictureOpacity(), 50);
  // Read back by a second button, the values come out the same.
  const std::string design = "Begin Form Copy\n  Begin AeroButton c\n" + [&] {
    std::string lines;
    for (const auto& [k, v] : bag.values()) {
      lines += "    " + win::toUtf8(k) + " = ";
      lines += v.quoted ? "\"" + win::toUtf8(v.text) + "\"" : win::toUtf8(v.text);
      lines += "\n";
    }
    return lines;
  }() + "  End\nEnd\n";
  forms::Form copy(u"Copy", design);
  copy.Show();
  auto& c = copy.control<controls::AeroButton>(u"c");
  EXPECT_EQ(c.ButtonShape(), 3);
  EXPECT_EQ(c.MaskColor(), 0xFF00FFu);
  EXPECT_FALSE(c.UseMaskColor());
  EXPECT_TRUE(c.CheckBoxMode());
  EXPECT_TRUE(c.Value());
  EXPECT_EQ(c.Caption(), u"Go &now");
  // Writing from the copy gives the same keys, which shows that loading and writing round-trip.
  EXPECT_EQ(keys(c.writeProperties()), keys(bag));
  copy.Unload();
}

TEST_F(ControlsTest, PictureSizeRules) {
  auto& b = form().cmdNext;
  // Without a picture, PictureSize stays at 0, so the later call with 3 has no effect.
  b.PictureSize(0);
  EXPECT_EQ(b.PictureSize(), 0);
  EXPECT_EQ(b.PictureSizeW(), 0); // no picture: all three stay 0
  b.PictureSize(3);
  EXPECT_EQ(b.PictureSize(), 0);
  b.PictureNormal(forms::Picture::fromResource(u"PICTURE/CONTACTS"));
  // With a picture loaded, size 0 gives 30 by 30 and opacity 100. Size 2 gives 24, and going back
  // to 0 restores 30.
  EXPECT_EQ(b.PictureSizeW(), 30);
  EXPECT_EQ(b.PictureOpacity(), 100);
  b.PictureSize(2);
  EXPECT_EQ(b.PictureSizeH(), 24);
  b.PictureSize(0);
  EXPECT_EQ(b.PictureSizeH(), 30);
  // A pressed picture of another size switches to custom and keeps the size.
  b.PictureDown(forms::Picture::fromResource(u"EMOTICON/SMILE"));
  // This check runs only when the two pictures differ in width. In that case PictureSize becomes 5
  // while the width stays at 30.
  if (b.PictureDown().Width() != b.PictureNormal().Width()) {
    EXPECT_EQ(b.PictureSize(), 5);
    EXPECT_EQ(b.PictureSizeW(), 30);
  }
  // A direct width keeps the mode at 5.
  b.PictureSizeW(20);
  EXPECT_EQ(b.PictureSize(), 5);
  EXPECT_EQ(b.PictureSizeW(), 20);
  // No normal picture clears the others and the opacity.
  b.PictureNormal(forms::Picture());
  EXPECT_FALSE(b.PictureDown());
  EXPECT_EQ(b.PictureOpacity(), 0);
}

TEST_F(ControlsTest, GroupBoxAlwaysWritesItsColoursAndOmitsDefaults) {
  auto& g = form().control<controls::AeroGroupBox>(u"Group2");
  const forms::PropertyBag bag = g.writeProperties();
  // The group box writes its colour keys even when they are unset, in its own non-alphabetical
  // order that ends with Caption.
  EXPECT_EQ(keys(bag),
            (std::vector<std::u16string>{u"Appearance", u"BorderColor", u"BackColor", u"BackColor2",
                                         u"HeadColor1", u"HeadColor2", u"Caption"}));
  // -6579193 is written as its 32-bit pattern: -6579193 + 2^32 = 0xFF9B9C07.
  EXPECT_EQ(text(bag, u"BorderColor"), u"&HFF9B9C07&"); // -6579193 kept as it was
}

TEST_F(ControlsTest, TextBoxWritesItsKeysInOrder) {
  auto& t = form().txtPass;
  win::input::typeText(t.editWindow(), u"pw");
  const forms::PropertyBag bag = t.writeProperties();
  // PasswordChar comes before Text. txtMemo writes Text, MultiLine and ScrollBars in that order.
  EXPECT_EQ(keys(bag), (std::vector<std::u16string>{u"PasswordChar", u"Text"}));
  EXPECT_EQ(text(bag, u"Text"), u"pw");
  EXPECT_EQ(keys(form().txtMemo.writeProperties()),
            (std::vector<std::u16string>{u"Text", u"MultiLine", u"ScrollBars"}));
}

TEST(TextBoxFont, LogFontOfTheDesignSizes) {
  forms::Font f;
  f.Size = 8.25;
  f.Bold = true;
  win::LOGFONTA lf = controls::FontToLogFont(f);
  // Size 8.25 gives height -11 and size 9 gives -12. Bold gives weight 700, and Italic gives 0xFF.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(std::string(lf.lfFaceName), "MS Sans Serif");
  f.Size = 9;
  f.Italic = true;
  lf = controls::FontToLogFont(f);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfItalic, 0xFF);
}

TEST(ButtonHoverTracking, MissingServiceRaisesTheErrorAndHooksNothing) {
  win::useQt();
  // With both tracking flags off, Show does not throw, and the error text is kept on the control
  // where loadError returns it.
  win::setTrackingModulesForTests(false, false);
  const std::string design = "Begin Form NoTrack\n  Begin AeroButton b\n    Caption = \"x\"\n"
                             "  End\nEnd\n";
  forms::Form f(u"NoTrack", design);
  EXPECT_NO_THROW(f.Show()); // reported, not let into the event loop
  auto& b = f.control<controls::AeroButton>(u"b");
  EXPECT_EQ(b.loadError(), u"System does not support TrackMouseEvent.");
  // Turning only the second flag on is enough for loadError to stay empty.
  win::setTrackingModulesForTests(false, true); // comctl32's service alone is enough
  forms::Form g(u"NoTrack", design);
  g.Show();
  EXPECT_EQ(g.control<controls::AeroButton>(u"b").loadError(), u"");
  // Both flags are restored before unloading, so later tests find tracking available.
  win::setTrackingModulesForTests(true, true);
  f.Unload();
  g.Unload();
  forms::resetForTests();
}

TEST_F(ControlsTest, TextBoxReportsAMoveOnlyWhenThePositionChanges) {
  int moves = 0;
  form().txtName.MouseMove = [&](std::int16_t&, std::int16_t&, float&, float&) { ++moves; };
  const win::HWND e = form().txtName.editWindow();
  hover(e, 5, 5);
  // A move to the same point is counted only once.
  hover(e, 5, 5);
  EXPECT_EQ(moves, 1);
  hover(e, 6, 5); // along one axis
  EXPECT_EQ(moves, 2);
}

} // namespace
} // namespace controlstest

namespace controlstest {
namespace {

TEST(ControlAmbient, ComesFromTheContainerTheControlSitsOn) {
  win::useQt();
  const std::string design = R"(Begin Form Amb
  ForeColor = &H00FFFFFF&
  BackColor = &H004D&
  Begin AeroButton onForm
  End
  Begin Frame Frame1
    Width = 3000
    Height = 1000
    Begin AeroButton inFrame
    End
  End
  Begin AeroGroupBox Box
    Width = 3000
    Height = 1000
    BackColor = &H00112233&
    ForeColor = &H00FFFFFF&
    Begin AeroButton inBox
    End
  End
End
)";
  forms::Form f(u"Amb", design);
  f.Show();
  // A button directly on the form takes the form's ForeColor. Inside the Frame or the group box it
  // gets 0x80000012, even though Box sets white.
  EXPECT_EQ(f.control<controls::AeroButton>(u"onForm").ForeColor(), 0x00FFFFFFu);
  EXPECT_EQ(f.control<controls::AeroButton>(u"inFrame").ForeColor(), 0x80000012u);
  EXPECT_EQ(f.control<controls::AeroButton>(u"inBox").ForeColor(), 0x80000012u);
  // A button with no Caption key takes its own control name as its caption.
  EXPECT_EQ(f.control<controls::AeroButton>(u"inBox").Caption(), u"inBox");
  f.Unload();
  forms::resetForTests();
}

} // namespace
} // namespace controlstest
