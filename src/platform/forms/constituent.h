#pragma once
// A user control's own child controls, made in code instead of a window design (the list box's
// scroll bar). The child gets its window inside the owner's, reads its settings from `design`
// like any designed control, and ends when the owner unloads it.
#include "platform/forms/design.h"

namespace forms {

class UserControl;

class ConstituentHost {
public:
  static void load(UserControl& owner, UserControl& child, const DesignBlock& design);
  static void unload(UserControl& child);
};

} // namespace forms
