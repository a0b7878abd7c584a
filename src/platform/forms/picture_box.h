#pragma once
// The standard picture box: a container with a back colour and a picture. Its mouse events
// carry positions in twips, as its default scale is.
#include "platform/forms/control.h"
#include "platform/forms/picture.h"
#include "platform/gdi/system_colors.h"

namespace forms {

class PictureBox : public Control {
public:
  using Control::Control;
  PictureBox() = default;
  std::u16string typeName() const override { return u"PictureBox"; }
  HWND childContainer() const override { return hWnd(); }

  const Picture& picture() const { return picture_; }
  void picture(const Picture& p);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t color);

  std::function<void(int Button, int Shift, float X, float Y)> MouseDown;
  std::function<void(int Button, int Shift, float X, float Y)> MouseMove;
  std::function<void(int Button, int Shift, float X, float Y)> MouseUp;
  std::function<void()> Click;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;

private:
  void paint();
  Picture picture_;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  bool pressed_ = false;
};

} // namespace forms
