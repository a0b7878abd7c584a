#pragma once
// The base of every control a window holds: its name in the design, its place in twips, and the
// extender properties every control has (visible, enabled, tool tip, tab index, tag).
#include "platform/forms/design.h"
#include "platform/window/window.h"

#include <functional>
#include <string>

namespace forms {

class Form;
class ConstituentHost;
class PropertyBag;
struct Font;
namespace detail {
// What every window of the runtime does with the messages of its children (control
// notifications, timers) before the default.
win::LRESULT routeCommonMessages(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
} // namespace detail
using win::HWND;
using win::RECT;

inline constexpr int kTwipsPerPixel = 15;
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// Raises an event: calls the handler the window bound, when there is one.
template <class... Params, class... Args>
void raiseEvent(const std::function<void(Params...)>& handler, Args&&... args) {
  if (handler)
    handler(std::forward<Args>(args)...);
}

class Control {
public:
  // A control the window's code names: a member of its form class, bound to the design's control
  // of that name (and index, for a control array) when the form loads.
  Control(Form* form, std::u16string name, int index = -1);
  // A control only the design names; the runtime makes it through its type's factory.
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The type name designs use ("TextBox", "AeroButton").
  virtual std::u16string typeName() const = 0;

  const std::u16string& Name() const { return name_; }
  int Index() const { return index_; }
  Form& Parent() const { return *form_; }
  // The control that holds this one, nullptr when it lies on the form itself.
  Control* Container() const { return container_; }
  HWND hWnd() const { return hwnd_; }
  bool isLoaded() const { return hwnd_ != 0 || windowless_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Left(int twips) { Move(twips, top_, width_, height_); }
  void Top(int twips) { Move(left_, twips, width_, height_); }
  void Width(int twips) { Move(left_, top_, twips, height_); }
  void Height(int twips) { Move(left_, top_, width_, twips); }
  virtual void Move(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  virtual void Visible(bool visible);
  virtual bool Enabled() const { return enabled_; }
  virtual void Enabled(bool enabled);
  const std::u16string& ToolTipText() const { return toolTip_; }
  void ToolTipText(const std::u16string& text);
  int TabIndex() const { return tabIndex_; }
  void TabIndex(int index) { tabIndex_ = index; }
  const std::u16string& Tag() const { return tag_; }
  void Tag(const std::u16string& tag) { tag_ = tag; }
  void SetFocus();
  // The form's default button (Enter presses it) and cancel button (Esc presses it): one of each
  // per form, so giving a control the role takes it from the one that held it. Only controls
  // that take the roles (push buttons) keep them.
  bool Default() const { return default_; }
  void Default(bool value);
  bool Cancel() const { return cancel_; }
  void Cancel(bool value);

  // The window that holds this control's children (0 for a control that holds none).
  virtual HWND childContainer() const { return 0; }

protected:
  // Creates the control's window(s) under `container` (hidden, at the stored place) and applies
  // the design keys of its own type. The extender keys are already read.
  virtual void createWindow(HWND container, const DesignBlock& design) = 0;
  // Called after every control of the form exists, in design order.
  virtual void afterLoad() {}
  // Ends the control when its form unloads; the default destroys its window.
  virtual void destroyWindow();
  // WM_COMMAND notifications of the control's own window (BN_CLICKED, EN_CHANGE, ...).
  virtual void onCommand(int code) {}
  // The access key of the control was pressed (Alt + key); true when it took it.
  virtual bool onAccessKey(char16_t keyLower) { return false; }
  // The form's ambient properties changed (its font, colours).
  virtual void onAmbientChanged(const std::u16string& name) {}
  // Whether the control can be the form's default or cancel button.
  virtual bool takesDefaultRoles() const { return false; }
  // Enter (13) or Esc (27) pressed the control in its role.
  virtual void onRoleKey(int keyAscii) {}

  // For derived classes: the window that stands for this control.
  void setWindow(HWND hwnd);
  // A control without a window (the timer).
  void setWindowless() { windowless_ = true; }
  // Pixels of the stored place, inside the container.
  RECT pixelRect() const;
  // What every control's window starts from: a child of `container` at the stored place, with
  // WS_CHILD and `style`; the caller adds its class, text and procedure.
  win::CreateParams childWindowParams(HWND container, std::uint32_t style = 0) const;
  // The design's "Font", or the form's font when the design gives none.
  Font readFont(const PropertyBag& bag) const;

private:
  friend class Form;
  friend class ConstituentHost;
  friend Control* controlFromWindow(HWND hwnd);
  friend win::LRESULT detail::routeCommonMessages(HWND, win::UINT, win::WPARAM, win::LPARAM);
  void bind(Form* form, Control* container, const DesignBlock& design);
  void unbind();

  Form* form_ = nullptr;
  Control* container_ = nullptr;
  std::u16string name_;
  int index_ = -1;
  bool member_ = false;
  HWND hwnd_ = 0;
  bool windowless_ = false;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string toolTip_;
  int tabIndex_ = 0;
  std::u16string tag_;
  bool default_ = false;
  bool cancel_ = false;
};

// The control whose window this is, if any.
Control* controlFromWindow(HWND hwnd);

} // namespace forms
