/*
 * Runs a user control's life and input on its own child window. createWindow builds the window
 * with a message procedure bound to this object, then calls Initialize, ReadProperties with the
 * design's store, and Resize. windowProc turns each message into a UserControl_* call and then
 * hands the message to the common routing. It skips that routing only when a key handler zeroed
 * the key or a constituent's command was consumed. changed_ is shared with PropertyChanged, and
 * emptying it around loading keeps only the changes made after load.
 */
#include "platform/forms/user_control.h"

#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/mouse_args.h"
#include "platform/forms/routing.h"
#include "platform/window/cursor_resource.h"

#include <QChar>

#include <algorithm>

namespace forms {

AmbientProperties UserControl::Ambient() const {
  AmbientProperties a;
  a.DisplayName = Index() >= 0
                      ? Name() + u"(" + std::u16string(1, char16_t(u'0' + Index() % 10)) + u")"
                      : Name();
  a.font = Parent().font();
  a.ForeColor = Parent().ForeColor();
  a.BackColor = Parent().BackColor();
  a.DisplayAsDefault = Default();
  // The parent form's font and colours are the default; a frame container replaces them with its
  // own, and a user control container adjusts them through its AmbientForChildren.
  if (const auto* frame = dynamic_cast<const Frame*>(Container())) {
    a.font = frame->font();
    a.ForeColor = frame->ForeColor();
    a.BackColor = frame->BackColor();
  } else if (const auto* holder = dynamic_cast<const UserControl*>(Container())) {
    holder->AmbientForChildren(a);
  }
  return a;
}

void UserControl::PropertyChanged(const std::u16string& key) {
  // Each key is kept once, in the order it first changed.
  if (std::find(changed_.begin(), changed_.end(), key) == changed_.end())
    changed_.push_back(key);
}

PropertyBag UserControl::writeProperties() {
  PropertyBag bag;
  UserControl_WriteProperties(bag);
  return bag;
}

int UserControl::ScaleWidth() const {
  return win::GetClientRect(hWnd()).width();
}
int UserControl::ScaleHeight() const {
  return win::GetClientRect(hWnd()).height();
}

void UserControl::Refresh() {
  // Nothing happens before the window exists; otherwise Paint runs at once and the window is then
  // invalidated.
  if (hWnd()) {
    UserControl_Paint();
    win::InvalidateRect(hWnd());
  }
}

void UserControl::AccessKeys(const std::u16string& keys) {
  accessKeys_.clear();
  // Keys are stored in lower case because onAccessKey is given the key already lowered.
  for (char16_t c : keys)
    accessKeys_.push_back(char16_t(QChar(c).toLower().unicode()));
}

void UserControl::createWindow(HWND container, const DesignBlock& design) {
  win::CreateParams p = childWindowParams(container, canGetFocus_ ? win::WS_TABSTOP : 0);
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) { return windowProc(h, m, w, l); });
  setWindow(win::CreateWindowEx(p));
  // Emptied before and after the load calls, so that PropertyChanged calls made by Initialize or
  // ReadProperties are not reported as changes.
  changed_.clear();
  UserControl_Initialize();
  PropertyBag bag(design.properties);
  UserControl_ReadProperties(bag);
  changed_.clear();
  UserControl_Resize();
}

void UserControl::destroyWindow() {
  if (!hWnd())
    return;
  // Any exception from Terminate is swallowed, so the window is still destroyed.
  try {
    UserControl_Terminate();
  } catch (...) {
    // a control's end never stops its form's unload
  }
  Control::destroyWindow();
}

bool UserControl::onAccessKey(char16_t keyLower) {
  if (accessKeys_.find(keyLower) == std::u16string::npos)
    return false;
  // The key brings the focus to the control first, so its focus handling runs as for any other
  // arrival, then the control is told of the key.
  if (canGetFocus_ && win::GetFocus() != hWnd())
    win::SetFocus(hWnd());
  UserControl_AccessKeyPress(int(keyLower));
  return true;
}

win::LRESULT UserControl::windowProc(HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  // Read for every message, but only the mouse cases use them.
  const float x = float(win::GET_X_LPARAM(lp));
  const float y = float(win::GET_Y_LPARAM(lp));
  switch (msg) {
  case win::WM_SIZE:
    UserControl_Resize();
    break;
  case win::WM_PAINT:
    UserControl_Paint();
    break;
  case win::WM_SHOWWINDOW:
    if (wp)
      UserControl_Show();
    else
      UserControl_Hide();
    break;
  case win::WM_LBUTTONDOWN:
  case win::WM_RBUTTONDOWN:
  case win::WM_MBUTTONDOWN: {
    const MouseArgs a = mouseArgs(msg, wp);
    if (msg == win::WM_LBUTTONDOWN)
      leftDown_ = true;
    // A click takes the focus before MouseDown runs, so GotFocus comes first.
    if (canGetFocus_ && win::GetFocus() != h)
      win::SetFocus(h);
    UserControl_MouseDown(a.Button, a.Shift, x, y);
    break;
  }
  case win::WM_MOUSEMOVE: {
    const MouseArgs a = mouseArgs(msg, wp);
    UserControl_MouseMove(a.Button, a.Shift, x, y);
    break;
  }
  case win::WM_LBUTTONUP:
  case win::WM_RBUTTONUP:
  case win::WM_MBUTTONUP: {
    const MouseArgs a = mouseArgs(msg, wp);
    UserControl_MouseUp(a.Button, a.Shift, x, y);
    // Click needs a left press in this window and a left release inside the client area. For
    // example, a release at x = -1 gives MouseUp but no Click, and it still clears leftDown_.
    if (msg == win::WM_LBUTTONUP && leftDown_) {
      leftDown_ = false;
      const RECT c = win::GetClientRect(h);
      if (x >= 0 && y >= 0 && x < c.right && y < c.bottom)
        UserControl_Click();
    }
    break;
  }
  case win::WM_LBUTTONDBLCLK:
    UserControl_DblClick();
    break;
  case win::WM_KEYDOWN:
  case win::WM_SYSKEYDOWN: {
    int code = int(wp);
    UserControl_KeyDown(code, keyShiftState());
    // A handler that sets KeyCode to 0 swallows the key: the message returns here without common
    // routing.
    if (code == 0)
      return 0;
    break;
  }
  case win::WM_KEYUP:
  case win::WM_SYSKEYUP: {
    int code = int(wp);
    UserControl_KeyUp(code, keyShiftState());
    if (code == 0)
      return 0;
    break;
  }
  case win::WM_CHAR: {
    int ascii = int(wp);
    UserControl_KeyPress(ascii);
    if (ascii == 0)
      return 0;
    // A handler may replace the character, and the replacement is what routing receives.
    wp = win::WPARAM(ascii);
    break;
  }
  case win::WM_SETFOCUS:
    UserControl_GotFocus();
    break;
  case win::WM_KILLFOCUS:
    UserControl_LostFocus();
    break;
  case win::WM_COMMAND:
    // A command from a child window that is not a forms control belongs to a window the control
    // made, so it goes to ConstituentNotify and stops here.
    if (lp && !controlFromWindow(HWND(lp))) {
      ConstituentNotify(HWND(lp), int(win::HIWORD(wp)));
      return 0;
    }
    break;
  default:
    break;
  }
  return detail::routeCommonMessages(h, msg, wp, lp);
}

void UserControl::applyMousePointer(int mousePointer, const Picture& mouseIcon) {
  // Without a window there is nothing to set, and the pointer is not applied.
  if (hWnd())
    win::setWindowCursor(hWnd(), win::cursorForMousePointer(mousePointer, mouseIcon.bytes()));
}

} // namespace forms
