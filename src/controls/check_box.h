#pragma once
// The skinned check box: an opaque cell of the "CHECKBOX" sprite beside its caption; a click,
// Space or its access key toggles Value and raises Click.
#include <memory>

#include "controls/draw/pc_mem_dc.h"
#include "controls/mark_control.h"
#include "platform/forms/control_factory.h"

namespace controls {

class AeroCheckBox : public AeroMarkControl {
public:
  AeroCheckBox(forms::Form* form, std::u16string name, int index = -1);
  AeroCheckBox();
  ~AeroCheckBox() override;
  std::u16string typeName() const override { return u"AeroCheckBox"; }

  void About() {}
  // 0 clear, 1 ticked, any other value the third state.
  int32_t Value() const { return value_; }
  void Value(int32_t value);

protected:
  int32_t cellBase() const override { return value_ == 0 ? 0 : value_ == 1 ? 52 : 104; }
  void drawCell(win::HDC dc, int32_t cellY) override;
  void applyClick() override;
  bool raisesClickOnMouseClick() const override { return true; }
  bool forcesPressedDraw() const override { return false; }
  void focusArrived() override;
  void loadSprite() override;
  void releaseSprite() override;
  void readValue(forms::PropertyBag& bag) override;
  forms::DesignValue valueForDesign() const override;

private:
  int32_t value_ = kDefaultValue;
  std::unique_ptr<pcMemDC> sprite_;
};

[[maybe_unused]] static const bool kAeroCheckBoxRegistered =
    forms::registerControlType<AeroCheckBox>(u"AeroCheckBox");

} // namespace controls
