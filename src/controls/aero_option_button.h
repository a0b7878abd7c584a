/*
 * Declares an abstract base and two concrete controls: an option button with a bool Value and a
 * check box with an int Value. They differ only in the button style they return, in how they read
 * and expose Value, and in how they react to clicks and access keys. Both types are registered by
 * name during static initialisation.
 */
#pragma once
// Stand-ins for the skinned option button and check box: Value and Click.
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

namespace controls {

// Shared by the two: a caption beside a mark.
class AeroMarkBase : public forms::UserControl {
public:
  using forms::UserControl::UserControl;
  AeroMarkBase() = default;
  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);

  // Raised by the subclasses through forms::raiseEvent on a click of the child and on the access
  // key.
  std::function<void()> Click;

protected:
  // Read once, when UserControl_Initialize creates the child window.
  virtual std::uint32_t buttonKind() const = 0;
  void UserControl_Initialize() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_WriteProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;
  bool checked() const;
  void setChecked(bool on);

  // Stays 0 until UserControl_Initialize creates the child; checked and setChecked test it first.
  win::HWND button_ = 0;
  std::u16string caption_;
  forms::Font font_;
  // The same value that ReadProperties uses when BackColor is missing.
  std::uint32_t backColor_ = 0xF0F0F0;
  std::uint32_t foreColor_ = 0;
};

class AeroOptionButton : public AeroMarkBase {
public:
  using AeroMarkBase::AeroMarkBase;
  AeroOptionButton() = default;
  std::u16string typeName() const override { return u"AeroOptionButton"; }
  bool Value() const { return checked(); }
  // Setting it True clears the other option buttons of the same container.
  void Value(bool value);

protected:
  std::uint32_t buttonKind() const override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_AccessKeyPress(int KeyAscii) override;
  void ConstituentNotify(win::HWND child, int code) override;
};

class AeroCheckBox : public AeroMarkBase {
public:
  using AeroMarkBase::AeroMarkBase;
  AeroCheckBox() = default;
  std::u16string typeName() const override { return u"AeroCheckBox"; }
  // 0 or 1.
  int Value() const { return checked() ? 1 : 0; }
  void Value(int value);

protected:
  std::uint32_t buttonKind() const override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_AccessKeyPress(int KeyAscii) override;
  void ConstituentNotify(win::HWND child, int code) override;
};

// Only the call matters: it registers the type before main runs.
[[maybe_unused]] static const bool kAeroOptionButtonRegistered =
    forms::registerControlType<AeroOptionButton>(u"AeroOptionButton");
[[maybe_unused]] static const bool kAeroCheckBoxRegistered =
    forms::registerControlType<AeroCheckBox>(u"AeroCheckBox");

} // namespace controls
