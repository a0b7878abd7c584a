#pragma once
// Stand-in for the skinned push button: the members and event the windows use.
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

namespace controls {

class AeroButton : public forms::UserControl {
public:
  using forms::UserControl::UserControl;
  AeroButton() = default;
  std::u16string typeName() const override { return u"AeroButton"; }

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  using forms::UserControl::Enabled;
  void Enabled(bool enabled) override;
  bool HandPointer() const { return handPointer_; }

  std::function<void()> Click;

protected:
  void UserControl_Initialize() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_WriteProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;
  void UserControl_AccessKeyPress(int KeyAscii) override;
  void ConstituentNotify(win::HWND child, int code) override;

private:
  win::HWND button_ = 0;
  std::u16string caption_;
  forms::Font font_;
  std::uint32_t foreColor_ = 0;
  bool handPointer_ = false;
  forms::Picture picture_;
};

[[maybe_unused]] static const bool kAeroButtonRegistered =
    forms::registerControlType<AeroButton>(u"AeroButton");

} // namespace controls
