#pragma once
// The standard frame: a filled container with an etched border and a caption.
#include "platform/forms/captioned_control.h"

namespace forms {

class Frame : public CaptionedControl {
public:
  using CaptionedControl::CaptionedControl;
  Frame() = default;
  std::u16string typeName() const override { return u"Frame"; }
  HWND childContainer() const override { return hWnd(); }

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void showCaption() override { paint(); }
  void showColors() override { paint(); }

private:
  void paint();
  int borderStyle_ = 1;
};

} // namespace forms
