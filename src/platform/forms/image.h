#pragma once
// The standard image: a picture, at its own size or stretched; clickable.
#include "platform/forms/control.h"
#include "platform/forms/picture.h"

namespace forms {

class Image : public Control {
public:
  using Control::Control;
  Image() = default;
  std::u16string typeName() const override { return u"Image"; }

  const Picture& picture() const { return picture_; }
  void picture(const Picture& p);
  bool Stretch() const { return stretch_; }

  std::function<void()> Click;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;

private:
  Picture picture_;
  bool stretch_ = false;
  bool pressed_ = false;
};

} // namespace forms
