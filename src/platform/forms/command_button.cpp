#include "platform/forms/command_button.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"

namespace forms {

void CommandButton::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  caption_ = bag.ReadProperty(u"Caption", Name());
  win::CreateParams p;
  p.className = u"BUTTON";
  p.text = caption_;
  p.style = win::WS_CHILD | win::WS_TABSTOP | win::BS_PUSHBUTTON;
  const RECT r = pixelRect();
  p.x = r.left;
  p.y = r.top;
  p.width = r.width();
  p.height = r.height();
  p.parent = container;
  setWindow(win::CreateWindowEx(p));
  win::setWindowFont(hWnd(), bag.ReadProperty(u"Font", Parent().font()).spec());
}

void CommandButton::onCommand(int code) {
  if (code == win::BN_CLICKED)
    raiseEvent(Click);
}

void CommandButton::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (hWnd())
    win::SetWindowText(hWnd(), caption);
}

} // namespace forms
