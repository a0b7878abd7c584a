#pragma once
// The base of the standard controls that show a caption of their own (the label, the frame): the
// caption, its colours and its font, read from the design with the standard controls' defaults
// (no caption, button text on button face, the form's font). A setter stores the value and has
// the control show it.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/gdi/system_colors.h"

namespace forms {

class CaptionedControl : public Control {
public:
  using Control::Control;
  CaptionedControl() = default;

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  std::uint32_t ForeColor() const { return foreColor_; }
  void ForeColor(std::uint32_t color);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t color);
  const Font& font() const { return font_; }

protected:
  // Reads "Caption", "ForeColor", "BackColor" and "Font" from the design.
  void readCaptionLook(const PropertyBag& bag);
  // The stored caption, or the stored colours, are to show on the control's window.
  virtual void showCaption() = 0;
  virtual void showColors() = 0;

private:
  std::u16string caption_;
  std::uint32_t foreColor_ = win::kButtonTextColor;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  Font font_;
};

} // namespace forms
