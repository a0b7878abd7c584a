#pragma once
// The standard frame: a filled container with an etched border and a caption.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/gdi/system_colors.h"

namespace forms {

class Frame : public Control {
public:
  using Control::Control;
  Frame() = default;
  std::u16string typeName() const override { return u"Frame"; }
  HWND childContainer() const override { return hWnd(); }

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t color);
  std::uint32_t ForeColor() const { return foreColor_; }
  const Font& font() const { return font_; }

protected:
  void createWindow(HWND container, const DesignBlock& design) override;

private:
  void paint();
  std::u16string caption_;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  std::uint32_t foreColor_ = win::kButtonTextColor;
  int borderStyle_ = 1;
  Font font_;
};

} // namespace forms
