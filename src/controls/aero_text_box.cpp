#include "controls/aero_text_box.h"

#include "controls/stand_in_window.h"
#include "platform/forms/form.h"

#include <cstdlib>

namespace controls {
namespace {
constexpr std::uint32_t kBorderColor = 0xB2ACA5; // RGB(165, 172, 178)
}

void AeroTextBox::UserControl_Initialize() {}

void AeroTextBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  borderStyle_ = bag.ReadProperty(u"BorderStyle", std::int32_t(1));
  Control::Enabled(bag.ReadProperty(u"Enabled", true));
  font_ = bag.ReadProperty(u"Font", Ambient().font);
  passwordChar_ = bag.ReadProperty(u"PasswordChar", std::u16string()).substr(0, 1);
  text_ = bag.ReadProperty(u"Text", std::u16string(u"Text1"));
  multiLine_ = bag.ReadProperty(u"MultiLine", false);
  // The edit field is made once, when the stored properties are in.
  if (!edit_) {
    const int inset = std::abs(borderStyle_);
    edit_ = createInnerWindow(hWnd(), u"EDIT", text_,
                              win::WS_TABSTOP | win::ES_AUTOHSCROLL |
                                  (multiLine_ ? win::ES_MULTILINE | win::ES_AUTOVSCROLL : 0),
                              inset);
    win::setWindowFont(edit_, font_.spec());
    if (!passwordChar_.empty())
      win::SendMessage(edit_, win::EM_SETPASSWORDCHAR, passwordChar_[0], 0);
    win::MessageHook hook;
    hook.before = [this](bool&, win::LRESULT&, win::HWND, win::UINT& msg, win::WPARAM& wp,
                         win::LPARAM&) {
      switch (msg) {
      case win::WM_CHAR: {
        forms::raiseEvent(Change);
        int ascii = int(wp & 0x7FFF); // the handler's changes are not read back
        forms::raiseEvent(KeyPress, ascii);
        break;
      }
      case win::WM_LBUTTONUP:
      case win::WM_RBUTTONUP:
      case win::WM_MBUTTONUP:
        forms::raiseEvent(Click);
        break;
      default:
        break;
      }
    };
    hook_ = win::addMessageHook(edit_, std::move(hook));
  }
  if (borderStyle_ != 0)
    drawOutline(hWnd(), kBorderColor);
}

void AeroTextBox::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bag.WriteProperty(u"BorderStyle", std::int32_t(borderStyle_), std::int32_t(1));
  bag.WriteProperty(u"Enabled", Enabled(), true);
  bag.WriteProperty(u"Font", font_, Ambient().font);
  bag.WriteProperty(u"PasswordChar", passwordChar_, std::u16string());
  bag.WriteProperty(u"Text", Text(), std::u16string(u"Text1"));
  bag.WriteProperty(u"MultiLine", multiLine_, false);
}

void AeroTextBox::UserControl_Resize() {
  if (edit_)
    fitInnerWindow(hWnd(), edit_, std::abs(borderStyle_));
  if (borderStyle_ != 0)
    drawOutline(hWnd(), kBorderColor);
}

void AeroTextBox::UserControl_GotFocus() {
  if (edit_)
    win::SetFocus(edit_);
}

void AeroTextBox::UserControl_Terminate() {
  hook_.reset();
  edit_ = 0;
}

std::u16string AeroTextBox::Text() const {
  return edit_ ? win::GetWindowText(edit_) : text_;
}

void AeroTextBox::Text(const std::u16string& text) {
  text_ = text;
  if (edit_)
    win::SetWindowText(edit_, text);
  PropertyChanged(u"Text");
}

void AeroTextBox::Enabled(bool enabled) {
  Control::Enabled(enabled);
  PropertyChanged(u"Enabled");
}

void AeroTextBox::PasswordChar(const std::u16string& c) {
  passwordChar_ = c.substr(0, 1);
  if (edit_)
    win::SendMessage(edit_, win::EM_SETPASSWORDCHAR, passwordChar_.empty() ? 0 : passwordChar_[0],
                     0);
  PropertyChanged(u"PasswordChar");
}

} // namespace controls
