#pragma once
// Stand-in for the skinned list box: AddItem, Clear, ListCount.
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

namespace controls {

class AeroListBox : public forms::UserControl {
public:
  using forms::UserControl::UserControl;
  AeroListBox() = default;
  std::u16string typeName() const override { return u"AeroListBox"; }

  void AddItem(const std::u16string& item);
  void Clear();
  int ListCount() const;
  // The text of an item ("" past the end), for tests and the real control's users.
  std::u16string List(int index) const;

protected:
  void UserControl_Initialize() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;

private:
  win::HWND list_ = 0;
};

[[maybe_unused]] static const bool kAeroListBoxRegistered =
    forms::registerControlType<AeroListBox>(u"AeroListBox");

} // namespace controls
