#pragma once
// The owner-drawn push button: a gradient face by state (normal, hot, pressed, disabled), an
// optional picture per look, a word-wrapped caption with its access key, and border rings for
// focus and the default role. It can also act as a two-state toggle (CheckBoxMode). It watches
// the end of a hover on its own window and the activation of the form that holds it.
#include "controls/button/button_painter.h"
#include "controls/control_events.h"
#include "controls/hook/button_hook.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace controls {

class AeroButton : public forms::UserControl {
public:
  // A picture as stored and its pixels, decoded once.
  struct StatePicture {
    forms::Picture picture;
    win::ImagePixels pixels;
    void decode();
  };
  // The stored values. The initialisers are what a missing stored key reads as and what is left
  // out of the store as equal to its default; a new button takes them too, with its
  // container's display name as caption, font name and fore colour.
  struct Stored {
    std::uint32_t BackColor = 0xE6E6E6;
    std::int32_t ButtonShape = 0;
    std::u16string Caption;
    bool CheckBoxMode = false;
    forms::Font Font;
    std::uint32_t ForeColor = 0;
    bool HandPointer = false;
    std::uint32_t MaskColor = 0xC0C0C0;
    forms::Picture MouseIcon;
    std::int32_t MousePointer = 0;
    std::int32_t PictureAlignment = 4;
    StatePicture PictureDown;
    StatePicture PictureHot;
    StatePicture PictureNormal;
    float Opacity = 1; // PictureOpacity as a fraction
    std::int32_t PictureSize = 0;
    std::int32_t PictureSizeH = 0;
    std::int32_t PictureSizeW = 0;
    bool UseMaskColor = true;
    bool Value = false;
  };
  // PictureSize's value for a size of the button's own (PictureSizeH and PictureSizeW).
  static constexpr std::int32_t kCustomPictureSize = 5;

  using forms::UserControl::UserControl;
  AeroButton() = default;
  ~AeroButton() override;
  std::u16string typeName() const override { return u"AeroButton"; }

  std::uint32_t BackColor() const { return stored_.BackColor; }
  void BackColor(std::uint32_t value);
  std::int32_t ButtonShape() const { return stored_.ButtonShape; }
  void ButtonShape(std::int32_t value);
  const std::u16string& Caption() const { return stored_.Caption; }
  void Caption(const std::u16string& value);
  bool CheckBoxMode() const { return stored_.CheckBoxMode; }
  void CheckBoxMode(bool value);
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  const forms::Font& Font() const { return stored_.Font; }
  void Font(const forms::Font& value);
  bool FontBold() const { return stored_.Font.Bold; }
  void FontBold(bool value);
  bool FontItalic() const { return stored_.Font.Italic; }
  void FontItalic(bool value);
  const std::u16string& FontName() const { return stored_.Font.Name; }
  void FontName(const std::u16string& value);
  float FontSize() const { return static_cast<float>(stored_.Font.Size); }
  void FontSize(float value);
  bool FontStrikethru() const { return stored_.Font.Strikethrough; }
  void FontStrikethru(bool value);
  bool FontUnderline() const { return stored_.Font.Underline; }
  void FontUnderline(bool value);
  std::uint32_t ForeColor() const { return stored_.ForeColor; }
  void ForeColor(std::uint32_t value);
  bool HandPointer() const { return stored_.HandPointer; }
  void HandPointer(bool value);
  std::uint32_t MaskColor() const { return stored_.MaskColor; }
  void MaskColor(std::uint32_t value);
  const forms::Picture& MouseIcon() const { return stored_.MouseIcon; }
  void MouseIcon(const forms::Picture& value);
  std::int32_t MousePointer() const { return stored_.MousePointer; }
  void MousePointer(std::int32_t value);
  std::int32_t PictureAlignment() const { return stored_.PictureAlignment; }
  void PictureAlignment(std::int32_t value);
  const forms::Picture& PictureDown() const { return stored_.PictureDown.picture; }
  void PictureDown(const forms::Picture& value);
  const forms::Picture& PictureHot() const { return stored_.PictureHot.picture; }
  void PictureHot(const forms::Picture& value);
  const forms::Picture& PictureNormal() const { return stored_.PictureNormal.picture; }
  void PictureNormal(const forms::Picture& value);
  std::int32_t PictureOpacity() const;
  void PictureOpacity(std::int32_t percent);
  std::int32_t PictureSize() const { return stored_.PictureSize; }
  void PictureSize(std::int32_t value);
  std::int32_t PictureSizeH() const { return stored_.PictureSizeH; }
  void PictureSizeH(std::int32_t value);
  std::int32_t PictureSizeW() const { return stored_.PictureSizeW; }
  void PictureSizeW(std::int32_t value);
  bool UseMaskColor() const { return stored_.UseMaskColor; }
  void UseMaskColor(bool value);
  bool Value() const { return stored_.Value; }
  void Value(bool value);
  void Refresh();

  // Events, in their order.
  std::function<void()> Click;
  std::function<void()> DblClick;
  KeyEvent KeyDown;
  KeyPressEvent KeyPress;
  KeyEvent KeyUp;
  MouseEvent MouseDown;
  std::function<void()> MouseEnter;
  std::function<void()> MouseLeave;
  MouseEvent MouseMove;
  MouseEvent MouseUp;

  // What the tests look at: the last drawn state and the focus flag.
  int currentState() const { return CurrentState; }
  // The description of the error that ended the loading of the stored properties, if any.
  const std::u16string& loadError() const { return loadError_; }
  bool parentActive() const { return ParentActive; }
  bool displaysAsDefault() const { return DisplayAsDefault; }
  // Whether the last drawing showed the focus ring.
  bool focusDrawn() const { return drawnFocus_; }

  // The hook's callback: hands every message on to HandleSubclassMessage.
  void SubclassCallback(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND lng_hWnd,
                        win::UINT uMsg, win::WPARAM wParam, win::LPARAM lParam,
                        std::int32_t& lParamUser);

protected:
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Show() override;
  void UserControl_Hide() override;
  void UserControl_Terminate() override;
  void UserControl_Click() override;
  void UserControl_DblClick() override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
  void UserControl_KeyDown(int& KeyCode, int Shift) override;
  void UserControl_KeyPress(int& KeyAscii) override;
  void UserControl_KeyUp(int& KeyCode, int Shift) override;
  void UserControl_GotFocus() override;
  void UserControl_LostFocus() override;
  void UserControl_AccessKeyPress(int KeyAscii) override;
  // The form's Enter and Esc press the button when it is the default or cancel button.
  bool takesDefaultRoles() const override { return true; }
  void UserControl_AmbientChanged(const std::u16string& PropertyName) override;

private:
  void HandleSubclassMessage(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND hwnd,
                             win::UINT uMsg, win::WPARAM wParam, win::LPARAM lParam);
  void DrawState(int state = -1, bool force = false);
  void DrawButton(int state);
  void LayoutContent(int topMargin, int leftMargin);
  void SetButtonRegion(int ellipseWidth, int ellipseHeight);
  void UpdateColors();
  void redraw() { DrawState(-1, true); }
  void refresh();
  // The colours translated again, then a redraw.
  void recolour();
  // The runtime's pointer for MousePointer and MouseIcon, unless the hand cursor is shown.
  void applyPointer();
  void clickStep();
  void setAccessKey();
  void setHandCursor();
  void ensureHandCursor();
  // Stores a hot or pressed picture; false when it went to PictureNormal instead.
  bool setStatePicture(StatePicture& slot, const forms::Picture& value);
  bool running() const;
  void attachHooks();
  bool holdsCapture() const;
  void takeCapture();
  void releaseCapture();

  // Every stored key with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(bool& enabled, Visit&& visit);
  // PictureSizeH or PictureSizeW set: the size becomes the button's own.
  void setCustomPictureSide(std::int32_t& side, std::int32_t value, const char16_t* key);

  Stored stored_;

  // Run-time state.
  int CurrentState = 0;
  bool HasFocus = false;
  bool IsPressed = false;
  bool MouseHeld = false;
  bool IsHot = false;
  bool IsTracking = false;
  bool SpaceHeld = false;
  bool ParentActive = false;
  bool DisplayAsDefault = false;
  std::int16_t LastButton = 0;
  bool NeedsLayout = true;
  // The runtime makes the window hidden and shows it once its properties are read and its size
  // set: what would be drawn before that is drawn again at the show, so it waits for it.
  bool IsHidden = true;
  std::optional<int> droppedState_; // the state last asked to be drawn while hidden
  bool IsInitialised = false;
  bool UseUnicode = true;
  bool TrackInUser32 = false;
  bool drawnFocus_ = false;
  win::HCURSOR handCursor_ = 0;
  int W = 0;
  int H = 0;
  ButtonPalette palette_;
  Box captionRect_;
  Box pictureRect_;
  win::HWND formWindow_ = 0;
  std::unique_ptr<hook::ButtonHook> hook_;
  std::u16string loadError_;
};

[[maybe_unused]] static const bool kAeroButtonRegistered =
    forms::registerControlType<AeroButton>(u"AeroButton");

} // namespace controls
