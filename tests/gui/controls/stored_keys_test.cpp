// Every stored key of every skinned control, round-tripped: a design that sets each key to a
// value other than its default loads, the control writes the same keys back with the same values
// in its own order, and a second control reading that writes it again unchanged. A design with no
// keys writes back nothing but what the control always writes, and a control placed new takes
// its defaults.
#include "controls/aero_scrollbar.h"
#include "controls/controls.h"
#include "platform/forms/forms.h"
#include "platform/window/application.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace controlstest {
namespace {

using Keys = std::vector<std::pair<std::string, std::string>>; // key, value as the design holds it

Keys keysOf(const forms::PropertyBag& bag) {
  Keys out;
  for (const auto& [k, v] : bag.values())
    out.emplace_back(win::toUtf8(k),
                     v.quoted ? "\"" + win::toUtf8(v.text) + "\"" : win::toUtf8(v.text));
  return out;
}

std::string designOf(const std::string& type, const Keys& keys) {
  std::string d = "Begin Form Keys\n  Begin " + type + " c\n    Width = 1500\n    Height = 600\n";
  for (const auto& [k, v] : keys)
    d += "    " + k + " = " + v + "\n";
  return d + "  End\nEnd\n";
}

// What a control of that type writes after loading a design with these keys.
Keys writtenAfterLoading(const std::string& type, const Keys& keys) {
  forms::Form f(u"Keys", designOf(type, keys));
  f.Show();
  const Keys written = keysOf(f.control<forms::UserControl>(u"c").writeProperties());
  f.Unload();
  return written;
}

struct ControlKeys {
  std::string type;
  Keys everyKey; // every stored key at a value other than its default, in the written order
};

class StoredKeys : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { forms::resetForTests(); }
};

const char* kFont = "\"Tahoma\", 9.75, Bold, Italic";

TEST_F(StoredKeys, EveryKeyRoundTripsInTheControlsOrder) {
  // The check box and the option button share every key but their Value.
  auto markKeys = [](const char* caption, const char* value) {
    return Keys{
        {"Align", "1"},       {"Caption", caption},       {"Enabled", "False"},
        {"Font", kFont},      {"ShowFocusRect", "False"}, {"BackColor", "16777215"},
        {"ForeColor", "255"}, {"MousePointer", "2"},      {"MouseIcon", "\"PICTURE/CONTACTS\""},
        {"Value", value}};
  };
  const ControlKeys cases[] = {
      {"AeroButton",
       {{"BackColor", "&H00FFEEDD&"},
        {"ButtonShape", "2"},
        {"Caption", "\"Go &now\""},
        {"CheckBox", "True"},
        {"Enabled", "False"},
        {"Font", kFont},
        {"ForeColor", "&H00123456&"},
        {"HandPointer", "True"},
        {"MaskColor", "&H00FF00FF&"},
        {"MouseIcon", "\"PICTURE/CONTACTS\""},
        {"MousePointer", "99"},
        {"PicAlign", "2"},
        {"PicDown", "\"EMOTICON/SMILE\""},
        {"PicHot", "\"EMOTICON/SMILE\""},
        {"PicNormal", "\"PICTURE/CONTACTS\""},
        {"PicOpacity", "0.5"},
        {"PicSize", "5"},
        {"PicSizeH", "20"},
        {"PicSizeW", "21"},
        {"State", "1"},
        {"UseMask", "False"},
        {"Value", "True"}}},
      {"AeroListBox",
       {{"Appearance", "0"},
        {"BorderStyle", "0"},
        {"Enabled", "False"},
        {"Font", kFont},
        {"FontNormal", "&H00102030&"},
        {"FontSelected", "&H00405060&"},
        {"BackNormal", "&H00F0F0F0&"},
        {"BackSelected", "&H00E0E0E0&"},
        {"Alignment", "1"},
        {"Focus", "False"},
        {"HoverSelection", "True"},
        {"ItemHeight", "40"},
        {"ItemHeightAuto", "False"},
        {"ItemOffset", "3"},
        {"ItemTextLeft", "5"},
        {"OrderType", "1"},
        {"SelectMode", "1"},
        {"MousePointer", "2"},
        {"MouseIcon", "\"PICTURE/CONTACTS\""}}},
      {"AeroScrollbar",
       {{"Enabled", "False"},
        {"Min", "5"},
        {"Max", "50"},
        {"Value", "7"},
        {"SmallChange", "2"},
        {"LargeChange", "4"},
        {"ChangeDelay", "300"},
        {"ChangeFrequency", "60"},
        {"Orientation", "1"},
        {"ShowButtons", "False"}}},
      {"AeroTextBox",
       {{"BorderStyle", "0"},
        {"BackColor", "&H00FFFFFF&"},
        {"ForeColor", "&H00000080&"},
        {"Enabled", "False"},
        {"Font", kFont},
        {"PasswordChar", "\"*\""},
        {"Text", "\"abc\""},
        {"MultiLine", "True"},
        {"ScrollBars", "2"}}},
      {"AeroGroupBox",
       {{"Alignment", "1"},
        {"Appearance", "1"},
        {"BorderColor", "&H00010203&"},
        {"BackColor", "&H00FFFFFF&"},
        {"BackColor2", "&H00040506&"},
        {"HeadColor1", "&H00070809&"},
        {"HeadColor2", "&HFEA2A258&"},
        {"HeaderHeight", "30"},
        {"ForeColor", "&H00112233&"},
        {"Enabled", "False"},
        {"Font", kFont},
        {"Caption", "\"Group\""}}},
      {"AeroCheckBox", markKeys("\"&Tick\"", "2")},
      {"AeroOptionButton", markKeys("\"&Pick\"", "True")},
  };
  for (const ControlKeys& c : cases) {
    SCOPED_TRACE(c.type);
    const Keys written = writtenAfterLoading(c.type, c.everyKey);
    EXPECT_EQ(written, c.everyKey);
    EXPECT_EQ(writtenAfterLoading(c.type, written), written);
  }
}

// A control as the designer places it new, on the form below.
template <class Control> class PlacedNew : public Control {
public:
  using Control::Control;
  Keys placeNew() {
    this->UserControl_InitProperties();
    return keysOf(this->writeProperties());
  }
};

const char* kNewDesign = R"(Begin Form New
  BackColor = &H00FFEEDD&
  Begin AeroButton button
  End
  Begin AeroListBox list
    Height = 1500
  End
  Begin AeroScrollbar bar
  End
  Begin AeroTextBox text
  End
  Begin AeroGroupBox group
  End
  Begin AeroCheckBox check
  End
  Begin AeroOptionButton option
  End
End
)";

class NewForm : public forms::Form {
public:
  NewForm() : forms::Form(u"New", kNewDesign) {}
  PlacedNew<controls::AeroButton> button{this, u"button"};
  PlacedNew<controls::AeroListBox> list{this, u"list"};
  PlacedNew<controls::AeroScrollbar> bar{this, u"bar"};
  PlacedNew<controls::AeroTextBox> text{this, u"text"};
  PlacedNew<controls::AeroGroupBox> group{this, u"group"};
  PlacedNew<controls::AeroCheckBox> check{this, u"check"};
  PlacedNew<controls::AeroOptionButton> option{this, u"option"};
};

TEST_F(StoredKeys, ADesignWithoutKeysWritesOnlyTheKeysWithoutDefault) {
  const Keys mark = {{"Align", "0"},
                     {"Caption", "\"\""},
                     {"Enabled", "True"},
                     {"Font", "\"MS Sans Serif\", 8.25"},
                     {"ShowFocusRect", "True"},
                     {"BackColor", "15790320"},
                     {"ForeColor", "0"},
                     {"MousePointer", "0"},
                     {"MouseIcon", "\"\""}};
  Keys check = mark, option = mark;
  check.emplace_back("Value", "0");
  option.emplace_back("Value", "False");
  const std::pair<std::string, Keys> cases[] = {
      {"AeroButton", {}},
      {"AeroListBox", {{"ItemHeight", "13"}}}, // raised to the text height of the form's font
      {"AeroScrollbar", {}},
      {"AeroTextBox", {}},
      {"AeroGroupBox",
       {{"BorderColor", "&H00000000&"},
        {"BackColor", "&H8000000F&"},
        {"BackColor2", "&H00000000&"},
        {"HeadColor1", "&H00000000&"},
        {"HeadColor2", "&H00000000&"}}},
      {"AeroCheckBox", check},
      {"AeroOptionButton", option},
  };
  for (const auto& [type, keys] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(writtenAfterLoading(type, {}), keys);
  }
}

TEST_F(StoredKeys, APlacedNewControlTakesItsDefaultsAndItsContainersLook) {
  NewForm f;
  f.Show();
  // The container's name, font and colours where a new control takes them, the defaults else.
  EXPECT_EQ(f.button.placeNew(), (Keys{}));
  const Keys list = f.list.placeNew();
  ASSERT_EQ(list.size(), 1u); // the row height is that of the font's text
  EXPECT_EQ(list[0].first, "ItemHeight");
  EXPECT_EQ(std::stoi(list[0].second), f.list.rowHeight());
  EXPECT_EQ(f.bar.placeNew(), (Keys{}));
  EXPECT_EQ(f.text.placeNew(), (Keys{{"BackColor", "&H00B2ACA5&"}})); // text: the edit field's
  EXPECT_EQ(f.group.placeNew(), (Keys{{"BorderColor", "&H00FFD6AE&"},
                                      {"BackColor", "&H00FFEEDD&"},
                                      {"BackColor2", "&H00FFE7CF&"},
                                      {"HeadColor1", "&H00FFEEDD&"},
                                      {"HeadColor2", "&H00FFE0C2&"},
                                      {"Caption", "\"group\""}}));
  Keys check = f.check.placeNew();
  ASSERT_EQ(check.size(), 10u);
  EXPECT_EQ(check[1], (std::pair<std::string, std::string>("Caption", "\"check\"")));
  EXPECT_EQ(check[5], (std::pair<std::string, std::string>("BackColor", "16772829")));
  f.Unload();
}

} // namespace
} // namespace controlstest
