/*
 * Provides the shared fixture for the skinned-control tests. kDesign lays out the controls, and
 * SkinForm binds members to those controls by name and wires their events to append short codes to
 * log. ControlsTest shows the single form instance before each test and resets the forms layer
 * afterwards. Tests read log to check which events fired and in what order. They use pixel and
 * alpha to read the drawn surface, and hover and leave to drive the cursor.
 */
#pragma once
// A window with the skinned controls on the offscreen platform, driven through the layer's
// input: what the user does reaches the controls through the same messages and hooks.
#include "controls/controls.h"
#include "platform/forms/forms.h"
#include "platform/window/application.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace win {
// The tests cast this result to the widget class they expect and treat null as a failed lookup.
QWidget* widgetOfWindow(HWND hwnd); // the bridge's widget of a window
} // namespace win

namespace controlstest {

// Each Begin name must match the name a SkinForm member passes to its control. Sizes convert at 15
// design units per pixel: txtName's 1500 x 315 gives the 100 x 21 client area checked in the text
// box test.
inline const char* kDesign = R"(Begin Form SkinForm
  Caption = "Skin"
  ClientWidth = 6000
  ClientHeight = 4500
  Begin AeroButton cmdGo
    Left = 150
    Top = 150
    Width = 1500
    Height = 375
    Caption = "Go &now"
    HandPointer = True
  End
  Begin AeroButton cmdNext
    Left = 1800
    Top = 150
    Width = 1500
    Height = 375
    Caption = "Next"
  End
  Begin AeroButton cmdToggle
    Left = 3450
    Top = 150
    Width = 1500
    Height = 375
    Caption = "&Toggle"
    CheckBox = True
  End
  Begin AeroTextBox txtName
    Left = 150
    Top = 750
    Width = 1500
    Height = 315
    Text = ""
  End
  Begin AeroTextBox txtPass
    Left = 1800
    Top = 750
    Width = 1500
    Height = 315
    PasswordChar = "*"
    Text = ""
  End
  Begin AeroTextBox txtMemo
    Left = 3450
    Top = 750
    Width = 1500
    Height = 900
    MultiLine = True
    ScrollBars = 2
    Text = ""
  End
  Begin AeroGroupBox Group1
    Left = 150
    Top = 1800
    Width = 3000
    Height = 1500
    Caption = "Group"
    Alignment = 1
    BackColor = &H00FFFFFF&
  End
  Begin AeroGroupBox Group2
    Left = 3300
    Top = 1800
    Width = 2400
    Height = 1500
    Caption = "Header"
    Appearance = 1
    BorderColor = -6579193
    HeadColor1 = &H00F0E0D0&
    HeadColor2 = -23027368
    BackColor = &H00FFFFFF&
    BackColor2 = -13158463
  End
End
)";

class SkinForm : public forms::Form {
public:
  SkinForm() : forms::Form(u"SkinForm", kDesign) {
    // note builds a handler that appends a fixed code. The inner lambda copies the pointer it is
    // given, so each handler keeps its own code.
    auto note = [this](const char16_t* what) { return [this, what] { log += what; }; };
    cmdGo.Click = note(u"C");
    cmdGo.DblClick = note(u"D");
    cmdGo.MouseEnter = note(u"E");
    cmdGo.MouseLeave = note(u"L");
    // The button number is logged as a digit after "d" or "u", so button 2 gives "d2". Only
    // numbers 0 to 9 come out as one digit.
    cmdGo.MouseDown = [this](std::int16_t& b, std::int16_t&, float&, float&) {
      log += u"d" + std::u16string(1, char16_t(u'0' + b));
    };
    cmdGo.MouseUp = [this](std::int16_t& b, std::int16_t&, float&, float&) {
      log += u"u" + std::u16string(1, char16_t(u'0' + b));
    };
    // The key code is logged as a single character after "k".
    cmdGo.KeyDown = [this](std::int16_t& k, std::int16_t&) {
      log += u"k" + std::u16string(1, char16_t(k));
    };
    cmdNext.Click = note(u"N");
    // The toggle logs "T1" or "T0" according to Value as read inside the Click handler.
    cmdToggle.Click = [this] { log += cmdToggle.Value() ? u"T1" : u"T0"; };
    // The brackets show Text as the box holds it when Change fires, which lets the tests see
    // whether the event comes before or after a key takes effect.
    txtName.Change = [this] { log += u"c[" + txtName.Text() + u"]"; };
    txtName.KeyPress = [this](std::int16_t& k) { log += u"p" + std::u16string(1, char16_t(k)); };
    txtName.Click = note(u"K");
    txtName.MouseUp = [this](std::int16_t& b, std::int16_t&, float&, float&) {
      log += u"u" + std::u16string(1, char16_t(u'0' + b));
    };
  }
  // Members are constructed after the Form base has been built from kDesign, and each name must
  // match a block there.
  controls::AeroButton cmdGo{this, u"cmdGo"};
  controls::AeroButton cmdNext{this, u"cmdNext"};
  controls::AeroButton cmdToggle{this, u"cmdToggle"};
  controls::AeroTextBox txtName{this, u"txtName"};
  controls::AeroTextBox txtPass{this, u"txtPass"};
  controls::AeroTextBox txtMemo{this, u"txtMemo"};
  std::u16string log;
};

class ControlsTest : public ::testing::Test {
protected:
  // The Qt backend is selected before anything is shown. Pending events are processed before log
  // is cleared, so events raised while the form is shown and brought to the front never reach a
  // test.
  void SetUp() override {
    win::useQt();
    forms::msgbox_seam::startRecording();
    form().Show();
    win::SetForegroundWindow(form().hWnd());
    win::processEvents();
    form().log.clear();
  }
  // The forms layer is reset and message-box recording is stopped and cleared, so no form state or
  // recorded boxes carry over to the next test.
  void TearDown() override {
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
  // Every call returns the layer's single SkinForm instance, so all tests in a run share one form
  // type.
  SkinForm& form() { return forms::instance<SkinForm>(); }

  // The pixel of a window's surface as 0x00RRGGBB... returned as the platform's 0x00BBGGRR.
  static std::uint32_t pixel(win::HWND hwnd, int x, int y) {
    const win::WindowSurface* s = win::windowSurface(hwnd);
    // Pixels are stored row by row with width values per row. The index is y * width + x, and both
    // values are widened to size_t before multiplying.
    const std::uint32_t p = s->pixels[std::size_t(y) * std::size_t(s->width) + std::size_t(x)];
    // Red and blue swap places and the top byte is dropped, so 0xAA112233 becomes 0x00332211 and
    // compares directly with win::RGB.
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }
  static std::uint32_t alpha(win::HWND hwnd, int x, int y) {
    const win::WindowSurface* s = win::windowSurface(hwnd);
    // The top byte is the alpha, which the text box test expects to be 0 where the rounded region
    // cuts a corner.
    return s->pixels[std::size_t(y) * std::size_t(s->width) + std::size_t(x)] >> 24;
  }
  // Moves the cursor onto a client point of the window (or off every window) and tells it.
  static void hover(win::HWND hwnd, int x, int y) {
    win::POINT p{x, y};
    // The real cursor moves to the screen point first, so any cursor query made while the move is
    // handled finds the same spot.
    win::ClientToScreen(hwnd, p);
    QCursor::setPos(p.x, p.y);
    win::input::mouseMove(hwnd, x, y);
  }
  // The toolkit tells the window that the cursor has left it.
  static void leave(win::HWND hwnd) {
    // The event is delivered synchronously to the window's widget, so its effects are visible as
    // soon as leave returns.
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(win::widgetOfWindow(hwnd), &e);
  }
};

} // namespace controlstest
