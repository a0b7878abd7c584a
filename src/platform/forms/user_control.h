#pragma once
// Hosting of user controls: controls written as classes of their own (the skinned controls, and
// for now their stand-ins), each with its own window and 32-bpp surface.
//
// The runtime creates the control's window when its form loads, then runs
// UserControl_Initialize, UserControl_ReadProperties with the property store of its design
// block, UserControl_Resize and UserControl_Show; mouse, key, focus, paint and access-key
// messages of its window become the UserControl_* calls below (positions in pixels of the
// control's client area, Button 1 left, 2 right, 4 middle, Shift 1 Shift, 2 Ctrl, 4 Alt); at unload
// it runs UserControl_Terminate and destroys the window. Events for the form are std::function
// members of the control, raised with raiseEvent(). A control that holds other controls
// (setControlContainer) gets the design's children as child windows of its own window.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/forms/picture.h"
#include "platform/forms/property_bag.h"
#include "platform/gdi/system_colors.h"

#include <string>
#include <vector>

namespace forms {

struct AmbientProperties {
  bool UserMode = true; // running, not in a designer
  std::u16string DisplayName;
  Font font;
  std::uint32_t ForeColor = win::kButtonTextColor;
  std::uint32_t BackColor = win::kButtonFaceColor;
  bool DisplayAsDefault = false; // the control is its form's default button
};

class UserControl : public Control {
public:
  UserControl(Form* form, std::u16string name, int index = -1)
      : Control(form, std::move(name), index) {}
  UserControl() = default;

  HWND childContainer() const override { return controlContainer_ ? hWnd() : 0; }
  // From the container the control sits on: the form, a frame or a user control that holds it.
  AmbientProperties Ambient() const;
  // The extender: the properties the container adds (name, visible, place, tool tip).
  Control& Extender() { return *this; }
  // Tells the property store that a key changed (the design would be saved again).
  void PropertyChanged(const std::u16string& key);
  const std::vector<std::u16string>& changedProperties() const { return changed_; }
  // The property store as the control writes it back (values equal to defaults left out).
  PropertyBag writeProperties();
  // The client area in pixels.
  int ScaleWidth() const;
  int ScaleHeight() const;
  void Refresh();
  // Characters that are the control's access keys (Alt + key), lower case.
  void AccessKeys(const std::u16string& keys);
  const std::u16string& AccessKeys() const { return accessKeys_; }
  // The retained surface of the control's window.
  win::WindowSurface* surface() const { return win::windowSurface(hWnd()); }

protected:
  void setControlContainer(bool holdsControls) { controlContainer_ = holdsControls; }
  void setCanGetFocus(bool canGetFocus) { canGetFocus_ = canGetFocus; }
  // The runtime control's mouse pointer over its window: 0 the default, the standard shapes by
  // their numbers, 99 the custom `mouseIcon`.
  void applyMousePointer(int mousePointer, const Picture& mouseIcon);
  // The control window's appearance: 0 flat, 1 three-dimensional (the default). It would shape
  // a border the runtime draws; the control windows have none, so it is kept and read back.
  int windowAppearance() const { return appearance_; }
  void windowAppearance(int appearance) { appearance_ = appearance; }

  // The ambient properties this control offers the controls it holds: its surface's colours
  // and font (by default the platform's text colour, the form's background and font).
  virtual void AmbientForChildren(AmbientProperties& a) const {
    a.ForeColor = win::kButtonTextColor;
  }

  virtual void UserControl_Initialize() {}
  virtual void UserControl_InitProperties() {}
  virtual void UserControl_ReadProperties(PropertyBag& PropBag) {}
  virtual void UserControl_WriteProperties(PropertyBag& PropBag) {}
  virtual void UserControl_Resize() {}
  virtual void UserControl_Paint() {}
  virtual void UserControl_Show() {}
  virtual void UserControl_Hide() {}
  virtual void UserControl_Terminate() {}
  virtual void UserControl_Click() {}
  virtual void UserControl_DblClick() {}
  virtual void UserControl_MouseDown(int Button, int Shift, float X, float Y) {}
  virtual void UserControl_MouseMove(int Button, int Shift, float X, float Y) {}
  virtual void UserControl_MouseUp(int Button, int Shift, float X, float Y) {}
  virtual void UserControl_KeyDown(int& KeyCode, int Shift) {}
  virtual void UserControl_KeyPress(int& KeyAscii) {}
  virtual void UserControl_KeyUp(int& KeyCode, int Shift) {}
  virtual void UserControl_GotFocus() {}
  virtual void UserControl_LostFocus() {}
  virtual void UserControl_AccessKeyPress(int KeyAscii) {}
  virtual void UserControl_AmbientChanged(const std::u16string& PropertyName) {}
  // Notifications (WM_COMMAND) of windows the control made inside its own.
  virtual void ConstituentNotify(HWND child, int code) {}

  void createWindow(HWND container, const DesignBlock& design) override;
  void destroyWindow() override;
  bool onAccessKey(char16_t keyLower) override;
  // A control that takes the default and cancel roles (takesDefaultRoles) gets Enter and Esc
  // as access keys, KeyAscii 13 and 27.
  void onRoleKey(int keyAscii) override { UserControl_AccessKeyPress(keyAscii); }
  void onAmbientChanged(const std::u16string& name) override { UserControl_AmbientChanged(name); }

private:
  friend class ConstituentHost;
  win::LRESULT windowProc(HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp);

  bool controlContainer_ = false;
  bool canGetFocus_ = true;
  bool leftDown_ = false;
  int appearance_ = 1;
  std::u16string accessKeys_;
  std::vector<std::u16string> changed_;
};

} // namespace forms
