#pragma once
// The standard label: plain text (never rich text), transparent or filled.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/gdi/system_colors.h"

namespace forms {

class Label : public Control {
public:
  using Control::Control;
  Label() = default;
  std::u16string typeName() const override { return u"Label"; }

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  std::uint32_t ForeColor() const { return foreColor_; }
  void ForeColor(std::uint32_t color);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t color);
  const Font& font() const { return font_; }

  std::function<void()> Click;
  std::function<void()> DblClick;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;

private:
  void applyColors();
  std::u16string caption_;
  std::uint32_t foreColor_ = win::kButtonTextColor;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  int backStyle_ = 1; // 0 transparent
  Font font_;
  bool pressed_ = false;
};

} // namespace forms
