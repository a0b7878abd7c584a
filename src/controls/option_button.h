#pragma once
// The skinned option button: a blended cell of the "OPTION" sprite beside its caption. Getting
// the focus selects it, clears the other option buttons of its container and raises Click.
#include <memory>

#include "controls/mark_control.h"
#include "platform/forms/control_factory.h"

namespace imaging {
class c32bppDIB;
}

namespace controls {

class AeroOptionButton : public AeroMarkControl {
public:
  AeroOptionButton(forms::Form* form, std::u16string name, int index = -1);
  AeroOptionButton();
  ~AeroOptionButton() override;
  std::u16string typeName() const override { return u"AeroOptionButton"; }

  bool Value() const { return value_; }
  // Stores and redraws; no event and no group rule.
  void Value(bool value);

protected:
  int32_t cellBase() const override { return value_ ? 52 : 0; }
  void drawCell(win::HDC dc, int32_t cellY) override;
  void applyClick() override;
  bool raisesClickOnMouseClick() const override { return false; }
  bool forcesPressedDraw() const override { return true; }
  void focusArrived() override;
  void loadSprite() override;
  void releaseSprite() override;
  void readValue(forms::PropertyBag& bag) override;
  forms::DesignValue valueForDesign() const override;

private:
  void UncheckOthers();
  void UncheckOthersIn(forms::Control* group);

  bool value_ = kDefaultValue != 0;
  std::unique_ptr<imaging::c32bppDIB> sprite_;
};

[[maybe_unused]] static const bool kAeroOptionButtonRegistered =
    forms::registerControlType<AeroOptionButton>(u"AeroOptionButton");

} // namespace controls
