#pragma once
// The platform's edit field inside a control of its own that draws a flat one-pixel border and
// clips its corners with a small rounded region. Key, character and mouse messages of the edit
// field reach the control through the message hook before the field handles them, so Change and
// KeyPress see the text as it was before the key.
#include "controls/control_events.h"
#include "controls/hook/shared_hook.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace controls {

// The font record the edit field gets: the point size rounded, -MulDiv(size, dpi, 72).
win::LOGFONTA FontToLogFont(const forms::Font& font, int pixelsPerInch = 96);

class AeroTextBox : public forms::UserControl {
public:
  // The stored values. The initialisers are what a missing stored key reads as and what is left
  // out of the store as equal to its default. A new box takes them too, but with the name its
  // container gives it as text and the border's colour as background.
  struct Stored {
    std::int32_t BorderStyle = 1;
    std::uint32_t BackColor = win::kWindowBackgroundColor;
    std::uint32_t ForeColor = win::kWindowTextColor;
    forms::Font Font;
    std::u16string PasswordChar;
    mutable std::u16string Text = u"Text1"; // follows the edit field when it is read
    bool MultiLine = false;
    std::int32_t ScrollBars = 0;
  };

  // Dispatch ids of the events.
  static constexpr int kClickId = 1, kDblClickId = 2, kKeyDownId = 3, kKeyPressId = 4, kKeyUpId = 5,
                       kMouseDownId = 6, kMouseMoveId = 7, kMouseUpId = 8, kChangeId = 9;

  using forms::UserControl::UserControl;
  AeroTextBox() = default;
  ~AeroTextBox() override;
  std::u16string typeName() const override { return u"AeroTextBox"; }

  // The hook's callback.
  void zSubclass_Proc(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND& lng_hWnd,
                      win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam);
  std::uint32_t BackColor() const { return stored_.BackColor; }
  void BackColor(std::uint32_t value);
  std::uint32_t ForeColor() const { return stored_.ForeColor; }
  void ForeColor(std::uint32_t value);
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  const forms::Font& Font() const { return stored_.Font; }
  void Font(const forms::Font& value);
  void Refresh();
  const std::u16string& PasswordChar() const { return stored_.PasswordChar; }
  void PasswordChar(const std::u16string& value);
  std::u16string Text() const;
  void Text(const std::u16string& value);
  void UserControl_Resize() override;
  bool MultiLine() const { return stored_.MultiLine; }
  void MultiLine(bool value);
  std::int32_t BorderStyle() const { return stored_.BorderStyle; }
  void BorderStyle(std::int32_t value);
  std::int32_t ScrollBars() const { return stored_.ScrollBars; }
  void ScrollBars(std::int32_t value);
  bool Initialize();

  // The edit field's window (0 until it is made).
  win::HWND editWindow() const { return edit_; }

  // Events, in their order (ids above).
  std::function<void()> Click;
  std::function<void()> DblClick;
  KeyEvent KeyDown;
  KeyPressEvent KeyPress;
  KeyEvent KeyUp;
  MouseEvent MouseDown;
  MouseEvent MouseMove;
  MouseEvent MouseUp;
  std::function<void()> Change;

protected:
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
  void UserControl_Paint() override;
  void UserControl_Show() override;
  void UserControl_Terminate() override;

private:
  void paint();
  void applyEditFont();
  void end();
  win::POINT GetEditCursorPos() const;
  // A mouse event at the cursor's place over the edit field, with the keys held now.
  void raiseMouseAtCursor(const MouseEvent& event, int button);
  bool running() const { return Ambient().UserMode; }

  // Every stored key with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(bool& enabled, Visit&& visit);

  Stored stored_;
  win::HWND edit_ = 0;
  win::UniqueGdiObject editFont_;
  bool created_ = false;
  int lastX_ = -1;
  int lastY_ = -1;
  win::RECT textRect_{};
  std::unique_ptr<hook::SharedHook> hook_;
};

[[maybe_unused]] static const bool kAeroTextBoxRegistered =
    forms::registerControlType<AeroTextBox>(u"AeroTextBox");

} // namespace controls
