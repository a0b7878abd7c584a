#include "controls/aero_list_box.h"

#include "controls/stand_in_window.h"

namespace controls {

void AeroListBox::UserControl_Initialize() {
  list_ = createInnerWindow(hWnd(), u"LISTBOX", u"", win::WS_TABSTOP | win::WS_VSCROLL);
}

void AeroListBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  Control::Enabled(bag.ReadProperty(u"Enabled", true));
  win::setWindowFont(list_, bag.ReadProperty(u"Font", Ambient().font).spec());
}

void AeroListBox::UserControl_Resize() {
  fitInnerWindow(hWnd(), list_);
}

void AeroListBox::AddItem(const std::u16string& item) {
  win::SendMessage(list_, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(&item));
}

void AeroListBox::Clear() {
  win::SendMessage(list_, win::LB_RESETCONTENT, 0, 0);
}

int AeroListBox::ListCount() const {
  return list_ ? int(win::SendMessage(list_, win::LB_GETCOUNT, 0, 0)) : 0;
}

std::u16string AeroListBox::List(int index) const {
  std::u16string out;
  if (index >= 0 && index < ListCount())
    win::SendMessage(list_, win::LB_GETTEXT, win::WPARAM(index),
                     reinterpret_cast<win::LPARAM>(&out));
  return out;
}

} // namespace controls
