#include "controls/aero_button.h"

#include "controls/stand_in_window.h"
#include "platform/forms/form.h"

namespace controls {

void AeroButton::UserControl_Initialize() {
  button_ = createInnerWindow(hWnd(), u"BUTTON", caption_, win::WS_TABSTOP | win::BS_PUSHBUTTON);
}

void AeroButton::UserControl_ReadProperties(forms::PropertyBag& bag) {
  caption_ = bag.ReadProperty(u"Caption", Ambient().DisplayName);
  Control::Enabled(bag.ReadProperty(u"Enabled", true));
  font_ = bag.ReadProperty(u"Font", Ambient().font);
  foreColor_ = bag.ReadProperty(u"ForeColor", Ambient().ForeColor);
  handPointer_ = bag.ReadProperty(u"HandPointer", false);
  picture_ = bag.ReadProperty(u"PicNormal", forms::Picture());
  win::SetWindowText(button_, caption_);
  win::setWindowFont(button_, font_.spec());
  if (picture_)
    win::setButtonImage(button_, picture_.bytes(), bag.ReadProperty(u"PicSizeW", std::int32_t(0)),
                        bag.ReadProperty(u"PicSizeH", std::int32_t(0)));
  if (handPointer_)
    win::setWindowCursor(button_, win::LoadCursor(win::IDC_HAND));
  const char16_t key = accessKeyOf(caption_);
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
}

void AeroButton::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bag.WriteProperty(u"Caption", caption_, Ambient().DisplayName);
  bag.WriteProperty(u"Enabled", Enabled(), true);
  bag.WriteProperty(u"Font", font_, Ambient().font);
  bag.WriteProperty(u"ForeColor", foreColor_, Ambient().ForeColor);
  bag.WriteProperty(u"HandPointer", handPointer_, false);
  bag.WriteProperty(u"PicNormal", picture_, forms::Picture());
}

void AeroButton::UserControl_Resize() {
  fitInnerWindow(hWnd(), button_);
}

void AeroButton::UserControl_AccessKeyPress(int) {
  if (Enabled())
    forms::raiseEvent(Click);
}

void AeroButton::ConstituentNotify(win::HWND child, int code) {
  if (child == button_ && code == win::BN_CLICKED)
    forms::raiseEvent(Click);
}

void AeroButton::Caption(const std::u16string& caption) {
  caption_ = caption;
  win::SetWindowText(button_, caption);
  const char16_t key = accessKeyOf(caption_);
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
  PropertyChanged(u"Caption");
}

void AeroButton::Enabled(bool enabled) {
  Control::Enabled(enabled);
  PropertyChanged(u"Enabled");
}

} // namespace controls
