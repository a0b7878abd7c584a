#include "controls/mark_control.h"

#include <cmath>

#include "controls/draw/surface_dc.h"
#include "controls/hook/hover_tracking.h"
#include "controls/hook/shared_hook.h"
#include "controls/property_setter.h"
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
  if (caption.size() < 2)
    return 0;
  const size_t p = caption.find(u'&');
  if (p == std::u16string::npos || p + 1 >= caption.size())
    return 0;
  if (caption[p + 1] != u'&')
    return win::lowerAccessKey(caption[p + 1]);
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
  setProperty(*this, align_, value, &AeroMarkControl::Refresh, u"Align");
}

void AeroMarkControl::BackColor(std::uint32_t value) {
  setProperty(*this, backColor_, value, &AeroMarkControl::redrawLastState, u"BackColor");
}

void AeroMarkControl::ForeColor(std::uint32_t value) {
  setProperty(*this, foreColor_, value, &AeroMarkControl::redrawLastState, u"ForeColor");
}

void AeroMarkControl::Caption(const std::u16string& value) {
  setProperty(
      *this, caption_, value,
      [this] {
        UpdateAccessKeys();
        relayout();
      },
      u"Caption");
}

void AeroMarkControl::Enabled(bool value) {
  setProperty(
      *this, enabled_, value,
      [this] {
        redrawNormal();
        forms::UserControl::Enabled(enabled_);
      },
      u"Enabled");
}

void AeroMarkControl::Font(const forms::Font& value) {
  setProperty(*this, font_, value, &AeroMarkControl::relayout, u"Font");
}

void AeroMarkControl::FontBold(bool value) {
  font_.Bold = value;
  relayout();
}

void AeroMarkControl::FontItalic(bool value) {
  font_.Italic = value;
  relayout();
}

void AeroMarkControl::FontUnderline(bool value) {
  font_.Underline = value;
  relayout();
}

int16_t AeroMarkControl::FontSize() const {
  return int16_t(std::nearbyint(font_.Size));
}

void AeroMarkControl::FontSize(int16_t value) {
  font_.Size = value;
  relayout();
}

void AeroMarkControl::FontName(const std::u16string& value) {
  font_.Name = value;
  relayout();
}

void AeroMarkControl::ShowFocusRect(bool value) {
  setProperty(*this, showFocusRect_, value, &AeroMarkControl::redrawLastState, u"ShowFocusRect");
}

void AeroMarkControl::MousePointer(int32_t value) {
  setProperty(*this, mousePointer_, int16_t(value), &AeroMarkControl::applyPointer,
              u"MousePointer");
}

void AeroMarkControl::MouseIcon(const forms::Picture& value) {
  setProperty(*this, mouseIcon_, value, &AeroMarkControl::applyPointer, u"MouseIcon");
}

void AeroMarkControl::Refresh() {
  LayoutCaption();
  drawEnabled_ = true;
  redrawLastState();
}

void AeroMarkControl::relayout() {
  LayoutCaption();
  redrawNormal();
}

void AeroMarkControl::applyPointer() {
  applyMousePointer(mousePointer_, mouseIcon_);
}

// --- drawing ------------------------------------------------------------------------------

win::HGDIOBJ AeroMarkControl::makeFont() const {
  return win::createDesignFont(font_.Name, font_.Size, font_.Bold, font_.Italic, font_.Underline,
                               font_.Strikethrough);
}

void AeroMarkControl::DrawControl(uint8_t state, bool force) {
  if (!force && caption_ == lastCaption_ && state == lastState_)
    return;
  if (height_ == 0 || !drawEnabled_)
    return;
  SurfaceDC dc(hWnd());
  if (!dc)
    return;
  lastState_ = state;
  lastCaption_ = caption_;
  ++drawCount_;

  const int32_t base = cellBase();
  {
    win::UniqueGdiObject brush(win::CreateSolidBrush(imaging::ColorToRGB(backColor_)));
    win::FillRect(dc.get(), win::RECT{0, 0, width_, height_}, brush.get());
  }
  int32_t cellY;
  if (enabled_) {
    if (state == 0 && hovering_)
      state = 1;
    cellY = base + kCell * state;
  } else {
    cellY = base + kCell * 3;
  }
  shownCellY_ = cellY;
  drawCell(dc.get(), cellY);

  win::UniqueGdiObject font(makeFont());
  const win::HGDIOBJ previousFont = font ? win::SelectObject(dc.get(), font.get()) : 0;
  win::SetBkMode(dc.get(), win::TRANSPARENT);
  win::SetTextColor(dc.get(), enabled_ ? imaging::ColorToRGB(foreColor_) : win::RGB(128, 128, 128));
  win::RECT text = captionRect_;
  win::DrawTextA(dc.get(), win::toAnsi(caption_), text, 0);
  if (showFocusRect_ && hasFocus_) {
    win::SetTextColor(dc.get(), 0);
    win::DrawFocusRect(dc.get(), captionRect_);
  }
  if (previousFont)
    win::SelectObject(dc.get(), previousFont);
}

void AeroMarkControl::showNow() {
  if (hWnd()) {
    win::InvalidateRect(hWnd());
    win::UpdateWindow(hWnd());
  }
}

void AeroMarkControl::LayoutCaption() {
  if (align_ == 0)
    captionRect_ = {16, 1, width_ - 2, height_ - 2};
  else if (align_ == 1)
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
    win::DrawTextA(dc.get(), win::toAnsi(caption_), captionRect_,
                   win::DT_CALCRECT | win::DT_WORDBREAK);
    if (previous)
      win::SelectObject(dc.get(), previous);
  }
  const int32_t shift = (height_ - captionRect_.bottom) / 2;
  captionRect_.top += shift;
  captionRect_.bottom += shift;
  LayoutBox();
}

void AeroMarkControl::LayoutBox() {
  const int32_t top = (height_ - kCell) / 2;
  if (align_ == 0)
    boxRect_ = {0, top, kCell, top + kCell};
  else if (align_ == 1)
    boxRect_ = {width_ - 14, top, width_, top + kCell};
}

void AeroMarkControl::UpdateAccessKeys() {
  const char16_t key = markAccessKey(caption_);
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
}

// --- life ---------------------------------------------------------------------------------

void AeroMarkControl::UserControl_Initialize() {
  loadSprite();
  drawEnabled_ = true;
}

void AeroMarkControl::UserControl_InitProperties() {
  enabled_ = Defaults::kEnabled;
  showFocusRect_ = Defaults::kShowFocusRect;
  caption_ = Ambient().DisplayName;
  font_ = Ambient().font;
  backColor_ = Ambient().BackColor;
  foreColor_ = Defaults::kForeColor;
  align_ = Defaults::kAlign;
  LayoutCaption();
}

void AeroMarkControl::UserControl_ReadProperties(forms::PropertyBag& bag) {
  using D = Defaults;
  align_ = bag.ReadProperty(u"Align", D::kAlign);
  caption_ = bag.ReadProperty(u"Caption", D::kCaption);
  enabled_ = bag.ReadProperty(u"Enabled", D::kEnabled);
  font_ = bag.ReadProperty(u"Font", font_);
  showFocusRect_ = bag.ReadProperty(u"ShowFocusRect", D::kShowFocusRect);
  backColor_ = bag.ReadProperty(u"BackColor", D::kBackColor);
  foreColor_ = bag.ReadProperty(u"ForeColor", D::kForeColor);
  mousePointer_ = int16_t(bag.ReadProperty(u"MousePointer", D::kMousePointer));
  mouseIcon_ = bag.ReadProperty(u"MouseIcon", forms::Picture());
  applyPointer();
  readValue(bag);
  forms::UserControl::Enabled(enabled_);
  LayoutCaption();
  UpdateAccessKeys();
  if (Ambient().UserMode)
    startHoverTracking();
}

void AeroMarkControl::UserControl_WriteProperties(forms::PropertyBag& bag) {
  using forms::bareValue;
  auto number = [](int64_t v) { return bareValue(win::fromUtf8(std::to_string(v))); };
  auto boolean = [](bool v) { return bareValue(v ? u"True" : u"False"); };
  bag.WriteProperty(u"Align", number(align_));
  bag.WriteProperty(u"Caption", forms::quotedValue(caption_));
  bag.WriteProperty(u"Enabled", boolean(enabled_));
  bag.WriteProperty(u"Font", forms::fontValue(font_));
  bag.WriteProperty(u"ShowFocusRect", boolean(showFocusRect_));
  bag.WriteProperty(u"BackColor", number(backColor_));
  bag.WriteProperty(u"ForeColor", number(foreColor_));
  bag.WriteProperty(u"MousePointer", number(mousePointer_));
  bag.WriteProperty(u"MouseIcon", forms::quotedValue(mouseIcon_.source()));
  bag.WriteProperty(u"Value", valueForDesign());
}

void AeroMarkControl::startHoverTracking() {
  trackSupported_ = true;
  trackInUser32_ = hook::IsApiExported("TrackMouseEvent", "user32");
  if (!trackInUser32_ && !hook::IsApiExported("_TrackMouseEvent", "comctl32"))
    trackSupported_ = false;
  if (hook_)
    return;
  hook_ = std::make_unique<hook::SharedHook>([this](bool bBefore, bool& bHandled, int32_t& lReturn,
                                                    win::HWND& hwnd, win::UINT& uMsg,
                                                    win::WPARAM& wParam, win::LPARAM& lParam) {
    zSubclass_Proc(bBefore, bHandled, lReturn, hwnd, uMsg, wParam, lParam);
  });
  if (hook_->SubclassWindow(hWnd()) < 0) {
    hook_.reset();
    return;
  }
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
    win::input::moveFocus(wParam != 0);
    return;
  }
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
  drawEnabled_ = false;
}

void AeroMarkControl::UserControl_AmbientChanged(const std::u16string&) {
  redrawLastState();
}

void AeroMarkControl::UserControl_Terminate() {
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
  if (win::WindowFromPoint(win::GetCursorPos()) != hWnd()) {
    DrawControl(0, false);
    return;
  }
  if (button == 1) {
    hovering_ = true;
    DrawControl(2, false);
    hovering_ = false;
    return;
  }
  if (!hovering_) {
    if (trackSupported_)
      hook::TrackMouseLeave(hWnd(), trackInUser32_);
    hovering_ = true;
    DrawControl(0, true);
    forms::raiseEvent(MouseEnter);
  }
}

void AeroMarkControl::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  int16_t button = int16_t(Button), shift = int16_t(Shift);
  forms::raiseEvent(MouseUp, button, shift, X, Y);
  if (button == 1)
    DrawControl(0, false);
}

void AeroMarkControl::UserControl_DblClick() {
  if (lastButton_ != 1)
    return;
  pressWithButton(1, 0, 0, 0);
  win::SetCapture(hWnd());
}

void AeroMarkControl::clickHandling() {
  if (lastButton_ != 1 || !enabled_)
    return;
  applyClick();
  redrawNormal();
  showNow();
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
  int16_t code = int16_t(KeyCode), shift = int16_t(Shift);
  forms::raiseEvent(KeyDown, code, shift);
  KeyCode = code;
  lastKey_ = uint8_t(code);
  switch (code) {
  case 32:
    DrawControl(2, false);
    break;
  case 37:
  case 38:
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
  int16_t ascii = int16_t(KeyAscii);
  forms::raiseEvent(KeyPress, ascii);
  KeyAscii = ascii;
}

void AeroMarkControl::UserControl_KeyUp(int& KeyCode, int Shift) {
  int16_t code = int16_t(KeyCode), shift = int16_t(Shift);
  forms::raiseEvent(KeyUp, code, shift);
  KeyCode = code;
  if (lastKey_ == 32 && code == 32) {
    applyClick();
    DrawControl(0, false);
    showNow();
    forms::raiseEvent(Click);
  }
}

// --- focus --------------------------------------------------------------------------------

void AeroMarkControl::UserControl_GotFocus() {
  hasFocus_ = true;
  focusArrived();
}

void AeroMarkControl::UserControl_LostFocus() {
  hasFocus_ = false;
  redrawLastState();
}

} // namespace controls
