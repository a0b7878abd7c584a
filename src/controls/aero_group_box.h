#pragma once
// Stand-in for the skinned group box: a container with a border and an optional caption; it is
// set only in the window designs.
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

namespace controls {

class AeroGroupBox : public forms::UserControl {
public:
  AeroGroupBox(forms::Form* form, std::u16string name, int index = -1)
      : forms::UserControl(form, std::move(name), index) {
    setControlContainer(true);
    setCanGetFocus(false);
  }
  AeroGroupBox() {
    setControlContainer(true);
    setCanGetFocus(false);
  }
  std::u16string typeName() const override { return u"AeroGroupBox"; }
  const std::u16string& Caption() const { return caption_; }

protected:
  void UserControl_Initialize() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;

private:
  win::HWND group_ = 0;
  std::u16string caption_;
};

[[maybe_unused]] static const bool kAeroGroupBoxRegistered =
    forms::registerControlType<AeroGroupBox>(u"AeroGroupBox");

} // namespace controls
