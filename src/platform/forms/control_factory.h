#pragma once
// Controls made by type name, for the controls a design names but the window's code does not.
// The runtime's standard controls are always known; other types register themselves:
//   [[maybe_unused]] static const bool kRegistered =
//       forms::registerControlType<AeroButton>(u"AeroButton");
// (in the control's header, so every window that includes it can make one).
#include "platform/forms/control.h"

#include <memory>
#include <string>

namespace forms {

using ControlFactory = std::unique_ptr<Control> (*)();
bool registerControlType(const std::u16string& typeName, ControlFactory factory);
template <class T> bool registerControlType(const std::u16string& typeName) {
  return registerControlType(typeName,
                             []() -> std::unique_ptr<Control> { return std::make_unique<T>(); });
}
// nullptr for a type nobody registered.
std::unique_ptr<Control> makeControl(std::u16string_view typeName);

} // namespace forms
