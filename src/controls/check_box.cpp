/*
 * Supplies the check box's value, its sprite, its drawing and its toggle through the
 * AeroMarkControl overrides it declares.
 */
#include "controls/check_box.h"

#include <string>

#include "controls/draw/bitmap_resource.h"
#include "controls/property_setter.h"
#include "platform/codepage/codepage.h"

namespace controls {

AeroCheckBox::AeroCheckBox(forms::Form* form, std::u16string name, int index)
    : AeroMarkControl(form, std::move(name), index) {}
AeroCheckBox::AeroCheckBox() = default;
AeroCheckBox::~AeroCheckBox() = default;

void AeroCheckBox::Value(int32_t value) {
  // Goes through setProperty with redrawNormal and the name "Value", like the control's other
  // property changes.
  setProperty(*this, value_, value, &AeroCheckBox::redrawNormal, u"Value");
}

void AeroCheckBox::loadSprite() {
  sprite_ = std::make_unique<pcMemDC>();
  const win::PicturePtr picture = loadBitmapResource("CHECKBOX");
  // A missing resource gives a null picture. The sprite then has no buffer, and its Draw returns
  // without drawing.
  sprite_->CreateFromPicture(picture.get());
}

void AeroCheckBox::releaseSprite() {
  sprite_.reset();
}

void AeroCheckBox::drawCell(win::HDC dc, int32_t cellY) {
  if (sprite_)
    sprite_->Draw(dc, 0, cellY, kCell, kCell, boxRect().left, boxRect().top, false);
}

void AeroCheckBox::applyClick() {
  // Any value other than 1, including the third state, becomes 1; only 1 becomes 0.
  value_ = value_ != 1 ? 1 : 0;
}

void AeroCheckBox::focusArrived() {
  redrawLastState();
}

void AeroCheckBox::readValue(forms::PropertyBag& bag) {
  value_ = bag.ReadProperty(u"Value", kDefaultValue);
}

forms::DesignValue AeroCheckBox::valueForDesign() const {
  return forms::bareValue(win::fromUtf8(std::to_string(value_)));
}

} // namespace controls
