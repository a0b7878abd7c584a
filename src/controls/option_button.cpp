/*
 * Draws an option button from a cell of the OPTION sprite and keeps one selection per container.
 * Value(bool) stores the value, redraws and reports the change through setProperty. Selection
 * happens in focusArrived, which clears the other buttons before setting its own value and raising
 * Click. The sprite exists only between loadSprite and releaseSprite, and drawCell draws nothing
 * outside that span.
 */
#include "controls/option_button.h"

#include "controls/property_setter.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/forms/form.h"

namespace controls {

AeroOptionButton::AeroOptionButton(forms::Form* form, std::u16string name, int index)
    : AeroMarkControl(form, std::move(name), index) {}
AeroOptionButton::AeroOptionButton() = default;
AeroOptionButton::~AeroOptionButton() = default;

void AeroOptionButton::Value(bool value) {
  setProperty(*this, value_, value, &AeroOptionButton::redrawNormal, u"Value");
}

void AeroOptionButton::loadSprite() {
  sprite_ = std::make_unique<imaging::c32bppDIB>();
  sprite_->LoadPicture_Resource(std::u16string(u"OPTION"), std::u16string(u"PNG"));
}

void AeroOptionButton::releaseSprite() {
  sprite_.reset();
}

// cellY picks the row of the sprite; source and destination are both kCell square, so the cell is
// copied at its own size to the box's top-left corner.
void AeroOptionButton::drawCell(win::HDC dc, int32_t cellY) {
  if (sprite_)
    sprite_->Render(dc, boxRect().left, boxRect().top, kCell, kCell, 0, cellY, kCell, kCell, 100,
                    true, true, nullptr, -1, 0, 0, false);
}

void AeroOptionButton::applyClick() {
  value_ = true;
}

// Others are cleared first, so Click handlers already see the whole group settled; value_ is set
// directly, so this button reports no property change for itself.
void AeroOptionButton::focusArrived() {
  UncheckOthers();
  value_ = true;
  redrawLastState();
  showNow();
  forms::raiseEvent(Click);
}

// The group is the container that holds this control: found by walking the form's controls for
// this window, the form itself when the control lies on it.
void AeroOptionButton::UncheckOthers() {
  forms::Control* group = nullptr;
  for (forms::Control* c : Parent().Controls()) {
    auto* option = dynamic_cast<AeroOptionButton*>(c);
    if (option && option->Container() != nullptr && option->hWnd() == hWnd()) {
      group = option->Container();
      break;
    }
  }
  UncheckOthersIn(group);
}

// Only buttons that are on, in the same group and on another window are touched; each goes through
// Value(false), which redraws it and reports Value as changed.
void AeroOptionButton::UncheckOthersIn(forms::Control* group) {
  for (forms::Control* c : Parent().Controls()) {
    auto* option = dynamic_cast<AeroOptionButton*>(c);
    if (option && option->Container() == group && option->hWnd() != hWnd() && option->Value())
      option->Value(false);
  }
}

void AeroOptionButton::readValue(forms::PropertyBag& bag) {
  value_ = bag.ReadProperty(u"Value", kDefaultValue != 0);
}

forms::DesignValue AeroOptionButton::valueForDesign() const {
  return forms::bareValue(value_ ? u"True" : u"False");
}

} // namespace controls
