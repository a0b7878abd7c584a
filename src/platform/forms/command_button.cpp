/*
 * Creates the push button's window from the design and turns the window's click notification into
 * the Click event.
 */
#include "platform/forms/command_button.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"

namespace forms {

void CommandButton::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  // Without a caption in the design, the button shows its own name.
  caption_ = bag.ReadProperty(u"Caption", Name());
  win::CreateParams p = childWindowParams(container, win::WS_TABSTOP | win::BS_PUSHBUTTON);
  p.className = u"BUTTON";
  p.text = caption_;
  setWindow(win::CreateWindowEx(p));
  // Uses the design font or the form's font, so the control must already be bound to its form.
  win::setWindowFont(hWnd(), readFont(bag).spec());
}

void CommandButton::onCommand(int code) {
  if (code == win::BN_CLICKED)
    raiseEvent(Click);
}

// Before the window exists, only the stored caption changes.
void CommandButton::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (hWnd())
    win::SetWindowText(hWnd(), caption);
}

} // namespace forms
