#pragma once
// The owner-drawn frame that holds other controls, in two looks: the rounded etched frame with
// a caption patch (Appearance 0) and a header style with gradient bands. It passes its clicks
// and mouse events on and handles no keys.
#include "controls/group_box/group_box_painter.h"
#include "controls/property_setter.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/system_colors.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace controls {

class AeroGroupBox : public forms::UserControl {
public:
  // What a new box takes, what a missing stored key reads as, and what is left out of the store
  // as equal to its default. The five colours have none: they are always written.
  struct Defaults {
    static constexpr std::int32_t kAlignment = 0;
    static constexpr std::int32_t kAppearance = 0;
    static constexpr std::int32_t kHeaderHeight = 22;
    static constexpr std::uint32_t kForeColor = 0;
    static constexpr bool kEnabled = true;
    static constexpr const char16_t* kCaption = u"";
  };

  AeroGroupBox(forms::Form* form, std::u16string name, int index = -1);
  AeroGroupBox();
  std::u16string typeName() const override { return u"AeroGroupBox"; }

  std::int32_t Alignment() const { return alignment_; }
  void Alignment(std::int32_t value) { setPainted(alignment_, value, u"Alignment"); }
  std::int32_t Appearance() const { return appearance_; }
  void Appearance(std::int32_t value) { setPainted(appearance_, value, u"Appearance"); }
  std::uint32_t BorderColor() const { return borderColor_; }
  void BorderColor(std::uint32_t value) { setPainted(borderColor_, value, u"BorderColor"); }
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t value) { setPainted(backColor_, value, u"BackColor"); }
  std::uint32_t BackColor2() const { return backColor2_; }
  void BackColor2(std::uint32_t value) { setPainted(backColor2_, value, u"BackColor2"); }
  std::uint32_t HeadColor1() const { return headColor1_; }
  void HeadColor1(std::uint32_t value) { setPainted(headColor1_, value, u"HeadColor1"); }
  std::uint32_t HeadColor2() const { return headColor2_; }
  void HeadColor2(std::uint32_t value) { setPainted(headColor2_, value, u"HeadColor2"); }
  std::int32_t HeaderHeight() const { return headerHeight_; }
  void HeaderHeight(std::int32_t value) { setPainted(headerHeight_, value, u"HeaderHeight"); }
  std::uint32_t ForeColor() const { return foreColor_; }
  void ForeColor(std::uint32_t value) { setPainted(foreColor_, value, u"ForeColor"); }
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  const forms::Font& Font() const { return font_; }
  void Font(const forms::Font& value) { setPainted(font_, value, u"Font"); }
  void Refresh();
  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& value) { setPainted(caption_, value, u"Caption"); }

  // Events, in their order (dispatch ids -600, -601, -605, -606, -607).
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseDown;
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseMove;
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseUp;

protected:
  // Controls inside take their ambient background and font from the box's surface.
  void AmbientForChildren(forms::AmbientProperties& a) const override;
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
  // Every setter but Enabled's: store, repaint, mark the key changed.
  template <class Field, class Value>
  void setPainted(Field& field, Value&& value, const char16_t* key) {
    setProperty(*this, field, std::forward<Value>(value), &AeroGroupBox::paint, key);
  }
  void raiseMouse(const std::function<void(std::int16_t&, std::int16_t&, float&, float&)>& event,
                  int button, int shift, float x, float y);

  std::int32_t alignment_ = Defaults::kAlignment;
  std::int32_t appearance_ = Defaults::kAppearance;
  std::u16string caption_;
  std::uint32_t borderColor_ = 0;
  std::uint32_t foreColor_ = Defaults::kForeColor;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  std::uint32_t backColor2_ = 0;
  std::uint32_t headColor1_ = 0;
  std::uint32_t headColor2_ = 0;
  std::int32_t headerHeight_ = Defaults::kHeaderHeight;
  forms::Font font_;
  win::RECT captionRect_{};
};

[[maybe_unused]] static const bool kAeroGroupBoxRegistered =
    forms::registerControlType<AeroGroupBox>(u"AeroGroupBox");

} // namespace controls
