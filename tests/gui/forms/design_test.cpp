// Window designs and the property store of user controls.
#include "platform/codepage/codepage.h"
#include "platform/forms/design.h"
#include "platform/forms/numeric.h"
#include "platform/forms/property_bag.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// The design packs one case each into a few lines: a "#" line before Begin, a doubled quote and an
// "=" inside quoted text, a hex value closed by "&", a negative number, a value made of
// comma-separated parts, and blocks nested two deep.
TEST(Design, ReadsNestedBlocksQuotedTextsAndNumbers) {
  const DesignBlock d = parseDesign(R"(# a window
Begin Form F
  Caption = "Say ""hi"" = now"
  BackColor = &H0000FFFF&
  Begin Frame Fr
    Left = -120
    Begin Label L
      Font = "Comic Sans MS", 18, Bold
    End
  End
End
)");
  EXPECT_EQ(d.type, u"Form");
  // The lookup ignores case, so "caption" finds the Caption line. The doubled quotes read back as
  // one quote each, and the "=" inside the quotes stays in the text.
  EXPECT_EQ(d.find(u"caption")->text, u"Say \"hi\" = now");
  // &H0000FFFF& is read as hexadecimal, so the value is 0xFFFF (65535).
  EXPECT_EQ(designLong(*d.find(u"BackColor")), 0xFFFF);
  ASSERT_EQ(d.children.size(), 1u);
  EXPECT_EQ(designLong(*d.children[0].find(u"Left")), -120);
  const auto font = designFont(*d.children[0].children[0].find(u"Font"));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Name, u"Comic Sans MS");
  EXPECT_EQ(font->Size, 18);
  EXPECT_TRUE(font->Bold);
  // Written back and read again it is the same design.
  EXPECT_EQ(formatDesign(parseDesign(formatDesign(d))), formatDesign(d));
}

TEST(Design, MalformedDesignsNameTheirLine) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"Begin Form F\n  Caption = \"open\nEnd\n", "line 2"},
      {"Begin Form F\n  nothing here\nEnd\n", "line 2"},
      {"Begin Form F\n", "missing End"},
      {"End\n", "line 1"},
      {"Begin Form\nEnd\n", "line 1"},
  };
  for (const auto& c : cases) {
    try {
      parseDesign(c.text);
      // Reached only when parseDesign returned instead of throwing.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

TEST(PropertyBag, MissingOrUnreadableKeysGiveTheDefaultAndDefaultsAreNotWritten) {
  // "nonsense" cannot be read as a colour, so the BackColor read below falls back to its default.
  PropertyBag bag({{u"Enabled", bareValue(u"False")}, {u"BackColor", bareValue(u"nonsense")}});
  EXPECT_FALSE(bag.ReadProperty(u"Enabled", true));
  EXPECT_EQ(bag.ReadProperty(u"BackColor", std::uint32_t(0xE6E6E6)), 0xE6E6E6u);
  EXPECT_EQ(bag.ReadProperty(u"Caption", u"dflt"), u"dflt");

  PropertyBag out;
  // WriteProperty takes the value and then its default. Caption, PicOpacity and a true Enabled
  // equal their defaults and store nothing. Only Enabled=false and BackColor differ, which gives
  // the two stored values.
  out.WriteProperty(u"Caption", std::u16string(u"x"), std::u16string(u"x"));
  out.WriteProperty(u"Enabled", false, true);
  out.WriteProperty(u"PicOpacity", 1.0f, 1.0f);
  out.WriteProperty(u"BackColor", std::uint32_t(0x80000005), std::uint32_t(0xE6E6E6));
  ASSERT_EQ(out.values().size(), 2u);
  EXPECT_FALSE(out.ReadProperty(u"Enabled", true));
  EXPECT_EQ(out.ReadProperty(u"BackColor", std::uint32_t(0)), 0x80000005u);
  // Writing the default later removes the stored value again.
  out.WriteProperty(u"Enabled", true, true);
  EXPECT_FALSE(out.contains(u"Enabled"));
}

// A text is numeric only if all of it converts. Blanks around the number, a sign, thousands
// commas, "$", &H, &O and a leading "." are accepted. Leftover text, a bare sign or prefix, an
// exponent with no digits, a 9 after &O, two points and a blank between digits are refused.
TEST(IsNumeric, AcceptsWhatTheNumberConversionAcceptsWhole) {
  const struct {
    const char16_t* text;
    bool numeric;
  } cases[] = {
      {u"7900", true},   {u" 12 ", true},    {u"-3.5e1", true}, {u"1,000", true}, {u"&H1F", true},
      {u"&O17", true},   {u"$5", true},      {u"+7", true},     {u"", false},     {u" ", false},
      {u"+", false},     {u"123abc", false}, {u"1e", false},    {u"&H", false},   {u"&O9", false},
      {u"1.2.3", false}, {u"7 9", false},    {u".5", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNumeric(c.text), c.numeric) << win::toUtf8(c.text);
}

} // namespace
