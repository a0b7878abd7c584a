#pragma once
// Stand-in for the skinned text box: the platform's edit field inside a flat border. Change and
// KeyPress come from the field's character messages before the field sees them, so a handler
// reading Text gets the text before the key; Text set by code raises no Change.
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

namespace controls {

class AeroTextBox : public forms::UserControl {
public:
  using forms::UserControl::UserControl;
  AeroTextBox() = default;
  std::u16string typeName() const override { return u"AeroTextBox"; }

  std::u16string Text() const;
  void Text(const std::u16string& text);
  using forms::UserControl::Enabled;
  void Enabled(bool enabled) override;
  const std::u16string& PasswordChar() const { return passwordChar_; }
  void PasswordChar(const std::u16string& c);
  // The edit field's window (0 until the control loads).
  win::HWND editWindow() const { return edit_; }

  std::function<void()> Click;
  std::function<void()> Change;
  std::function<void(int& KeyAscii)> KeyPress;

protected:
  void UserControl_Initialize() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_WriteProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;
  void UserControl_GotFocus() override;
  void UserControl_Terminate() override;

private:
  win::HWND edit_ = 0;
  win::HookHandle hook_;
  std::u16string text_ = u"Text1";
  std::u16string passwordChar_;
  int borderStyle_ = 1;
  bool multiLine_ = false;
  forms::Font font_;
};

[[maybe_unused]] static const bool kAeroTextBoxRegistered =
    forms::registerControlType<AeroTextBox>(u"AeroTextBox");

} // namespace controls
