/*
 * Hosts the platform's edit field as a child window of the control and turns the field's messages
 * into the control's events. stored_ holds every property, and the property bag reads and writes
 * it through the single key list in eachStoredKey. Initialize creates the field from stored_ and
 * hooks both windows through one SharedHook, whose callback zSubclass_Proc tells the two windows
 * apart by handle. UserControl_Resize keeps the field inside the border and reapplies the password
 * character. paint draws the text itself outside user mode, where ReadProperties creates no field.
 * end unhooks and destroys the field, and both Terminate and the destructor call it.
 */
#include "controls/aero_text_box.h"

#include "controls/draw/border_inset.h"
#include "controls/draw/window_drawing.h"
#include "controls/hook/callback_error.h"
#include "controls/property_setter.h"
#include "controls/stored_keys.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/error.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/window/key_state.h"
#include "platform/window/window_region.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace controls {

namespace {

constexpr win::COLORREF kBorder = win::RGB(165, 172, 178);
constexpr std::size_t kTextBuffer = 32767; // bytes, with the terminating zero

// Shift adds 1, Ctrl adds 2 and Alt adds 4, so Shift+Alt gives 5.
int GetShiftState() {
  return (win::isKeyDown(win::VK_SHIFT) ? 1 : 0) + (win::isKeyDown(win::VK_CONTROL) ? 2 : 0) +
         (win::isKeyDown(win::VK_MENU) ? 4 : 0);
}

// Buttons are coded 1 for left, 2 for right and 4 for middle. A move reports only one button even
// when several are held.
int MouseButtonFromMessage(win::UINT msg, win::WPARAM wParam) {
  switch (msg) {
  case win::WM_LBUTTONDOWN:
  case win::WM_LBUTTONUP:
    return 1;
  case win::WM_RBUTTONDOWN:
  case win::WM_RBUTTONUP:
    return 2;
  case win::WM_MBUTTONDOWN:
  case win::WM_MBUTTONUP:
    return 4;
  default:
    // A move: the button held down, left first. The message's own key bits say it as the
    // platform saw it when the move happened.
    if (wParam & win::MK_LBUTTON)
      return 1;
    if (wParam & win::MK_RBUTTON)
      return 2;
    if (wParam & win::MK_MBUTTON)
      return 4;
    return 0;
  }
}

// Text crosses to the edit field in the system code page.
std::u16string throughCodePage(const std::u16string& text) {
  // Round-trips the text through the system code page, so the result holds only what that
  // conversion keeps.
  return win::fromAnsi(win::toAnsi(text));
}

} // namespace

// The header's default of 96 pixels per inch applies when dpi is left out.
win::LOGFONTA FontToLogFont(const forms::Font& font, int dpi) {
  win::LOGFONTA lf;
  // Fractional sizes round to whole points before scaling.
  const auto points = static_cast<std::int64_t>(std::nearbyint(font.Size));
  // MulDiv rounds half away from zero.
  const std::int64_t num = points * dpi;
  // For non-negative num, (2 * num + 72) / 144 is num / 72 rounded half up. For example, 8 pt at
  // 96 dpi gives num 768, then 1608 / 144 = 11, so lfHeight is -11.
  lf.lfHeight = -static_cast<std::int32_t>((2 * num + 72) / 144);
  lf.lfWeight = font.Bold ? 700 : 400;
  lf.lfItalic = font.Italic ? 0xFF : 0;
  lf.lfUnderline = font.Underline ? 0xFF : 0;
  lf.lfStrikeOut = font.Strikethrough ? 0xFF : 0;
  lf.lfCharSet = static_cast<std::uint8_t>(font.Charset);
  const std::string face = win::toAnsi(font.Name);
  // A face name longer than the field less one byte is cut.
  std::memcpy(lf.lfFaceName, face.data(), std::min(face.size(), sizeof lf.lfFaceName - 1));
  return lf;
}

AeroTextBox::~AeroTextBox() {
  end();
}

// ---- the property store ----

void AeroTextBox::UserControl_InitProperties() {
  // Copied from a named object: GCC 12 takes the moved-from temporary's strings for unset.
  const Stored defaults;
  stored_ = defaults;
  stored_.Text = Ambient().DisplayName;
  stored_.BackColor = kBorder;
}

// The reader and the writer walk this one list, so both use the same key order and defaults.
// Enabled is not part of Stored, so it goes through the caller's flag. Font's default is the
// container's ambient font.
template <class Visit> void AeroTextBox::eachStoredKey(bool& enabled, Visit&& visit) {
  const Stored d;
  Stored& s = stored_;
  visit(u"BorderStyle", s.BorderStyle, d.BorderStyle);
  visit(u"BackColor", s.BackColor, d.BackColor);
  visit(u"ForeColor", s.ForeColor, d.ForeColor);
  visit(u"Enabled", enabled, kEnabledByDefault);
  visit(u"Font", s.Font, Ambient().font);
  visit(u"PasswordChar", s.PasswordChar, d.PasswordChar);
  visit(u"Text", s.Text, d.Text);
  visit(u"MultiLine", s.MultiLine, d.MultiLine);
  visit(u"ScrollBars", s.ScrollBars, d.ScrollBars);
}

// The stored values are applied, repainted and laid out before the field exists. Only in user mode
// is the field then created from them.
void AeroTextBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  bool enabled = kEnabledByDefault;
  eachStoredKey(enabled, StoreReader(bag));
  Control::Enabled(enabled);
  paint();
  UserControl_Resize();
  if (running())
    Initialize();
}

void AeroTextBox::UserControl_WriteProperties(forms::PropertyBag& bag) {
  Text(); // the stored text follows what the edit field holds
  bool enabled = Enabled();
  eachStoredKey(enabled, StoreWriter(bag));
  paint();
  UserControl_Resize();
}

// ---- the edit field ----

bool AeroTextBox::Initialize() {
  // A second call returns false rather than creating a second field and hook.
  if (created_)
    return false;
  std::uint32_t style = win::WS_CHILD | win::WS_TABSTOP | win::ES_AUTOHSCROLL | win::ES_AUTOVSCROLL;
  if (stored_.MultiLine) {
    style |= win::ES_MULTILINE;
    // ScrollBars 1 gives horizontal, 2 vertical and 3 both. Scroll bars are added only for a
    // multi-line field.
    if (stored_.ScrollBars == 1 || stored_.ScrollBars == 3)
      style |= win::WS_HSCROLL;
    if (stored_.ScrollBars == 2 || stored_.ScrollBars == 3)
      style |= win::WS_VSCROLL;
    if (stored_.ScrollBars == 2)
      style &= ~win::ES_AUTOHSCROLL; // vertical only: the lines wrap
  }
  const win::RECT client = win::GetClientRect(hWnd());
  win::CreateParams p;
  p.className = u"EDIT";
  p.text = throughCodePage(stored_.Text);
  p.style = style;
  p.width = client.width();
  p.height = client.height();
  p.parent = hWnd();
  // The field starts at the full client size, and the Resize call at the end moves it inside the
  // border.
  edit_ = win::CreateWindowEx(p);
  if (!edit_)
    return false;
  win::ShowWindow(edit_, 5);
  // Passes the stored font through the Font setter, which names applyEditFont as its follow-up.
  Font(stored_.Font);

  hook_ = std::make_unique<hook::SharedHook>(
      [this](bool before, bool& handled, std::int32_t& ret, win::HWND& h, win::UINT& m,
             win::WPARAM& w, win::LPARAM& l) { zSubclass_Proc(before, handled, ret, h, m, w, l); });
  hook_->SubclassWindow(hWnd());
  // The control window is watched after its own handling, so a focus message can be passed on to
  // the field.
  for (win::UINT m : {win::WM_MOUSEACTIVATE, win::WM_SETFOCUS})
    hook_->AddWatchedMessage(hWnd(), static_cast<std::int32_t>(m), hook::MessageWhen::After);
  hook_->SubclassWindow(edit_);
  // The field's messages are watched before the field handles them, so events fire on the state
  // before the key or click.
  for (win::UINT m :
       {win::WM_SIZE, win::WM_KEYDOWN, win::WM_CHAR, win::WM_KEYUP, win::WM_LBUTTONDOWN,
        win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN, win::WM_MOUSEMOVE, win::WM_LBUTTONUP,
        win::WM_RBUTTONUP, win::WM_MBUTTONUP, win::WM_SETFOCUS})
    hook_->AddWatchedMessage(edit_, static_cast<std::int32_t>(m), hook::MessageWhen::Before);
  // Sets a position a move over the field normally does not have, so the first move is not dropped
  // as a repeat.
  lastX_ = lastY_ = -1;
  created_ = true;
  UserControl_Resize(); // the edit field goes inside the border
  return true;
}

void AeroTextBox::applyEditFont() {
  if (!edit_)
    return;
  const win::LOGFONTA lf = FontToLogFont(stored_.Font);
  // editFont_ keeps the GDI font for as long as the field uses it. The last argument asks the
  // field to redraw.
  editFont_.reset(win::CreateFontIndirectA(&lf));
  win::SendMessage(edit_, win::WM_SETFONT, editFont_.get(), 1);
  win::setWindowFont(edit_, stored_.Font.spec());
}

void AeroTextBox::end() {
  if (!edit_)
    return;
  try {
    // Unhooking comes first, so no callback reaches this object while the field is torn down.
    if (hook_)
      hook_->UnsubclassAll();
    hook_.reset();
    editFont_.reset();
    // edit_ is cleared only when the window is gone.
    if (win::DestroyWindow(edit_) || !win::IsWindow(edit_))
      edit_ = 0;
  } catch (...) {
    // Errors are reported rather than thrown, because end also runs from the destructor.
    hook::reportCallbackError();
  }
  created_ = false;
}

void AeroTextBox::UserControl_Terminate() {
  end();
}

// ---- layout and painting ----

void AeroTextBox::UserControl_Resize() {
  if (!hWnd())
    return;
  const win::RECT client = win::GetClientRect(hWnd());
  const int W = client.width(), H = client.height();
  // The edit field never reaches past the control, whatever the stored value.
  const int border = borderInset(stored_.BorderStyle, std::min(W, H) / 2);
  // For example, with a 100x21 client and border 1, textRect_ becomes {3, 1, 97, 20} and the field
  // sits at (1, 1) with size 98x19.
  const int b = std::abs(border);
  textRect_ = {b + 2, b, W - b - 2, H - b};
  // The region's right and bottom edges are excluded, so the +1 keeps the last column and row. The
  // 2x2 ellipse trims the corners.
  win::SetWindowRgn(hWnd(), win::CreateRoundRectRgn(0, 0, W + 1, H + 1, 2, 2), true);
  if (edit_)
    win::MoveWindow(edit_, b, b, W - 2 * b, std::max(0, H - 2 * border), true);
  // A stored value read from the bag can be longer than one character, so it is cut on each
  // layout.
  if (stored_.PasswordChar.size() > 1)
    stored_.PasswordChar = stored_.PasswordChar.substr(0, 1);
  if (edit_) {
    const std::u16string c = throughCodePage(stored_.PasswordChar);
    // Only the first UTF-16 unit is sent. 0 turns masking off.
    win::SendMessage(edit_, win::EM_SETPASSWORDCHAR, c.empty() ? 0 : c[0], 0);
  }
}

void AeroTextBox::paint() {
  const WindowDrawing drawing(hWnd());
  if (!drawing)
    return;
  const win::HDC dc = drawing.dc();
  const int W = drawing.client().width(), H = drawing.client().height();
  if (!running()) {
    win::UniqueGdiObject white(win::CreateSolidBrush(win::RGB(255, 255, 255)));
    // FillRect stops before the right and bottom edges, and the border's frame covers that last
    // column and row.
    win::FillRect(dc, win::RECT{0, 0, W - 1, H - 1}, white.get());
    win::RECT r = textRect_;
    win::DrawTextA(dc, win::toAnsi(stored_.Text), r, 0);
  }
  if (stored_.BorderStyle != 0) {
    // The outline of (0, 0)-(W - 1, H - 1), both corners included.
    win::UniqueGdiObject brush(win::CreateSolidBrush(kBorder));
    win::FrameRect(dc, win::RECT{0, 0, W, H}, brush.get());
  }
}

void AeroTextBox::UserControl_Paint() {
  paint();
}

void AeroTextBox::UserControl_Show() {
  paint();
  UserControl_Resize();
}

void AeroTextBox::Refresh() {
  paint();
  // paint draws at once, and the invalidation asks for a later paint message as well.
  if (hWnd())
    win::InvalidateRect(hWnd());
}

// ---- members ----

void AeroTextBox::BackColor(std::uint32_t value) {
  setProperty(*this, stored_.BackColor, value, u"BackColor");
}

void AeroTextBox::ForeColor(std::uint32_t value) {
  setProperty(*this, stored_.ForeColor, value, u"ForeColor");
}

void AeroTextBox::Enabled(bool value) {
  Control::Enabled(value);
  PropertyChanged(u"Enabled");
}

void AeroTextBox::Font(const forms::Font& value) {
  setProperty(*this, stored_.Font, value, &AeroTextBox::applyEditFont, u"Font");
}

void AeroTextBox::PasswordChar(const std::u16string& value) {
  // Only the first character is kept. Resize sends it to the field.
  setProperty(*this, stored_.PasswordChar, value.substr(0, 1), &AeroTextBox::UserControl_Resize,
              u"PasswordChar");
}

std::u16string AeroTextBox::Text() const {
  if (edit_) {
    // The text is capped in code-page bytes, not UTF-16 units. A 40000-byte text keeps 32766
    // bytes, the buffer less its terminator.
    std::string bytes = win::toAnsi(win::GetWindowText(edit_));
    if (bytes.size() > kTextBuffer - 1)
      bytes.resize(kTextBuffer - 1);
    // Text is a mutable member, so this const getter can refresh it.
    stored_.Text = win::fromAnsi(bytes);
  }
  return stored_.Text;
}

void AeroTextBox::Text(const std::u16string& value) {
  setProperty(
      *this, stored_.Text, value,
      [this] {
        // Outside user mode no field shows the text, so the control repaints it.
        if (!running())
          paint();
        if (edit_)
          win::SetWindowText(edit_, throughCodePage(stored_.Text));
      },
      u"Text");
}

void AeroTextBox::MultiLine(bool value) {
  // The multi-line style is chosen only when Initialize creates the field.
  setProperty(*this, stored_.MultiLine, value, u"MultiLine");
}

void AeroTextBox::BorderStyle(std::int32_t value) {
  setProperty(
      *this, stored_.BorderStyle, value,
      [this] {
        UserControl_Resize();
        paint();
      },
      u"BorderStyle");
}

void AeroTextBox::ScrollBars(std::int32_t value) {
  // Scroll bars are part of the field's creation style, so they can be set only outside user mode.
  if (running())
    throw forms::Error(382, u"Set not supported at runtime");
  setProperty(*this, stored_.ScrollBars, value, u"ScrollBars");
}

// ---- messages ----

win::POINT AeroTextBox::GetEditCursorPos() const {
  // Uses the cursor position when the message is handled, not the message's own coordinates.
  win::POINT p = win::GetCursorPos();
  win::ScreenToClient(edit_, p);
  return p;
}

void AeroTextBox::raiseMouseAtCursor(const MouseEvent& event, int button) {
  const win::POINT p = GetEditCursorPos();
  raiseMouse(event, button, GetShiftState(), static_cast<float>(p.x), static_cast<float>(p.y));
}

void AeroTextBox::zSubclass_Proc(bool bBefore, bool&, std::int32_t&, win::HWND& hwnd,
                                 win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM&) {
  // The control window is watched only after handling. Receiving focus moves it on to the field.
  if (hwnd == hWnd()) {
    if (uMsg == win::WM_SETFOCUS && edit_)
      win::SetFocus(edit_);
    return;
  }
  if (hwnd != edit_ || !bBefore)
    return;
  switch (uMsg) {
  case win::WM_KEYDOWN:
  case win::WM_KEYUP: {
    // The mask keeps the code within the positive range of a 16-bit value.
    std::int16_t code = static_cast<std::int16_t>(wParam & 0x7FFF);
    std::int16_t shift = static_cast<std::int16_t>(GetShiftState());
    forms::raiseEvent(uMsg == win::WM_KEYDOWN ? KeyDown : KeyUp, code, shift);
    break;
  }
  case win::WM_CHAR: {
    // Change fires on every character message, before KeyPress, whether or not the field then
    // changes its text.
    forms::raiseEvent(Change);
    std::int16_t ascii = static_cast<std::int16_t>(wParam & 0x7FFF);
    forms::raiseEvent(KeyPress, ascii);
    break;
  }
  case win::WM_MOUSEMOVE: {
    const win::POINT p = GetEditCursorPos();
    // Moves with no change of position are dropped, so repeated move messages raise one MouseMove.
    if (p.x == lastX_ && p.y == lastY_)
      break;
    lastX_ = p.x;
    lastY_ = p.y;
    raiseMouseAtCursor(MouseMove, MouseButtonFromMessage(uMsg, wParam));
    break;
  }
  case win::WM_LBUTTONDOWN:
  case win::WM_RBUTTONDOWN:
  case win::WM_MBUTTONDOWN:
    raiseMouseAtCursor(MouseDown, MouseButtonFromMessage(uMsg, wParam));
    break;
  case win::WM_LBUTTONUP:
  case win::WM_RBUTTONUP:
  case win::WM_MBUTTONUP:
    raiseMouseAtCursor(MouseUp, MouseButtonFromMessage(uMsg, wParam));
    // Click follows MouseUp for each of the three buttons.
    forms::raiseEvent(Click);
    break;
  default:
    break;
  }
}

} // namespace controls
