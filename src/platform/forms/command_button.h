/*
 * Declares the push button: a control that keeps its own caption and raises Click when its window
 * reports BN_CLICKED.
 */
#pragma once
// The standard push button.
#include "platform/forms/control.h"
#include "platform/forms/font.h"

namespace forms {

class CommandButton : public Control {
public:
  using Control::Control;
  CommandButton() = default;
  std::u16string typeName() const override { return u"CommandButton"; }

  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);

  // When empty, a click runs nothing.
  std::function<void()> Click;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void onCommand(int code) override;

private:
  std::u16string caption_;
};

} // namespace forms
