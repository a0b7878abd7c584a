/*
 * Draws, lays out, persists and handles input for what the option button and the check box share,
 * leaving the sprite, Value and click behaviour to virtual members of the subclass. Setters and
 * events end in LayoutCaption and DrawControl. DrawControl skips a drawing when neither state nor
 * caption changed unless forced, and draws nothing while drawEnabled_ is off. Mouse, key and
 * access-key input funnels into pressWithButton and clickHandling. At run time a SharedHook on the
 * control's own window carries the posted focus-move message and, where TrackMouseEvent exists,
 * WM_MOUSELEAVE.
 */
#include "controls/mark_control.h"

#include <cmath>

#include "controls/draw/surface_dc.h"
#include "controls/hook/hover_tracking.h"
#include "controls/hook/shared_hook.h"
#include "controls/property_setter.h"
#include "controls/stored_keys.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/codepage/codepage.h"
#include "platform/gdi/text.h"
#include "platform/text/access_key.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace controls {
namespace {

// Posted to the control's own window so the arrow keys move the focus after the key handling
// has returned, as typed keystrokes would.
constexpr win::UINT kMoveFocusMessage = win::WM_USER + 0x105;

} // namespace

char16_t markAccessKey(const std::u16string& caption) {
  // With fewer than two characters there is no room for an ampersand and its key.
  if (caption.size() < 2)
    return 0;
  const size_t p = caption.find(u'&');
  if (p == std::u16string::npos || p + 1 >= caption.size())
    return 0;
  if (caption[p + 1] != u'&')
    return win::lowerAccessKey(caption[p + 1]);
  // A doubled "&&" is a literal ampersand, so the next one is looked for: "A&&B&c" gives p = 1, q
  // = 4 and the key c, while a second doubling gives none.
  const size_t q = caption.find(u'&', p + 2);
  if (q == std::u16string::npos || q + 1 >= caption.size() || caption[q + 1] == u'&')
    return 0;
  return win::lowerAccessKey(caption[q + 1]);
}

AeroMarkControl::AeroMarkControl(forms::Form* form, std::u16string name, int index)
    : forms::UserControl(form, std::move(name), index) {}
AeroMarkControl::AeroMarkControl() = default;
AeroMarkControl::~AeroMarkControl() = default;

// --- properties ---------------------------------------------------------------------------

void AeroMarkControl::Align(int32_t value) {
  setProperty(*this, stored_.Align, value, &AeroMarkControl::Refresh, u"Align");
}

void AeroMarkControl::BackColor(std::uint32_t value) {
  setProperty(*this, stored_.BackColor, value, &AeroMarkControl::redrawLastState, u"BackColor");
}

void AeroMarkControl::ForeColor(std::uint32_t value) {
  setProperty(*this, stored_.ForeColor, value, &AeroMarkControl::redrawLastState, u"ForeColor");
}

void AeroMarkControl::Caption(const std::u16string& value) {
  // A caption change renews the access key before the layout and the drawing.
  setProperty(
      *this, stored_.Caption, value,
      [this] {
        UpdateAccessKeys();
        relayout();
      },
      u"Caption");
}

void AeroMarkControl::Enabled(bool value) {
  // Redraws first, so the disabled cell and grey text show, then passes the state to the base
  // control.
  setProperty(
      *this, stored_.Enabled, value,
      [this] {
        redrawNormal();
        forms::UserControl::Enabled(stored_.Enabled);
      },
      u"Enabled");
}

void AeroMarkControl::Font(const forms::Font& value) {
  setProperty(*this, stored_.Font, value, &AeroMarkControl::relayout, u"Font");
}

void AeroMarkControl::FontBold(bool value) {
  // These font parts change the stored font in place and lay out again directly, without going
  // through setProperty.
  stored_.Font.Bold = value;
  relayout();
}

void AeroMarkControl::FontItalic(bool value) {
  stored_.Font.Italic = value;
  relayout();
}

void AeroMarkControl::FontUnderline(bool value) {
  stored_.Font.Underline = value;
  relayout();
}

int16_t AeroMarkControl::FontSize() const {
  // Rounds to nearest in the current rounding mode, so under the default ties-to-even 8.5 reads as
  // 8 and 9.5 as 10.
  return int16_t(std::nearbyint(stored_.Font.Size));
}

void AeroMarkControl::FontSize(int16_t value) {
  stored_.Font.Size = value;
  relayout();
}

void AeroMarkControl::FontName(const std::u16string& value) {
  stored_.Font.Name = value;
  relayout();
}

void AeroMarkControl::ShowFocusRect(bool value) {
  setProperty(*this, stored_.ShowFocusRect, value, &AeroMarkControl::redrawLastState,
              u"ShowFocusRect");
}

void AeroMarkControl::MousePointer(int32_t value) {
  // The value is cut to 16 bits before it is stored: 70000 becomes 4464.
  setProperty(*this, stored_.MousePointer, int16_t(value), &AeroMarkControl::applyPointer,
              u"MousePointer");
}

void AeroMarkControl::MouseIcon(const forms::Picture& value) {
  setProperty(*this, stored_.MouseIcon, value, &AeroMarkControl::applyPointer, u"MouseIcon");
}

void AeroMarkControl::Refresh() {
  LayoutCaption();
  // Refresh also switches drawing back on after DisableRefresh or Hide.
  drawEnabled_ = true;
  redrawLastState();
}

void AeroMarkControl::relayout() {
  LayoutCaption();
  redrawNormal();
}

void AeroMarkControl::applyPointer() {
  applyMousePointer(stored_.MousePointer, stored_.MouseIcon);
}

// --- drawing ------------------------------------------------------------------------------

win::HGDIOBJ AeroMarkControl::makeFont() const {
  return win::createDesignFont(stored_.Font.Name, stored_.Font.Size, stored_.Font.Bold,
                               stored_.Font.Italic, stored_.Font.Underline,
                               stored_.Font.Strikethrough);
}

void AeroMarkControl::DrawControl(uint8_t state, bool force) {
  // The comparison uses the caller's state, from before the hover substitution below, and
  // lastState_ stores that same value. So redrawLastState redraws state 0 and lets hovering pick
  // the hot cell again.
  if (!force && stored_.Caption == lastCaption_ && state == lastState_)
    return;
  // These return before lastState_ and lastCaption_ change, so a drawing that did not happen is
  // not later skipped as unchanged.
  if (height_ == 0 || !drawEnabled_)
    return;
  SurfaceDC dc(hWnd());
  if (!dc)
    return;
  lastState_ = state;
  lastCaption_ = stored_.Caption;
  ++drawCount_;

  const int32_t base = cellBase();
  {
    // The brush lives in its own block, so it is deleted as soon as the background is filled.
    win::UniqueGdiObject brush(win::CreateSolidBrush(imaging::ColorToRGB(stored_.BackColor)));
    win::FillRect(dc.get(), win::RECT{0, 0, width_, height_}, brush.get());
  }
  // Each base has four 13-row cells below it: normal, hot, pressed and disabled. With base 52, a
  // pressed drawing takes row 78, a hovered normal one 65 and a disabled one 91.
  int32_t cellY;
  if (stored_.Enabled) {
    if (state == 0 && hovering_)
      state = 1;
    cellY = base + kCell * state;
  } else {
    cellY = base + kCell * 3;
  }
  shownCellY_ = cellY;
  drawCell(dc.get(), cellY);

  win::UniqueGdiObject font(makeFont());
  // The font is selected only when it could be made; otherwise the DC's own font draws the text,
  // and a previousFont of 0 skips the restore.
  const win::HGDIOBJ previousFont = font ? win::SelectObject(dc.get(), font.get()) : 0;
  win::SetBkMode(dc.get(), win::TRANSPARENT);
  win::SetTextColor(dc.get(), stored_.Enabled ? imaging::ColorToRGB(stored_.ForeColor)
                                              : win::RGB(128, 128, 128));
  win::RECT text = captionRect_;
  win::DrawTextA(dc.get(), win::toAnsi(stored_.Caption), text, 0);
  if (stored_.ShowFocusRect && hasFocus_) {
    win::SetTextColor(dc.get(), 0);
    win::DrawFocusRect(dc.get(), captionRect_);
  }
  if (previousFont)
    win::SelectObject(dc.get(), previousFont);
}

void AeroMarkControl::showNow() {
  // Invalidating and then calling UpdateWindow makes the paint happen at once rather than when the
  // queue next reaches it.
  if (hWnd()) {
    win::InvalidateRect(hWnd());
    win::UpdateWindow(hWnd());
  }
}

void AeroMarkControl::LayoutCaption() {
  // With Align 0 the box is at the left and the caption starts at x 16. With Align 1 it is at the
  // right and the caption ends 15 pixels short of the edge. Any other Align leaves captionRect_ as
  // it was.
  if (stored_.Align == 0)
    captionRect_ = {16, 1, width_ - 2, height_ - 2};
  else if (stored_.Align == 1)
    captionRect_ = {1, 1, width_ - 15, height_ - 2};
  else {
    LayoutBox();
    return;
  }
  // Measured with word wrap: the rectangle takes the wrapped text's size.
  win::WindowDC screen(0);
  win::UniqueDC dc(win::CreateCompatibleDC(screen.get()));
  win::UniqueGdiObject font(makeFont());
  if (dc) {
    const win::HGDIOBJ previous = font ? win::SelectObject(dc.get(), font.get()) : 0;
    // DT_CALCRECT draws nothing and resizes captionRect_ to the wrapped text; without a DC the
    // unmeasured rectangle stays.
    win::DrawTextA(dc.get(), win::toAnsi(stored_.Caption), captionRect_,
                   win::DT_CALCRECT | win::DT_WORDBREAK);
    if (previous)
      win::SelectObject(dc.get(), previous);
  }
  // For height 17 and a measured rectangle of rows 1 to 14, shift is (17 - 14) / 2 = 1, so the
  // text takes rows 2 to 15.
  const int32_t shift = (height_ - captionRect_.bottom) / 2;
  captionRect_.top += shift;
  captionRect_.bottom += shift;
  LayoutBox();
}

void AeroMarkControl::LayoutBox() {
  // For height 17 the box gets top 2 and bottom 15. It spans x 0 to 13 with Align 0 and width - 14
  // to width with Align 1; other values leave boxRect_ unchanged.
  const int32_t top = (height_ - kCell) / 2;
  if (stored_.Align == 0)
    boxRect_ = {0, top, kCell, top + kCell};
  else if (stored_.Align == 1)
    boxRect_ = {width_ - 14, top, width_, top + kCell};
}

void AeroMarkControl::UpdateAccessKeys() {
  const char16_t key = markAccessKey(stored_.Caption);
  // An empty string clears any access key left by an earlier caption.
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
}

// --- life ---------------------------------------------------------------------------------

void AeroMarkControl::UserControl_Initialize() {
  loadSprite();
  drawEnabled_ = true;
}

void AeroMarkControl::UserControl_InitProperties() {
  const forms::AmbientProperties a = Ambient();
  // Every field goes back to its initialiser first, so only the caption, font and background come
  // from the container.
  stored_ = {};
  stored_.Caption = a.DisplayName;
  stored_.Font = a.font;
  stored_.BackColor = a.BackColor;
  LayoutCaption();
}

template <class Visit> void AeroMarkControl::eachStoredKey(Visit&& visit) {
  // d is a default Stored whose fields serve as the defaults; each field passes by reference, so a
  // reader can fill it in place.
  const Stored d;
  Stored& s = stored_;
  visit(u"Align", s.Align, d.Align);
  visit(u"Caption", s.Caption, d.Caption);
  visit(u"Enabled", s.Enabled, d.Enabled);
  // kNoDefault stands in for a default, so a missing Font key leaves the font as it was.
  visit(u"Font", s.Font, kNoDefault);
  visit(u"ShowFocusRect", s.ShowFocusRect, d.ShowFocusRect);
  visit(u"BackColor", s.BackColor, d.BackColor);
  visit(u"ForeColor", s.ForeColor, d.ForeColor);
  visit(u"MousePointer", s.MousePointer, d.MousePointer);
  visit(u"MouseIcon", s.MouseIcon, d.MouseIcon);
}

void AeroMarkControl::UserControl_ReadProperties(forms::PropertyBag& bag) {
  eachStoredKey(StoreReader(bag));
  // The same 16-bit cut that the MousePointer setter applies.
  stored_.MousePointer = int16_t(stored_.MousePointer); // kept as a 16-bit number
  applyPointer();
  readValue(bag);
  forms::UserControl::Enabled(stored_.Enabled);
  LayoutCaption();
  UpdateAccessKeys();
  // The hook and leave tracking start only at run time, not in the designer.
  if (Ambient().UserMode)
    startHoverTracking();
}

namespace {

// Writes every key, whatever its value: numbers bare in decimal, texts quoted.
class EveryKeyWriter {
public:
  explicit EveryKeyWriter(forms::PropertyBag& bag) : bag_(bag) {}

  template <class Field, class Default>
  void operator()(const char16_t* key, const Field& field, const Default&) const {
    // The default is ignored, so a key is written even when it holds its default.
    bag_.WriteProperty(key, valueOf(field));
  }

private:
  static forms::DesignValue valueOf(bool v) { return forms::bareValue(v ? u"True" : u"False"); }
  static forms::DesignValue valueOf(int64_t v) {
    return forms::bareValue(win::fromUtf8(std::to_string(v)));
  }
  static forms::DesignValue valueOf(int32_t v) { return valueOf(int64_t(v)); }
  // Colours widen to int64 and are written in decimal: the default BackColor 0xF0F0F0 goes out as
  // 15790320.
  static forms::DesignValue valueOf(std::uint32_t v) { return valueOf(int64_t(v)); }
  static forms::DesignValue valueOf(const std::u16string& v) { return forms::quotedValue(v); }
  static forms::DesignValue valueOf(const forms::Font& v) { return forms::fontValue(v); }
  static forms::DesignValue valueOf(const forms::Picture& v) {
    return forms::quotedValue(v.source());
  }

  forms::PropertyBag& bag_;
};

} // namespace

void AeroMarkControl::UserControl_WriteProperties(forms::PropertyBag& bag) {
  eachStoredKey(EveryKeyWriter(bag));
  // Value comes from the subclass and is written after the shared keys.
  bag.WriteProperty(u"Value", valueForDesign());
}

void AeroMarkControl::startHoverTracking() {
  trackSupported_ = true;
  // Leave tracking needs TrackMouseEvent in user32 or _TrackMouseEvent in comctl32. With neither,
  // WM_MOUSELEAVE is never requested or watched.
  trackInUser32_ = hook::IsApiExported("TrackMouseEvent", "user32");
  if (!trackInUser32_ && !hook::IsApiExported("_TrackMouseEvent", "comctl32"))
    trackSupported_ = false;
  // The export check runs on every read, but the hook is made only once.
  if (hook_)
    return;
  hook_ = std::make_unique<hook::SharedHook>([this](bool bBefore, bool& bHandled, int32_t& lReturn,
                                                    win::HWND& hwnd, win::UINT& uMsg,
                                                    win::WPARAM& wParam, win::LPARAM& lParam) {
    zSubclass_Proc(bBefore, bHandled, lReturn, hwnd, uMsg, wParam, lParam);
  });
  // Without a hook the posted focus-move message reaches no handler here and no mouse leave is
  // noticed.
  if (hook_->SubclassWindow(hWnd()) < 0) {
    hook_.reset();
    return;
  }
  // Watched before the window procedure, so the message is handled here and returns 0.
  hook_->AddWatchedMessage(hWnd(), int32_t(kMoveFocusMessage), hook::MessageWhen::Before);
  if (trackSupported_)
    hook_->AddWatchedMessage(hWnd(), int32_t(win::WM_MOUSELEAVE), hook::MessageWhen::After);
}

void AeroMarkControl::zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn,
                                     win::HWND& hwnd, win::UINT& uMsg, win::WPARAM& wParam,
                                     win::LPARAM& lParam) {
  if (bBefore && uMsg == kMoveFocusMessage) {
    bHandled = true;
    lReturn = 0;
    // wParam is 1 when posted for Left or Up and 0 for Right or Down.
    win::input::moveFocus(wParam != 0);
    return;
  }
  // Clearing the hover lets the next move over the control request tracking again and raise
  // MouseEnter again.
  if (!bBefore && uMsg == win::WM_MOUSELEAVE && hwnd == hWnd()) {
    hovering_ = false;
    redrawNormal();
    forms::raiseEvent(MouseLeave);
  }
}

void AeroMarkControl::UserControl_Resize() {
  const win::RECT r = win::GetClientRect(hWnd());
  height_ = r.height();
  width_ = r.width();
  LayoutCaption();
  if (height_ != 0)
    redrawNormal();
}

void AeroMarkControl::UserControl_Show() {
  drawEnabled_ = true;
  redrawNormal();
}

void AeroMarkControl::UserControl_Hide() {
  // DrawControl draws nothing until Show or Refresh turns drawing back on.
  drawEnabled_ = false;
}

void AeroMarkControl::UserControl_AmbientChanged(const std::u16string&) {
  redrawLastState();
}

void AeroMarkControl::UserControl_Terminate() {
  // Drawing stops first, so nothing is drawn while the hook is removed and the sprite released.
  drawEnabled_ = false;
  try {
    if (hook_)
      hook_->UnsubclassAll();
  } catch (...) {
    // removing the hooks never stops the control's end
  }
  hook_.reset();
  releaseSprite();
}

// --- mouse --------------------------------------------------------------------------------

void AeroMarkControl::pressWithButton(int16_t button, int16_t shift, float x, float y) {
  forms::raiseEvent(MouseDown, button, shift, x, y);
  lastButton_ = uint8_t(button);
  if (button == 1)
    DrawControl(2, forcesPressedDraw());
}

void AeroMarkControl::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
  pressWithButton(int16_t(Button), int16_t(Shift), X, Y);
}

void AeroMarkControl::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  int16_t button = int16_t(Button), shift = int16_t(Shift);
  forms::raiseEvent(MouseMove, button, shift, X, Y);
  // When the cursor is over another window the normal look returns. The call is not forced, so
  // nothing is drawn when state 0 was already the last state.
  if (win::WindowFromPoint(win::GetCursorPos()) != hWnd()) {
    DrawControl(0, false);
    return;
  }
  if (button == 1) {
    // hovering_ is set only for this drawing and cleared after it. Once the button is up, the next
    // move takes the branch below and raises MouseEnter again.
    hovering_ = true;
    DrawControl(2, false);
    hovering_ = false;
    return;
  }
  if (!hovering_) {
    // A leave notification is requested once per entry; WM_MOUSELEAVE then clears hovering_.
    if (trackSupported_)
      hook::TrackMouseLeave(hWnd(), trackInUser32_);
    hovering_ = true;
    // Forced because state 0 is often unchanged, and an unforced call would then skip showing the
    // hot cell.
    DrawControl(0, true);
    forms::raiseEvent(MouseEnter);
  }
}

void AeroMarkControl::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  int16_t button = int16_t(Button), shift = int16_t(Shift);
  forms::raiseEvent(MouseUp, button, shift, X, Y);
  if (button == 1) // as the handler left it
    DrawControl(0, false);
}

void AeroMarkControl::UserControl_DblClick() {
  // Only a left double click counts: it replays a press at 0, 0 and captures the mouse so the
  // button-up comes to this control.
  if (lastButton_ != 1)
    return;
  pressWithButton(1, 0, 0, 0);
  win::SetCapture(hWnd());
}

void AeroMarkControl::clickHandling() {
  // Runs only for a left click or the access key, which sets lastButton_ to 1, and only when
  // enabled.
  if (lastButton_ != 1 || !stored_.Enabled)
    return;
  applyClick();
  redrawNormal();
  showNow();
  // The mouse path asks the subclass whether to raise Click, while a Space release always raises
  // it.
  if (raisesClickOnMouseClick())
    forms::raiseEvent(Click);
}

void AeroMarkControl::UserControl_Click() {
  clickHandling();
}

void AeroMarkControl::UserControl_AccessKeyPress(int) {
  lastButton_ = 1;
  clickHandling();
}

// --- keys ---------------------------------------------------------------------------------

void AeroMarkControl::UserControl_KeyDown(int& KeyCode, int Shift) {
  raiseKey(KeyDown, KeyCode, Shift);
  // Recorded after the handler, which may have changed KeyCode; KeyUp clicks only when Space also
  // went down here.
  lastKey_ = uint8_t(KeyCode);
  switch (int16_t(KeyCode)) {
  // 32 is Space; 37 to 40 are the Left, Up, Right and Down keys.
  case 32:
    DrawControl(2, false);
    break;
  case 37:
  case 38:
    // Posted instead of acted on now, so the focus moves only after this key handling has
    // returned.
    win::PostMessage(hWnd(), kMoveFocusMessage, 1, 0);
    break;
  case 39:
  case 40:
    win::PostMessage(hWnd(), kMoveFocusMessage, 0, 0);
    break;
  default:
    break;
  }
}

void AeroMarkControl::UserControl_KeyPress(int& KeyAscii) {
  raiseKeyPress(KeyPress, KeyAscii);
}

void AeroMarkControl::UserControl_KeyUp(int& KeyCode, int Shift) {
  raiseKey(KeyUp, KeyCode, Shift);
  if (lastKey_ == 32 && KeyCode == 32) {
    applyClick();
    DrawControl(0, false);
    showNow();
    forms::raiseEvent(Click);
  }
}

// --- focus --------------------------------------------------------------------------------

void AeroMarkControl::UserControl_GotFocus() {
  hasFocus_ = true;
  // What focus does beyond the flag is up to the subclass.
  focusArrived();
}

void AeroMarkControl::UserControl_LostFocus() {
  // LostFocus only redraws the last state, which drops the focus rectangle.
  hasFocus_ = false;
  redrawLastState();
}

} // namespace controls
