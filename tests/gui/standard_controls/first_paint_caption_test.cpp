// Labels and buttons hand their captions to the toolkit when first painted: the first paint
// already shows the caption given at creation, wrapped, and a caption set after it shows as if it
// had been there from the start.
#include "platform/forms/forms.h"
#include "platform/window/application.h"
#include "platform/window/qt_widget.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace forms;

const char* kDesign = R"(Begin Form PaintForm
  ClientWidth = 6000
  ClientHeight = 3000
  Begin Label LabelEarly
    Left = 120
    Top = 120
    Width = 1200
    Height = 600
    Caption = "Надпись в две строки"
  End
  Begin Label LabelLate
    Left = 1500
    Top = 120
    Width = 1200
    Height = 600
  End
  Begin CommandButton ButtonEarly
    Left = 120
    Top = 1200
    Width = 1500
    Height = 450
    Caption = "Кнопка"
  End
  Begin CommandButton ButtonLate
    Left = 1800
    Top = 1200
    Width = 1500
    Height = 450
    Caption = ""
  End
End
)";

class PaintForm : public Form {
public:
  PaintForm() : Form(u"PaintForm", kDesign) {}
  Label LabelEarly{this, u"LabelEarly"};
  Label LabelLate{this, u"LabelLate"};
  CommandButton ButtonEarly{this, u"ButtonEarly"};
  CommandButton ButtonLate{this, u"ButtonLate"};
};

class FirstPaintCaption : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
  PaintForm& form() { return instance<PaintForm>(); }
};

QImage shot(win::HWND hwnd) {
  return win::widgetOfWindow(hwnd)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool plain(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != image.pixel(0, 0))
        return false;
  return true;
}

// Two lines of text: dark pixels in the upper and in the lower half.
bool twoLines(const QImage& image) {
  const auto inked = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 96)
          return true;
    return false;
  };
  return inked(0, image.height() / 2) && inked(image.height() / 2, image.height());
}

TEST_F(FirstPaintCaption, FirstPaintShowsTheCaptionAndLaterOnesShowAlike) {
  form().Show();
  ASSERT_TRUE(form().Loaded());
  const QImage early = shot(form().LabelEarly.hWnd());
  EXPECT_TRUE(twoLines(early)) << "the caption wraps at the space before it would overflow";
  EXPECT_TRUE(plain(shot(form().LabelLate.hWnd())));
  form().LabelLate.Caption(u"Надпись в две строки");
  EXPECT_EQ(shot(form().LabelLate.hWnd()), early);

  const QImage button = shot(form().ButtonEarly.hWnd());
  const QImage blank = shot(form().ButtonLate.hWnd());
  EXPECT_NE(button, blank);
  form().ButtonLate.Caption(u"Кнопка");
  EXPECT_EQ(shot(form().ButtonLate.hWnd()), button);
}

} // namespace
