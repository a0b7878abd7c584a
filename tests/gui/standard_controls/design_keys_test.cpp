// Whole-number design keys read alike for the form and its controls: decimal, hexadecimal, real
// numbers to the nearest (halves to even), and the default for what does not read as a number.
#include "platform/forms/forms.h"
#include "platform/window/application.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// Builds one Label block. Left goes in as written, so quoted or non-numeric case texts reach the
// design reader unchanged, and extra lines land just before End.
std::string labelBlock(const std::string& name, const std::string& left,
                       const std::string& extra = "") {
  return "  Begin Label " + name + "\n    Left = " + left +
         "\n    Top = 0\n    Width = 300\n    Height = 255\n" + extra + "  End\n";
}

struct LeftCase {
  const char* text;
  int twips;
};

// Expected twips for each Left text: 150.5 gives 150 and 151.5 gives 152, so halves go to the even
// neighbour, while a quoted number and junk fall back to 0.
const LeftCase kLefts[] = {
    {"150", 150},   {"-30", -30},   {"&H1E&", 30},  {"150.4", 150}, {"149.6", 150},
    {"150.5", 150}, {"151.5", 152}, {"\"150\"", 0}, {"junk", 0},
};

std::string design() {
  std::string d = "Begin Form KeysForm\n  ClientWidth = &H12C0&\n  ClientHeight = 3600\n";
  // Labels are named L0, L1 and so on in table order. The test rebuilds each name from a single
  // digit, so the table must stay under ten entries.
  for (std::size_t i = 0; i < std::size(kLefts); ++i)
    d += labelBlock("L" + std::to_string(i), kLefts[i].text);
  d += labelBlock("Arr", "0", "    Index = &H2&\n");
  return d + "End\n";
}

class KeysForm : public Form {
public:
  KeysForm() : Form(u"KeysForm", design()) {}
  Label Arr{this, u"Arr", 2};
};

class DesignKeys : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
};

TEST_F(DesignKeys, WholeNumberKeysOfFormAndControlsReadAlike) {
  KeysForm& f = instance<KeysForm>();
  f.Show();
  ASSERT_TRUE(f.Loaded());
  // &H12C0& is 4800 twips, so the client width is expected to be 4800 / kTwipsPerPixel pixels.
  EXPECT_EQ(win::GetClientRect(f.hWnd()).width(), 0x12C0 / kTwipsPerPixel);
  EXPECT_EQ(f.Arr.Index(), 2);
  EXPECT_TRUE(f.Arr.hWnd() != 0);
  for (std::size_t i = 0; i < std::size(kLefts); ++i) {
    SCOPED_TRACE(kLefts[i].text);
    const std::u16string name = u"L" + std::u16string(1, char16_t(u'0' + i));
    EXPECT_EQ(f.control<Label>(name).Left(), kLefts[i].twips);
  }
}

} // namespace
