#pragma once
// The standard label: plain text (never rich text), transparent or filled.
#include "platform/forms/captioned_control.h"

#include <functional>

namespace forms {

class Label : public CaptionedControl {
public:
  using CaptionedControl::CaptionedControl;
  Label() = default;
  std::u16string typeName() const override { return u"Label"; }

  std::function<void()> Click;
  std::function<void()> DblClick;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void showCaption() override;
  void showColors() override;

private:
  int backStyle_ = 1; // 0 transparent
  bool pressed_ = false;
};

} // namespace forms
