/*
 * Hosts a system BUTTON child window inside a user control and shows it as either an option button
 * or a check box. The base class creates the child with the style its subclass returns. It copies
 * caption, enabled state, font and colours from the property bag onto that child and keeps the
 * check state only in the child itself. Each subclass reads Value after the base has applied the
 * rest. On a click or an access key, each subclass sets or toggles that state and raises Click.
 */
#include "controls/aero_option_button.h"

#include "controls/stand_in_window.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/form.h"

namespace controls {

void AeroMarkBase::UserControl_Initialize() {
  // The tab-stop style is ORed with the subclass's button kind, so the child checks itself on a
  // click. ReadProperties and the setters reach it through button_, so this must run first.
  button_ = createInnerWindow(hWnd(), u"BUTTON", caption_, win::WS_TABSTOP | buttonKind());
}

void AeroMarkBase::UserControl_ReadProperties(forms::PropertyBag& bag) {
  caption_ = bag.ReadProperty(u"Caption", std::u16string());
  Control::Enabled(bag.ReadProperty(u"Enabled", true));
  // A missing Font key takes the ambient font of the container.
  font_ = bag.ReadProperty(u"Font", Ambient().font);
  backColor_ = bag.ReadProperty(u"BackColor", std::uint32_t(0xF0F0F0));
  foreColor_ = bag.ReadProperty(u"ForeColor", std::uint32_t(0));
  win::SetWindowText(button_, caption_);
  win::setWindowFont(button_, font_.spec());
  win::setWindowColors(button_, foreColor_, backColor_, true);
  const char16_t key = accessKeyOf(caption_);
  // A caption without an access key registers an empty key string, clearing any key set before.
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
}

void AeroMarkBase::UserControl_WriteProperties(forms::PropertyBag& bag) {
  // These two write every key, with no defaults.
  bag.WriteProperty(u"Caption", forms::quotedValue(caption_));
  bag.WriteProperty(u"Enabled", forms::bareValue(Enabled() ? u"True" : u"False"));
  bag.WriteProperty(u"Font", forms::fontValue(font_));
  bag.WriteProperty(u"BackColor", forms::bareValue(win::fromUtf8(std::to_string(backColor_))));
  bag.WriteProperty(u"ForeColor", forms::bareValue(win::fromUtf8(std::to_string(foreColor_))));
  // Value is written here from the child's check state, so both subclasses store 1 or 0 under one
  // key.
  bag.WriteProperty(u"Value", forms::bareValue(checked() ? u"1" : u"0"));
}

void AeroMarkBase::UserControl_Resize() {
  fitInnerWindow(hWnd(), button_);
}

bool AeroMarkBase::checked() const {
  // With no child yet this reads as unchecked; any nonzero BM_GETCHECK result counts as checked.
  return button_ && win::SendMessage(button_, win::BM_GETCHECK, 0, 0) != 0;
}

void AeroMarkBase::setChecked(bool on) {
  if (button_)
    win::SendMessage(button_, win::BM_SETCHECK, on ? 1 : 0, 0);
}

void AeroMarkBase::Caption(const std::u16string& caption) {
  caption_ = caption;
  win::SetWindowText(button_, caption);
  PropertyChanged(u"Caption");
}

std::uint32_t AeroOptionButton::buttonKind() const {
  return win::BS_AUTORADIOBUTTON;
}

void AeroOptionButton::UserControl_ReadProperties(forms::PropertyBag& bag) {
  AeroMarkBase::UserControl_ReadProperties(bag);
  setChecked(bag.ReadProperty(u"Value", false));
}

void AeroOptionButton::Value(bool value) {
  setChecked(value);
  // Only True scans the siblings. Other option buttons are matched by dynamic type and by the same
  // Container, so option buttons in other containers keep their state, and the cleared ones raise
  // no PropertyChanged.
  if (value)
    for (forms::Control* c : Parent().Controls())
      if (auto* other = dynamic_cast<AeroOptionButton*>(c);
          other && other != this && other->Container() == Container())
        other->setChecked(false);
  PropertyChanged(u"Value");
}

void AeroOptionButton::UserControl_AccessKeyPress(int) {
  Value(true);
  forms::raiseEvent(Click);
}

void AeroOptionButton::ConstituentNotify(win::HWND child, int code) {
  if (child != button_ || code != win::BN_CLICKED)
    return;
  Value(true); // a click on a set option button leaves it set
  forms::raiseEvent(Click);
}

std::uint32_t AeroCheckBox::buttonKind() const {
  return win::BS_AUTOCHECKBOX;
}

void AeroCheckBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  AeroMarkBase::UserControl_ReadProperties(bag);
  // Any nonzero stored Value checks the box, so 2 reads back as 1.
  setChecked(bag.ReadProperty(u"Value", std::int32_t(0)) != 0);
}

void AeroCheckBox::Value(int value) {
  setChecked(value != 0);
  PropertyChanged(u"Value");
}

void AeroCheckBox::UserControl_AccessKeyPress(int) {
  // The access key toggles the child directly and raises Click but no PropertyChanged, unlike
  // Value.
  setChecked(!checked());
  forms::raiseEvent(Click);
}

void AeroCheckBox::ConstituentNotify(win::HWND child, int code) {
  // The auto check box has already toggled itself before BN_CLICKED arrives, so only Click is
  // raised here.
  if (child == button_ && code == win::BN_CLICKED)
    forms::raiseEvent(Click);
}

} // namespace controls
