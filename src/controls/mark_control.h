#pragma once
// What the option button and the check box share: a 13 x 13 cell of a sprite sheet beside a
// caption, a focus rectangle, hot and pressed looks, the mouse and key events and the ten
// persisted properties. The two differ in their sprite, their Value and what a click does.
#include "controls/control_events.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/font.h"
#include "platform/forms/picture.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/gdi_types.h"

namespace controls {
namespace hook {
class SharedHook;
}

// Dispatch identities of the events.
enum class MarkEvent : int {
  Click = -600,
  KeyDown = -602,
  KeyPress = -603,
  KeyUp = -604,
  MouseDown = -605,
  MouseMove = -606,
  MouseUp = -607,
  MouseEnter = 1,
  MouseLeave = 2,
};

// The access key of a caption by the option button's and check box's own rule (lower case), 0
// when it has none: the character after the first single "&", looking past one doubled "&&" at
// most. It is not the text drawing's rule (win::accessKeyOf, the last single "&"), which the
// push button follows: these two controls look at the first two ampersands only, so "&a&b"
// gives a here while the drawing underlines b, and "&&&&&x" gives none here.
char16_t markAccessKey(const std::u16string& caption);

class AeroMarkControl : public forms::UserControl {
public:
  AeroMarkControl(forms::Form* form, std::u16string name, int index);
  AeroMarkControl();
  ~AeroMarkControl() override;

  static constexpr int32_t kCell = 13;
  // The stored values (the keys are always written). The initialisers are what a missing stored
  // key reads as, but for the font, which stays as it was; a new control takes them too, with
  // its container's name as caption and its font and background colour.
  struct Stored {
    int32_t Align = 0;
    std::u16string Caption;
    bool Enabled = true;
    forms::Font Font;
    bool ShowFocusRect = true;
    std::uint32_t BackColor = 0xF0F0F0; // RGB(240, 240, 240)
    std::uint32_t ForeColor = 0;
    int32_t MousePointer = 0;
    forms::Picture MouseIcon;
  };
  // Value as a missing key reads it: clear, the option button's False.
  static constexpr int32_t kDefaultValue = 0;

  int32_t Align() const { return stored_.Align; }
  void Align(int32_t value);
  std::uint32_t BackColor() const { return stored_.BackColor; }
  void BackColor(std::uint32_t value);
  std::uint32_t ForeColor() const { return stored_.ForeColor; }
  void ForeColor(std::uint32_t value);
  const std::u16string& Caption() const { return stored_.Caption; }
  void Caption(const std::u16string& value);
  bool Enabled() const override { return stored_.Enabled; }
  void Enabled(bool value) override;
  const forms::Font& Font() const { return stored_.Font; }
  void Font(const forms::Font& value);
  bool FontBold() const { return stored_.Font.Bold; }
  void FontBold(bool value);
  bool FontItalic() const { return stored_.Font.Italic; }
  void FontItalic(bool value);
  bool FontUnderline() const { return stored_.Font.Underline; }
  void FontUnderline(bool value);
  int16_t FontSize() const;
  void FontSize(int16_t value);
  const std::u16string& FontName() const { return stored_.Font.Name; }
  void FontName(const std::u16string& value);
  bool ShowFocusRect() const { return stored_.ShowFocusRect; }
  void ShowFocusRect(bool value);
  int32_t MousePointer() const { return stored_.MousePointer; }
  void MousePointer(int32_t value);
  const forms::Picture& MouseIcon() const { return stored_.MouseIcon; }
  void MouseIcon(const forms::Picture& value);
  void DisableRefresh() { drawEnabled_ = false; }
  void Refresh();

  // Events, all arguments by reference: a handler may change them before the control acts.
  std::function<void()> Click;
  MouseEvent MouseDown;
  MouseEvent MouseMove;
  MouseEvent MouseUp;
  KeyPressEvent KeyPress;
  KeyEvent KeyDown;
  KeyEvent KeyUp;
  std::function<void()> MouseEnter;
  std::function<void()> MouseLeave;

  // What the last drawing showed (for tests and the window designer).
  int32_t shownCellY() const { return shownCellY_; }
  int drawCount() const { return drawCount_; }
  const win::RECT& captionRect() const { return captionRect_; }
  const win::RECT& boxRect() const { return boxRect_; }
  bool hovering() const { return hovering_; }
  bool hasFocus() const { return hasFocus_; }

protected:
  // The sprite's cell row for the current Value: 0, 52 or 104.
  virtual int32_t cellBase() const = 0;
  // Draws the 13 x 13 cell whose top row in the sprite is cellY at the box's place.
  virtual void drawCell(win::HDC dc, int32_t cellY) = 0;
  // Click, Space or the access key: the option selects, the check box toggles.
  virtual void applyClick() = 0;
  virtual bool raisesClickOnMouseClick() const = 0;
  virtual bool forcesPressedDraw() const = 0;
  virtual void focusArrived() = 0;
  virtual void loadSprite() = 0;
  virtual void releaseSprite() = 0;
  virtual void readValue(forms::PropertyBag& bag) = 0;
  virtual forms::DesignValue valueForDesign() const = 0;

  // Drawing with a state (0 normal, 2 pressed); nothing when nothing changed and not forced.
  void DrawControl(uint8_t state, bool force);
  // A forced drawing of the normal state, or of the state last drawn.
  void redrawNormal() { DrawControl(0, true); }
  void redrawLastState() { DrawControl(lastState_, true); }
  void showNow();

  void setHasFocus(bool focus) { hasFocus_ = focus; }

  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& bag) override;
  void UserControl_WriteProperties(forms::PropertyBag& bag) override;
  void UserControl_Resize() override;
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
  void UserControl_AmbientChanged(const std::u16string& PropertyName) override;

private:
  void LayoutCaption();
  void LayoutBox();
  // The caption laid out again, then a forced drawing of the normal state.
  void relayout();
  void applyPointer();
  void UpdateAccessKeys();
  void pressWithButton(int16_t button, int16_t shift, float x, float y);
  void clickHandling();
  void startHoverTracking();
  void zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, win::HWND& hwnd,
                      win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam);
  win::HGDIOBJ makeFont() const;

  // Every stored key but Value with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(Visit&& visit);

  Stored stored_;
  int32_t height_ = 0;
  int32_t width_ = 0;
  win::RECT boxRect_{};
  win::RECT captionRect_{};
  uint8_t lastButton_ = 0;
  uint8_t lastKey_ = 0;
  bool hasFocus_ = false;
  bool hovering_ = false;
  bool drawEnabled_ = false;
  uint8_t lastState_ = 0;
  std::u16string lastCaption_;
  bool trackSupported_ = false;
  bool trackInUser32_ = false;
  std::unique_ptr<hook::SharedHook> hook_;
  int32_t shownCellY_ = -1;
  int drawCount_ = 0;
};

} // namespace controls
