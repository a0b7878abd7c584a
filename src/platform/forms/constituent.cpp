/*
 * Loads a user control's code-made child into the owner's window as its container, and unloads it
 * by ending the window and unbinding.
 */
#include "platform/forms/constituent.h"

#include "platform/forms/user_control.h"

namespace forms {

void ConstituentHost::load(UserControl& owner, UserControl& child, const DesignBlock& design) {
  // Does nothing until the owner has a window, and nothing for a child already loaded, so there is
  // never a second window.
  if (!owner.hWnd() || child.hWnd())
    return;
  child.bind(&owner.Parent(), &owner, design);
  child.createWindow(owner.hWnd(), design);
  if (child.hWnd() && child.Visible())
    win::ShowWindow(child.hWnd(), win::SW_SHOW);
}

void ConstituentHost::unload(UserControl& child) {
  if (!child.hWnd())
    return;
  child.destroyWindow();
  child.unbind();
}

} // namespace forms
