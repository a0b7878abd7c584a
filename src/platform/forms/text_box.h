#pragma once
// The standard text box over the platform's edit field. KeyPress comes before the key takes
// effect (set KeyAscii to 0 to drop it, or to another character); Change after every change of
// the text, typed or set by code. A multi-line box holds its line breaks as CR LF, and SelStart
// and SelLength count them as two characters.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/gdi/system_colors.h"

namespace forms {

class TextBox : public Control {
public:
  using Control::Control;
  TextBox() = default;
  std::u16string typeName() const override { return u"TextBox"; }

  std::u16string Text() const;
  void Text(const std::u16string& text);
  int MaxLength() const { return maxLength_; }
  // Limits what the user types, pastes or drops in and what SelText puts in; text set by code is
  // not limited. 0 for no limit.
  void MaxLength(int length);
  const std::u16string& PasswordChar() const { return passwordChar_; }
  void PasswordChar(const std::u16string& c);
  bool Locked() const { return locked_; }
  void Locked(bool locked);
  bool MultiLine() const { return multiLine_; }
  int SelStart() const;
  void SelStart(int start);
  int SelLength() const;
  void SelLength(int length);
  std::u16string SelText() const;
  // Replaces the selection (or inserts at the caret); Change follows.
  void SelText(const std::u16string& text);
  std::uint32_t ForeColor() const { return foreColor_; }
  void ForeColor(std::uint32_t color);

  std::function<void()> Change;
  // A key was refused at MaxLength, or SelText (in a multi-line box also a paste or a drop) was
  // cut at it.
  std::function<void()> MaxText;
  std::function<void(int& KeyAscii)> KeyPress;
  std::function<void(int& KeyCode, int Shift)> KeyDown;
  std::function<void(int& KeyCode, int Shift)> KeyUp;
  std::function<void()> Click;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void onCommand(int code) override;

private:
  win::LRESULT windowProc(HWND h, win::UINT m, win::WPARAM w, win::LPARAM l);
  std::pair<int, int> selection() const;
  void limitField();

  std::u16string text_; // while no window exists
  int maxLength_ = 0;
  std::u16string passwordChar_;
  bool locked_ = false;
  bool multiLine_ = false;
  std::uint32_t foreColor_ = win::kWindowTextColor;
  std::uint32_t backColor_ = win::kWindowBackgroundColor;
  bool pressed_ = false;
};

} // namespace forms
