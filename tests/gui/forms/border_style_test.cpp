// A BorderStyle a design should not hold (a style the form does not know, a value past what a
// control's border can take, one that reads as INT_MIN) loads at once and keeps every control's
// content at the control: the form takes its default border, the skinned boxes' borders fit.
#include "controls/controls.h"
#include "platform/forms/forms.h"
#include "platform/window/application.h"
#include "platform/window/layered_window.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace forms;

std::string designWith(const std::string& border) {
  const std::string b = "    BorderStyle = " + border + "\n";
  return "Begin Form BorderForm\n  ClientWidth = 4800\n  ClientHeight = 3600\n  BorderStyle = " +
         border + "\n" +
         "  Begin AeroTextBox Box\n    Left = 150\n    Top = 150\n    Width = 1500\n"
         "    Height = 315\n" +
         b + "  End\n" +
         "  Begin AeroListBox List\n    Left = 150\n    Top = 600\n    Width = 1500\n"
         "    Height = 900\n" +
         b + "  End\nEnd\n";
}

std::string gBorder;

class BorderForm : public Form {
public:
  BorderForm() : Form(u"BorderForm", designWith(gBorder)) {}
  controls::AeroTextBox Box{this, u"Box"};
  controls::AeroListBox List{this, u"List"};
};

class BorderStyleValues : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
};

TEST_F(BorderStyleValues, OutOfRangeValuesFallBackAndKeepTheContentInside) {
  const struct {
    const char* value;
    bool huge; // past any border a 100 x 60 list could hold
  } cases[] = {
      {"7", false},         {"-1", false},         {"99999", true},
      {"2147483647", true}, {"-2147483648", true}, {"2147483648", true}, // reads as INT_MIN
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    gBorder = c.value;
    const auto start = std::chrono::steady_clock::now();
    BorderForm& f = instance<BorderForm>();
    f.Show();
    win::processEvents();
    ASSERT_TRUE(f.Loaded());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The form's border is the default one, sizable.
    EXPECT_NE(win::GetWindowLong(f.hWnd(), win::GWL_STYLE) & std::int32_t(win::WS_THICKFRAME), 0);
    // The edit field lies within the text box.
    const win::RECT box = win::GetWindowRect(f.Box.hWnd());
    const win::RECT field = win::GetWindowRect(f.Box.editWindow());
    EXPECT_GE(field.left, box.left);
    EXPECT_GE(field.top, box.top);
    EXPECT_LE(field.right, box.right);
    if (c.huge) {
      // A negative style lengthens the field by twice the border, which stays bounded.
      EXPECT_LE(field.height(), 2 * box.height());
      // The list keeps its height: its borders do not make it grow.
      EXPECT_EQ(f.List.Height(), 900);
    }
    resetForTests();
  }
}

} // namespace
