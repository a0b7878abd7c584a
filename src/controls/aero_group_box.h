#pragma once
// The owner-drawn frame that holds other controls, in two looks: the rounded etched frame with
// a caption patch (Appearance 0) and a header style with gradient bands. It passes its clicks
// and mouse events on and handles no keys.
#include "controls/control_events.h"
#include "controls/group_box/group_box_painter.h"
#include "controls/property_setter.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/system_colors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace controls {

class AeroGroupBox : public forms::UserControl {
public:
  // The stored values. The initialisers are what a missing stored key reads as and what is left
  // out of the store as equal to its default; the five colours have no default and are always
  // written. A new box takes its container's font, name and background, and shades of that
  // background as its other colours.
  struct Stored {
    std::int32_t Alignment = 0;
    std::int32_t Appearance = 0;
    std::uint32_t BorderColor = 0;
    std::uint32_t BackColor = win::kButtonFaceColor;
    std::uint32_t BackColor2 = 0;
    std::uint32_t HeadColor1 = 0;
    std::uint32_t HeadColor2 = 0;
    std::int32_t HeaderHeight = 22;
    std::uint32_t ForeColor = 0;
    forms::Font Font;
    std::u16string Caption;
    friend bool operator==(const Stored&, const Stored&) = default;
  };

  AeroGroupBox(forms::Form* form, std::u16string name, int index = -1);
  AeroGroupBox();
  std::u16string typeName() const override { return u"AeroGroupBox"; }

  std::int32_t Alignment() const { return stored_.Alignment; }
  void Alignment(std::int32_t value) { setPainted(stored_.Alignment, value, u"Alignment"); }
  std::int32_t Appearance() const { return stored_.Appearance; }
  void Appearance(std::int32_t value) { setPainted(stored_.Appearance, value, u"Appearance"); }
  std::uint32_t BorderColor() const { return stored_.BorderColor; }
  void BorderColor(std::uint32_t value) { setPainted(stored_.BorderColor, value, u"BorderColor"); }
  std::uint32_t BackColor() const { return stored_.BackColor; }
  void BackColor(std::uint32_t value) { setPainted(stored_.BackColor, value, u"BackColor"); }
  std::uint32_t BackColor2() const { return stored_.BackColor2; }
  void BackColor2(std::uint32_t value) { setPainted(stored_.BackColor2, value, u"BackColor2"); }
  std::uint32_t HeadColor1() const { return stored_.HeadColor1; }
  void HeadColor1(std::uint32_t value) { setPainted(stored_.HeadColor1, value, u"HeadColor1"); }
  std::uint32_t HeadColor2() const { return stored_.HeadColor2; }
  void HeadColor2(std::uint32_t value) { setPainted(stored_.HeadColor2, value, u"HeadColor2"); }
  std::int32_t HeaderHeight() const { return stored_.HeaderHeight; }
  void HeaderHeight(std::int32_t value) {
    setPainted(stored_.HeaderHeight, value, u"HeaderHeight");
  }
  std::uint32_t ForeColor() const { return stored_.ForeColor; }
  void ForeColor(std::uint32_t value) { setPainted(stored_.ForeColor, value, u"ForeColor"); }
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  const forms::Font& Font() const { return stored_.Font; }
  void Font(const forms::Font& value) { setPainted(stored_.Font, value, u"Font"); }
  void Refresh();
  const std::u16string& Caption() const { return stored_.Caption; }
  void Caption(const std::u16string& value) { setPainted(stored_.Caption, value, u"Caption"); }

  // Events, in their order (dispatch ids -600, -601, -605, -606, -607).
  std::function<void()> Click;
  std::function<void()> DblClick;
  MouseEvent MouseDown;
  MouseEvent MouseMove;
  MouseEvent MouseUp;

protected:
  // Controls inside take their ambient background and font from the box's surface.
  void AmbientForChildren(forms::AmbientProperties& a) const override;
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Show() override;
  void UserControl_AmbientChanged(const std::u16string& PropertyName) override;
  void UserControl_Click() override;
  void UserControl_DblClick() override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

private:
  void paint();
  // A show or a paint request finds the surface as the last painting left it, unless the
  // size or a stored value changed since: painting again would give the same pixels.
  void paintUnlessPainted();
  // Every setter but Enabled's: store, repaint, mark the key changed.
  template <class Field, class Value>
  void setPainted(Field& field, Value&& value, const char16_t* key) {
    setProperty(*this, field, std::forward<Value>(value), &AeroGroupBox::paint, key);
  }

  // Every stored key with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(bool& enabled, Visit&& visit);

  Stored stored_;
  win::RECT captionRect_{};
  struct Painted {
    Stored stored;
    int width = 0, height = 0;
  };
  std::optional<Painted> painted_; // what the surface was last painted from
};

[[maybe_unused]] static const bool kAeroGroupBoxRegistered =
    forms::registerControlType<AeroGroupBox>(u"AeroGroupBox");

} // namespace controls
