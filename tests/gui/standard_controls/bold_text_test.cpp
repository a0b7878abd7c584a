// Bold in a design shows: the text box and the label draw a bold design font with more ink than
// the same text in the regular one, also for "MS Sans Serif", whose installed face has no bold
// style of its own.
#include "platform/forms/forms.h"
#include "platform/window/application.h"
#include "platform/window/qt_widget.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace forms;

// The design fonts that the windows show bold, each once regular and once bold, in a text box
// and a label of the same size, text and colours.
struct Face {
  const char* name;
  const char* size;
  const char* key; // the controls' name stem
};
constexpr Face kFaces[] = {{"MS Sans Serif", "8.25", "Sans"}, {"Comic Sans MS", "12", "Comic"}};

std::string control(const char* type, const std::string& name, int top, const Face& face,
                    bool bold) {
  const std::string text =
      std::string(type) == "TextBox" ? "Text = \"Zemtra 7900\"" : "Caption = \"Номер получателя:\"";
  return "  Begin " + std::string(type) + " " + name +
         "\n    Left = 150\n    Top = " + std::to_string(top) +
         "\n    Width = 3000\n    Height = 390\n    BorderStyle = 0\n"
         "    ForeColor = &H00000000&\n    BackColor = &H00FFFFFF&\n    " +
         text + "\n    Font = \"" + face.name + "\", " + face.size + (bold ? ", Bold" : "") +
         "\n  End\n";
}

std::string design() {
  std::string d = "Begin Form BoldForm\n  ClientWidth = 3300\n  ClientHeight = 4200\n";
  int top = 60;
  for (const Face& f : kFaces)
    for (const char* type : {"TextBox", "Label"})
      for (bool bold : {false, true}) {
        d += control(type, std::string(type) + f.key + (bold ? "Bold" : "Regular"), top, f, bold);
        top += 480;
      }
  return d + "End\n";
}

class BoldForm : public Form {
public:
  BoldForm() : Form(u"BoldForm", design()) {}
  TextBox TextBoxSansRegular{this, u"TextBoxSansRegular"};
  TextBox TextBoxSansBold{this, u"TextBoxSansBold"};
  Label LabelSansRegular{this, u"LabelSansRegular"};
  Label LabelSansBold{this, u"LabelSansBold"};
  TextBox TextBoxComicRegular{this, u"TextBoxComicRegular"};
  TextBox TextBoxComicBold{this, u"TextBoxComicBold"};
  Label LabelComicRegular{this, u"LabelComicRegular"};
  Label LabelComicBold{this, u"LabelComicBold"};
};

class BoldText : public ::testing::Test {
protected:
  void SetUp() override { win::useQt(); }
  void TearDown() override { resetForTests(); }
  BoldForm& form() { return instance<BoldForm>(); }
};

// The pixels of a control that are not its white ground, weighted by how dark they are.
long inkOf(const Control& c) {
  const QImage img =
      win::widgetOfWindow(c.hWnd())->grab().toImage().convertToFormat(QImage::Format_RGB32);
  long ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      ink += 255 - qGray(img.pixel(x, y));
  return ink;
}

TEST_F(BoldText, BoldDesignFontsDrawWithMoreInkThanRegularOnes) {
  form().Show();
  const struct {
    const Control& regular;
    const Control& bold;
  } pairs[] = {
      {form().TextBoxSansRegular, form().TextBoxSansBold},
      {form().LabelSansRegular, form().LabelSansBold},
      {form().TextBoxComicRegular, form().TextBoxComicBold},
      {form().LabelComicRegular, form().LabelComicBold},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.bold.Name().begin(), p.bold.Name().end()));
    const long regular = inkOf(p.regular);
    ASSERT_GT(regular, 0);
    // Bold strokes are about half as thick again; a bold request drawn regular gives the same.
    EXPECT_GT(inkOf(p.bold), regular * 5 / 4) << "regular ink " << regular;
  }
}

} // namespace
