// The label and the frame read their caption, colours and font from the design alike (no
// caption, button text on button face and the form's font when the design gives none), and show
// what their setters store.
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/system_colors.h"
#include "platform/window/application.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// Each kind of control appears twice: one sets caption, colours and font, and its twin sets none
// of them so that it takes the defaults.
const char* kDesign = R"(Begin Form CaptionForm
  ClientWidth = 4800
  ClientHeight = 3600
  Font = "Tahoma", 9.75
  Begin Frame FrameSet
    Left = 150
    Top = 150
    Width = 2000
    Height = 1000
    Caption = "Рамка"
    ForeColor = &H00102030&
    BackColor = &H00405060&
    Font = "MS Sans Serif", 8.25, Bold
  End
  Begin Frame FrameBare
    Left = 2400
    Top = 150
    Width = 2000
    Height = 1000
  End
  Begin Label LabelSet
    Left = 150
    Top = 1500
    Width = 2000
    Height = 255
    Caption = "Надпись"
    ForeColor = &H00102030&
    BackColor = &H00405060&
    Font = "MS Sans Serif", 8.25, Bold
  End
  Begin Label LabelBare
    Left = 2400
    Top = 1500
    Width = 2000
    Height = 255
  End
End
)";

// The members' names match the controls' names in kDesign.
class CaptionForm : public Form {
public:
  CaptionForm() : Form(u"CaptionForm", kDesign) {}
  Frame FrameSet{this, u"FrameSet"};
  Frame FrameBare{this, u"FrameBare"};
  Label LabelSet{this, u"LabelSet"};
  Label LabelBare{this, u"LabelBare"};
};

class CaptionControls : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
  CaptionForm& form() { return instance<CaptionForm>(); }
};

// The design asks for "MS Sans Serif" 8.25 bold, so this expectation relies on a default Font
// already carrying that name and size.
Font boldSansSerif() {
  Font f;
  f.Bold = true;
  return f;
}

// The form's own font, which the bare controls are expected to take.
Font tahoma() {
  Font f;
  f.Name = u"Tahoma";
  f.Size = 9.75;
  return f;
}

struct Expected {
  std::uint32_t fore, back;
  Font font;
};

const Expected kSet{0x102030, 0x405060, boldSansSerif()};
// The bare controls' expected look: button text on button face, in the form's font.
const Expected kBare{win::kButtonTextColor, win::kButtonFaceColor, tahoma()};

// The trace labels each failure with the control's name, since the same checks run for four
// controls.
template <class C> void expectLook(const C& c, const Expected& e, const std::u16string& caption) {
  SCOPED_TRACE(std::string(c.Name().begin(), c.Name().end()));
  EXPECT_EQ(c.Caption(), caption);
  EXPECT_EQ(c.ForeColor(), e.fore);
  EXPECT_EQ(c.BackColor(), e.back);
  EXPECT_EQ(c.font(), e.font);
}

// The pixel at the middle of a window's surface, as 0x00RRGGBB.
std::uint32_t middlePixel(win::HWND hwnd) {
  win::WindowSurface* s = win::windowSurface(hwnd);
  if (!s || s->width == 0 || s->height == 0)
    return 0xFFFFFFFF;
  // The surface is stored row by row, so the middle is row height/2 at column width/2. The mask
  // drops the top byte.
  return s->pixels[std::size_t(s->height / 2 * s->width + s->width / 2)] & 0xFFFFFF;
}

// A COLORREF (red in the low byte) as 0x00RRGGBB.
std::uint32_t rgbOf(std::uint32_t colorRef) {
  // For example 0x405060, red 0x60, becomes 0x605040.
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// The bare frame's ground is compared through rgbOfColorValue, because kButtonFaceColor is a
// colour value rather than a plain COLORREF.
TEST_F(CaptionControls, DesignKeysAndTheirDefaultsAreReadAlike) {
  form().Show();
  ASSERT_TRUE(form().Loaded());
  expectLook(form().FrameSet, kSet, u"Рамка");
  expectLook(form().LabelSet, kSet, u"Надпись");
  expectLook(form().FrameBare, kBare, u"");
  expectLook(form().LabelBare, kBare, u"");
  EXPECT_EQ(win::GetWindowText(form().LabelSet.hWnd()), u"Надпись");
  EXPECT_EQ(middlePixel(form().FrameSet.hWnd()), rgbOf(0x405060));
  EXPECT_EQ(middlePixel(form().FrameBare.hWnd()),
            rgbOf(win::rgbOfColorValue(win::kButtonFaceColor)));
}

// The label's caption is checked both through its getter and as the window text. The frame's
// colour is checked on its drawn surface.
TEST_F(CaptionControls, SettersStoreAndShow) {
  form().Show();
  Label& label = form().LabelBare;
  label.Caption(u"Новый");
  label.ForeColor(0x010203);
  label.BackColor(0x040506);
  EXPECT_EQ(label.Caption(), u"Новый");
  EXPECT_EQ(win::GetWindowText(label.hWnd()), u"Новый");
  EXPECT_EQ(label.ForeColor(), 0x010203u);
  EXPECT_EQ(label.BackColor(), 0x040506u);

  Frame& frame = form().FrameBare;
  frame.Caption(u"Новая");
  frame.BackColor(0x0A0B0C);
  EXPECT_EQ(frame.Caption(), u"Новая");
  EXPECT_EQ(frame.BackColor(), 0x0A0B0Cu);
  EXPECT_EQ(middlePixel(frame.hWnd()), rgbOf(0x0A0B0C));
}

} // namespace
