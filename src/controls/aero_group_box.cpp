#include "controls/aero_group_box.h"

#include "controls/stand_in_window.h"

namespace controls {

void AeroGroupBox::UserControl_Initialize() {
  // Made first, so the design's controls lie above it.
  group_ = createInnerWindow(hWnd(), u"BUTTON", u"", win::BS_GROUPBOX);
}

void AeroGroupBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  caption_ = bag.ReadProperty(u"Caption", std::u16string());
  const std::uint32_t back = bag.ReadProperty(u"BackColor", Ambient().BackColor);
  const std::uint32_t fore = bag.ReadProperty(u"ForeColor", std::uint32_t(0));
  win::SetWindowText(group_, caption_);
  win::setWindowFont(group_, bag.ReadProperty(u"Font", Ambient().font).spec());
  win::setWindowColors(group_, fore, back, true);
}

void AeroGroupBox::UserControl_Resize() {
  fitInnerWindow(hWnd(), group_);
}

} // namespace controls
