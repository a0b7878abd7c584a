#pragma once
// The standard line, from (X1, Y1) to (X2, Y2) in twips of its container.
#include "platform/forms/control.h"

namespace forms {

class Line : public Control {
public:
  using Control::Control;
  Line() = default;
  std::u16string typeName() const override { return u"Line"; }

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
};

} // namespace forms
