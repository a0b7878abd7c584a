/*
 * A skinned button control. Its properties live in stored_ and are read and written through
 * eachStoredKey, which visits each stored key with its default. At run time attachHooks subclasses
 * the button and its form, so mouse-leave, form activation and a posted Tab message come back
 * through HandleSubclassMessage. The mouse, keyboard and focus handlers keep the flags IsHot,
 * IsPressed, MouseHeld, SpaceHeld and HasFocus, and pass a state number to DrawState, which skips
 * repeated drawing and paints through DrawButton. Clicks go through clickStep, and property
 * setters store, relayout or recolour, then announce PropertyChanged.
 */
#include "controls/aero_button.h"

#include "controls/button/access_key.h"
#include "controls/button/colors.h"
#include "controls/draw/window_drawing.h"
#include "controls/hook/callback_error.h"
#include "controls/hook/hover_tracking.h"
#include "controls/property_setter.h"
#include "controls/stored_keys.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/region.h"
#include "platform/kernel/version.h"
#include "platform/window/input.h"
#include "platform/window/window_region.h"

#include <cmath>
#include <utility>

namespace controls {

namespace {

// Posted to the button's own window: the keystroke sender's Tab (wParam 0) or Shift+Tab (1),
// queued so that it runs when pending messages are let through.
constexpr win::UINT kSendTab = win::WM_USER + 0x7A1;

// Pixel side for PictureSize 1 to 4. Index 0 is never read for a side, because size 0 means the
// picture's own size.
constexpr std::int32_t kPictureSizes[] = {0, 16, 24, 32, 48};

std::int32_t rgb(std::uint32_t colour) {
  return static_cast<std::int32_t>(imaging::ColorToRGB(colour));
}

// Unicode captions are used only on the NT platform; elsewhere captions go through the ANSI code
// page before measuring and drawing.
bool IsWinNT() {
  win::OSVERSIONINFOEXA info;
  info.dwOSVersionInfoSize = win::kOsVersionInfoSize;
  return win::GetVersionExA(&info) && info.dwPlatformId == win::VER_PLATFORM_WIN32_NT;
}

int himetricToPixels(int himetric) {
  // HIMETRIC has 2540 units per inch, and the screen is taken as 96 pixels per inch. So 2540 gives
  // 96 pixels, and 1000 gives 37.8, which rounds to 38.
  return static_cast<int>(roundHalfEven(himetric * 96.0 / 2540));
}

} // namespace

void AeroButton::StatePicture::decode() {
  // An empty picture leaves empty pixels, so a cleared slot keeps no old image.
  pixels = picture ? win::decodeImagePixels(picture.bytes()) : win::ImagePixels{};
}

AeroButton::~AeroButton() {
  // A destructor must not throw, so any unsubclassing error is reported instead.
  try {
    if (hook_)
      hook_->UnsubclassAll();
  } catch (...) {
    hook::reportCallbackError();
  }
}

bool AeroButton::running() const {
  return Ambient().UserMode;
}

// ---- creation and the property store ----

void AeroButton::UserControl_Initialize() {
  // IsInitialised stays false until the properties are set up or read. Until then Resize redraws
  // only at run time.
  UseUnicode = IsWinNT();
  IsInitialised = false;
}

void AeroButton::UserControl_InitProperties() {
  const forms::AmbientProperties a = Ambient();
  // A new control starts from Stored's defaults, with its caption, font name and fore colour taken
  // from the container.
  stored_ = {};
  stored_.Caption = a.DisplayName;
  Control::Enabled(kEnabledByDefault);
  stored_.Font.Name = a.font.Name;
  stored_.ForeColor = a.ForeColor;
  UpdateColors();
  IsInitialised = true;
}

// One key list serves both reading and writing, so both use the same names and defaults. Enabled
// comes by reference because it lives in the base control, not in stored_. Caption, Font and
// ForeColor default to the container's ambient values.
template <class Visit> void AeroButton::eachStoredKey(bool& enabled, Visit&& visit) {
  const Stored d;
  const forms::AmbientProperties a = Ambient();
  Stored& s = stored_;
  visit(u"BackColor", s.BackColor, d.BackColor);
  visit(u"ButtonShape", s.ButtonShape, d.ButtonShape);
  visit(u"Caption", s.Caption, a.DisplayName);
  visit(u"CheckBox", s.CheckBoxMode, d.CheckBoxMode);
  visit(u"Enabled", enabled, kEnabledByDefault);
  visit(u"Font", s.Font, a.font);
  visit(u"ForeColor", s.ForeColor, a.ForeColor);
  visit(u"HandPointer", s.HandPointer, d.HandPointer);
  visit(u"MaskColor", s.MaskColor, d.MaskColor);
  visit(u"MouseIcon", s.MouseIcon, d.MouseIcon);
  visit(u"MousePointer", s.MousePointer, d.MousePointer);
  visit(u"PicAlign", s.PictureAlignment, d.PictureAlignment);
  visit(u"PicDown", s.PictureDown.picture, d.PictureDown.picture);
  visit(u"PicHot", s.PictureHot.picture, d.PictureHot.picture);
  visit(u"PicNormal", s.PictureNormal.picture, d.PictureNormal.picture);
  visit(u"PicOpacity", s.Opacity, d.Opacity);
  visit(u"PicSize", s.PictureSize, d.PictureSize);
  visit(u"PicSizeH", s.PictureSizeH, d.PictureSizeH);
  visit(u"PicSizeW", s.PictureSizeW, d.PictureSizeW);
  visit(u"State", CurrentState, 0); // the state last drawn is stored too
  visit(u"UseMask", s.UseMaskColor, d.UseMaskColor);
  visit(u"Value", s.Value, d.Value);
}

void AeroButton::UserControl_ReadProperties(forms::PropertyBag& bag) {
  bool enabled = kEnabledByDefault;
  eachStoredKey(enabled, StoreReader(bag));
  // Only the pictures are read from the bag, so their decoded pixels are rebuilt here.
  for (StatePicture* p : {&stored_.PictureDown, &stored_.PictureHot, &stored_.PictureNormal})
    p->decode();
  setAccessKey();
  Control::Enabled(enabled);

  applyPointer();
  if (running()) {
    // When the hand cursor cannot be loaded, HandPointer is turned off, so mouse moves use the
    // ordinary pointer.
    if (stored_.HandPointer) {
      ensureHandCursor();
      stored_.HandPointer = handCursor_ != 0;
    }
    try {
      // If hooking fails, loading stops before IsInitialised is set, and loadError_ keeps the
      // description.
      attachHooks();
    } catch (const forms::Error& e) {
      // The loading ends here, as the error says; it is reported, not let into the event loop.
      loadError_ = e.Description;
      hook::reportCallbackError();
      return;
    }
  }
  UpdateColors();
  // Layout is forced, since size, caption, font and pictures may all have changed since the last
  // drawing.
  NeedsLayout = true;
  redraw();
  IsInitialised = true;
}

void AeroButton::attachHooks() {
  // The user32 export is preferred; without it, comctl32 must export _TrackMouseEvent or the
  // control throws.
  TrackInUser32 = hook::IsApiExported("TrackMouseEvent", "User32");
  if (!TrackInUser32 && !hook::IsApiExported("_TrackMouseEvent", "Comctl32"))
    throw forms::Error(-1, u"System does not support TrackMouseEvent.");
  hook_ = std::make_unique<hook::ButtonHook>(
      [this](bool before, bool& handled, std::int32_t& ret, win::HWND h, win::UINT m, win::WPARAM w,
             win::LPARAM l,
             std::int32_t& user) { SubclassCallback(before, handled, ret, h, m, w, l, user); });
  // WM_MOUSELEAVE is watched after the window handles it. The Tab message is watched before, so
  // the callback can mark it handled.
  hook_->sc_Subclass(hWnd(), 0);
  hook_->AddWatchedMessage(hWnd(), win::WM_MOUSELEAVE, hook::MessageWhen::After);
  hook_->AddWatchedMessage(hWnd(), kSendTab, hook::MessageWhen::Before);
  // The form: the parent, or the one or two windows above it, whichever is the form's window.
  formWindow_ = 0;
  const win::HWND form = Parent().hWnd();
  win::HWND w = win::GetParent(hWnd());
  // Only the parent and up to two windows above it are checked. When the form is not among them,
  // formWindow_ stays 0 and activation is not tracked.
  for (int level = 0; level < 3 && w; ++level, w = win::GetParent(w)) {
    if (w == form) {
      formWindow_ = form;
      break;
    }
  }
  if (formWindow_) {
    hook_->sc_Subclass(formWindow_, 0);
    // An MDI child's activation arrives as WM_NCACTIVATE, a top-level form's as WM_ACTIVATE.
    const bool mdiChild = (win::GetWindowExStyle(formWindow_) & win::WS_EX_MDICHILD) != 0;
    hook_->AddWatchedMessage(formWindow_, mdiChild ? win::WM_NCACTIVATE : win::WM_ACTIVATE,
                             hook::MessageWhen::After);
    // The starting active state, so that focus is drawn correctly before the first activation
    // message.
    ParentActive = win::GetActiveWindow() == formWindow_;
  }
}

void AeroButton::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bool enabled = Enabled();
  eachStoredKey(enabled, StoreWriter(bag));
}

void AeroButton::UserControl_Terminate() {
  // At design time no hooks were attached, so there is nothing to undo.
  if (!running() || !hook_)
    return;
  try {
    hook_->UnsubclassAll();
  } catch (...) {
    hook::reportCallbackError();
  }
}

// ---- painting ----

void AeroButton::UpdateColors() {
  // recolour and the constructor paths rely on the palette being rebuilt here from the three
  // stored colours converted to RGB.
  palette_ =
      makeButtonPalette(rgb(stored_.BackColor), rgb(stored_.ForeColor), rgb(stored_.MaskColor));
}

void AeroButton::refresh() {
  NeedsLayout = true;
  redraw();
}

void AeroButton::recolour() {
  UpdateColors();
  redraw();
}

void AeroButton::applyPointer() {
  if (!stored_.HandPointer)
    applyMousePointer(stored_.MousePointer, stored_.MouseIcon);
}

void AeroButton::Refresh() {
  refresh();
}

void AeroButton::DrawState(int state, bool force) {
  if (IsHidden) {
    // While hidden nothing is drawn. The asked-for state is kept so Show can draw it once. A
    // request of -1 keeps any state already waiting, or else CurrentState.
    droppedState_ = state == -1 ? droppedState_.value_or(CurrentState) : state;
    return;
  }
  if (!hWnd())
    return;
  if (state == -1)
    state = CurrentState;
  // Without force, the same state with unchanged focus is not drawn again.
  if (!force && state == CurrentState && HasFocus == drawnFocus_)
    return;
  drawnFocus_ = HasFocus;
  CurrentState = state;
  DrawButton(state);
}

void AeroButton::SetButtonRegion(int a, int b) {
  win::SetWindowRgn(hWnd(), makeButtonRegion(W, H, stored_.ButtonShape, a, b), true);
}

void AeroButton::LayoutContent(int mt, int ml) {
  NeedsLayout = false;
  LayoutInput in;
  in.width = W;
  in.height = H;
  in.hasCaption = !stored_.Caption.empty();
  // The caption is measured with DT_CALCRECT and word breaking within the button width, using the
  // same font DrawButton draws with.
  if (in.hasCaption) {
    win::WindowDC dc(hWnd());
    win::UniqueGdiObject font(win::createDesignFont(
        stored_.Font.Name, stored_.Font.Size, stored_.Font.Bold, stored_.Font.Italic,
        stored_.Font.Underline, stored_.Font.Strikethrough));
    win::SelectionGuard sel(dc.get(), font.get());
    win::RECT r{0, 0, W, H};
    // Without Unicode, the caption makes a round trip through the ANSI code page, so its measured
    // size matches what is drawn.
    const std::u16string text =
        UseUnicode ? stored_.Caption : win::fromAnsi(win::toAnsi(stored_.Caption));
    win::DrawTextW(dc.get(), text, r,
                   win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_CENTER | win::DT_NOCLIP);
    in.captionWidth = r.right - r.left;
    in.captionHeight = r.bottom - r.top;
    win::SelectObject(dc.get(), win::GetStockObject(win::DEFAULT_GUI_FONT));
  }
  in.hasPicture = static_cast<bool>(stored_.PictureNormal.picture);
  in.pictureWidth = stored_.PictureSizeW;
  in.pictureHeight = stored_.PictureSizeH;
  in.alignment = stored_.PictureAlignment;
  in.topMargin = mt;
  in.leftMargin = ml;
  const ContentLayout out = controls::LayoutContent(in);
  captionRect_ = out.caption;
  pictureRect_ = out.picture;
}

void AeroButton::DrawButton(int state) {
  if (NeedsLayout) {
    // The region and layout are rebuilt only when a size, shape, caption, font or picture change
    // has set NeedsLayout.
    SetButtonRegion(3, 3);
    LayoutContent(4, 4);
  }
  const WindowDrawing drawing(hWnd());
  // With no drawing surface, nothing is painted.
  if (!drawing)
    return;
  const win::HDC dc = drawing.dc();
  // A fresh surface for every drawing.
  {
    // The container's background colour fills the whole client area first, so nothing from the
    // previous state shows through.
    win::UniqueGdiObject back(win::CreateSolidBrush(rgb(Ambient().BackColor)));
    win::FillRect(dc, win::RECT{0, 0, W, H}, back.get());
  }
  win::UniqueGdiObject font(win::createDesignFont(
      stored_.Font.Name, stored_.Font.Size, stored_.Font.Bold, stored_.Font.Italic,
      stored_.Font.Underline, stored_.Font.Strikethrough));
  ButtonPaint p;
  p.W = W;
  p.H = H;
  p.palette = palette_;
  p.ButtonShape = stored_.ButtonShape;
  p.CheckBoxMode = stored_.CheckBoxMode;
  p.Value = stored_.Value;
  p.Enabled = Enabled();
  p.CurrentState = CurrentState;
  p.HasFocus = HasFocus;
  p.MouseHeld = MouseHeld;
  p.IsHot = IsHot;
  p.ParentActive = ParentActive;
  p.DisplayAsDefault = DisplayAsDefault;
  p.Caption = UseUnicode ? stored_.Caption : win::fromAnsi(win::toAnsi(stored_.Caption));
  p.font = font.get();
  p.captionRect = captionRect_;
  p.pictureRect = pictureRect_;
  // A slot with no picture passes null, so DrawButton can tell empty slots apart.
  auto pixels = [](const StatePicture& s) { return s.picture ? &s.pixels : nullptr; };
  p.PictureNormal = pixels(stored_.PictureNormal);
  p.PictureHot = pixels(stored_.PictureHot);
  p.PictureDown = pixels(stored_.PictureDown);
  p.UseMaskColor = stored_.UseMaskColor;
  p.PictureOpacity = stored_.Opacity;
  // PictureSize 0 draws the picture at its own size.
  p.ownSize = stored_.PictureSize == 0;
  controls::DrawButton(dc, p, state);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
}

void AeroButton::UserControl_Paint() {
  // The surface is retained: the platform shows what the last drawing left.
}

// ---- size, show, ambient ----

void AeroButton::UserControl_Resize() {
  const win::RECT r = win::GetClientRect(hWnd());
  W = r.width();
  H = r.height();
  const int twips = forms::kTwipsPerPixel;
  // Width and Height take twips, so 15 * twips is 15 pixels. A height under 15 pixels is raised to
  // 15, with the width too when it is 14 or less. A narrow width alone is raised to 15.
  if (H < 15) {
    Height(15 * twips);
    if (W <= 14)
      Width(15 * twips);
  } else if (W > 14) {
    NeedsLayout = true;
    // Before properties are loaded at design time, a resize does not draw.
    if (running() || IsInitialised)
      redraw();
  } else {
    Width(15 * twips);
  }
}

void AeroButton::UserControl_Show() {
  IsHidden = false;
  // What changed while hidden was not drawn; otherwise the surface already shows the button.
  if (const std::optional<int> state = std::exchange(droppedState_, std::nullopt))
    DrawState(*state, true);
}

void AeroButton::UserControl_Hide() {
  IsHidden = true;
}

void AeroButton::UserControl_AmbientChanged(const std::u16string& name) {
  // DisplayAsDefault is reread on every ambient change. A change to it also cancels any press, and
  // redraws only when enabled, not hot and not focused.
  DisplayAsDefault = Ambient().DisplayAsDefault;
  if (name == u"DisplayAsDefault") {
    IsPressed = MouseHeld = SpaceHeld = false;
    if (Enabled() && !IsHot && !HasFocus)
      redraw();
  }
}

// ---- mouse ----

void AeroButton::ensureHandCursor() {
  if (!handCursor_)
    handCursor_ = win::LoadCursor(win::IDC_HAND);
}

void AeroButton::setHandCursor() {
  ensureHandCursor();
  if (handCursor_) {
    // Both the window's cursor and the current cursor are set, so the hand shows at once and stays
    // on later moves.
    win::setWindowCursor(hWnd(), handCursor_);
    win::SetCursor(handCursor_);
  }
}

bool AeroButton::holdsCapture() const {
  return win::GetCapture() == hWnd();
}
void AeroButton::takeCapture() {
  if (!holdsCapture())
    win::SetCapture(hWnd());
}
// Release happens only when this window holds the capture, so another window's capture is left
// alone.
void AeroButton::releaseCapture() {
  if (holdsCapture())
    win::ReleaseCapture();
}

void AeroButton::UserControl_MouseDown(int button, int shift, float x, float y) {
  if (stored_.HandPointer)
    setHandCursor();
  LastButton = static_cast<std::int16_t>(button);
  // A left press draws the pressed state 2, unless the space bar already holds the button. In that
  // case, when the mouse is not over it, state 0 is drawn with MouseHeld briefly cleared.
  if (button == 1) {
    HasFocus = IsPressed = MouseHeld = true;
    if (!SpaceHeld) {
      DrawState(2);
    } else if (!IsHot) {
      MouseHeld = false;
      DrawState(0);
      MouseHeld = true;
    }
  }
  raiseMouse(MouseDown, button, shift, x, y);
}

void AeroButton::UserControl_MouseMove(int button, int shift, float x, float y) {
  if (stored_.HandPointer)
    setHandCursor();
  else
    applyPointer();
  // Hover is tested against the window really under the cursor, since moves can reach the button
  // while it holds the capture.
  const bool over = win::WindowFromPoint(win::GetCursorPos()) == hWnd();
  if (over) {
    IsHot = true;
    if (!SpaceHeld)
      DrawState(IsPressed ? 2 : 1);
    else if (MouseHeld)
      DrawState(2);
    // The first move over the button starts leave tracking and raises MouseEnter instead of
    // MouseMove. WM_MOUSELEAVE later clears IsTracking.
    if (IsTracking) {
      raiseMouse(MouseMove, button, shift, x, y);
    } else {
      IsTracking = true;
      hook::TrackMouseLeave(hWnd(), TrackInUser32);
      forms::raiseEvent(MouseEnter);
    }
  } else if (IsHot) {
    IsHot = false;
    if (!SpaceHeld && !MouseHeld)
      DrawState(0);
    forms::raiseEvent(MouseLeave);
  } else if (MouseHeld) {
    DrawState(1);
  }
}

void AeroButton::UserControl_MouseUp(int button, int shift, float x, float y) {
  if (stored_.HandPointer && IsHot)
    setHandCursor();
  if (button != 1)
    return;
  MouseHeld = false;
  // The button stays pressed only while the space bar holds it.
  IsPressed = SpaceHeld;
  if (SpaceHeld && !IsHot)
    DrawState(2);
  else if (LastButton == 8)
    DrawState(IsHot ? 1 : 0);
  releaseCapture();
  raiseMouse(MouseUp, button, shift, x, y);
}

void AeroButton::UserControl_DblClick() {
  if (stored_.HandPointer)
    setHandCursor();
  // Only a double click with the left button counts.
  if (LastButton != 1)
    return;
  IsPressed = MouseHeld = true;
  DrawState(2);
  // Setting 8 keeps clickStep from raising Click for this double click. The capture lets MouseUp
  // arrive even when the mouse is off the button.
  LastButton = 8;
  takeCapture();
  forms::raiseEvent(DblClick);
}

void AeroButton::UserControl_Click() {
  clickStep();
}

void AeroButton::clickStep() {
  // No click while the button is still pressed, or when the last press was neither a left click
  // nor a keyboard click.
  if (IsPressed || LastButton != 1)
    return;
  MouseHeld = SpaceHeld = false;
  // In check-box mode Value flips. Otherwise Value is True only while Click runs, and is reset
  // right after it.
  if (stored_.CheckBoxMode)
    stored_.Value = !stored_.Value;
  // Over the button state 1 is drawn, forced only in check-box mode so the new value shows.
  if (IsHot)
    DrawState(1, stored_.CheckBoxMode);
  else
    DrawState(0, true);
  forms::raiseEvent(Click);
  if (!stored_.CheckBoxMode)
    stored_.Value = false;
}

// ---- keyboard ----

void AeroButton::UserControl_KeyDown(int& keyCode, int shift) {
  // Space, except with Alt (shift 4), presses the button and takes the capture.
  if (keyCode == win::VK_SPACE && shift != 4) {
    IsPressed = SpaceHeld = true;
    takeCapture();
    if (!MouseHeld)
      DrawState(2);
    raiseKey(KeyDown, keyCode, shift);
  } else if (keyCode >= win::VK_LEFT && keyCode <= win::VK_DOWN) {
    // Unshifted arrows post the Tab message. Left and Up move focus back (wParam 1); Right and
    // Down move it forward.
    if (shift == 0)
      win::PostMessage(hWnd(), kSendTab, keyCode == win::VK_LEFT || keyCode == win::VK_UP, 0);
    // An arrow pressed while space is held ends the press as a click, after pending messages have
    // run.
    if (SpaceHeld) {
      releaseCapture();
      forms::DoEvents();
      LastButton = 1;
      clickStep();
    }
  } else {
    // Any other key cancels a space press without a click.
    if (SpaceHeld) {
      IsPressed = SpaceHeld = false;
      releaseCapture();
      DrawState(IsHot ? 1 : 0);
    }
    raiseKey(KeyDown, keyCode, shift);
  }
}

void AeroButton::UserControl_KeyPress(int& keyAscii) {
  raiseKeyPress(KeyPress, keyAscii);
}

void AeroButton::UserControl_KeyUp(int& keyCode, int shift) {
  if (keyCode == win::VK_SPACE) {
    // After space is released, the button stays pressed only while the mouse still holds it, and
    // the capture follows that.
    IsPressed = MouseHeld;
    if (SpaceHeld) {
      SpaceHeld = false;
      LastButton = 1;
      clickStep();
    }
    if (IsPressed)
      takeCapture();
    else
      releaseCapture();
  }
  raiseKey(KeyUp, keyCode, shift);
}

void AeroButton::UserControl_AccessKeyPress(int keyAscii) {
  if (!Enabled())
    return;
  if (SpaceHeld)
    releaseCapture();
  // In check-box mode, Esc (27) and Enter (13) do not toggle the value.
  if (stored_.CheckBoxMode && (keyAscii == 27 || keyAscii == 13))
    return;
  // IsPressed is cleared and LastButton set to 1 so that clickStep's guard lets the click through.
  IsPressed = false;
  LastButton = 1;
  clickStep();
}

void AeroButton::setAccessKey() {
  const char16_t key = GetAccessKey(stored_.Caption);
  AccessKeys(key ? std::u16string(1, key) : std::u16string());
}

// ---- focus ----

void AeroButton::UserControl_GotFocus() {
  HasFocus = true;
  // Focus is drawn with state 0 unless a press is in progress.
  if (!IsPressed)
    DrawState(0);
}

void AeroButton::UserControl_LostFocus() {
  HasFocus = IsPressed = MouseHeld = SpaceHeld = false;
  // The button is drawn only when enabled and the form is active; deactivation is drawn by the
  // activation message.
  if (Enabled() && ParentActive)
    DrawState(0, true);
}

// ---- hooked messages ----

void AeroButton::SubclassCallback(bool bBefore, bool& bHandled, std::int32_t& lReturn,
                                  win::HWND lng_hWnd, win::UINT uMsg, win::WPARAM wParam,
                                  win::LPARAM lParam, std::int32_t&) {
  HandleSubclassMessage(bBefore, bHandled, lReturn, lng_hWnd, uMsg, wParam, lParam);
}

void AeroButton::HandleSubclassMessage(bool bBefore, bool& bHandled, std::int32_t& lReturn,
                                       win::HWND hwnd, win::UINT uMsg, win::WPARAM wParam,
                                       win::LPARAM) {
  // The posted Tab is used up here. Focus moves back for a nonzero wParam and forward for zero.
  if (uMsg == kSendTab && bBefore) {
    bHandled = true;
    lReturn = 0;
    win::input::moveFocus(wParam != 0);
    return;
  }
  if ((uMsg == win::WM_ACTIVATE || uMsg == win::WM_NCACTIVATE) && hwnd == formWindow_) {
    // A nonzero wParam means the form became active.
    ParentActive = wParam != 0;
    if (ParentActive) {
      if (Enabled() && (HasFocus || DisplayAsDefault))
        DrawState(0, true);
    } else {
      // On deactivation the flags are cleared only long enough to draw the inactive look.
      // DisplayAsDefault is then reread and focus restored, so reactivation draws the focused look
      // again.
      const bool hadFocus = HasFocus;
      const bool force = DisplayAsDefault || IsHot || HasFocus;
      HasFocus = IsPressed = MouseHeld = IsHot = SpaceHeld = DisplayAsDefault = false;
      if (Enabled())
        DrawState(0, force);
      DisplayAsDefault = Ambient().DisplayAsDefault;
      HasFocus = hadFocus;
    }
    return;
  }
  if (uMsg == win::WM_MOUSELEAVE && hwnd == hWnd()) {
    IsHot = IsTracking = false;
    // While space is held, leaving with the mouse keeps the pressed look and raises no MouseLeave.
    if (SpaceHeld)
      return;
    // After a left press the drawing is forced, so the released look replaces the pressed one.
    if (Enabled())
      DrawState(0, LastButton == 1);
    forms::raiseEvent(MouseLeave);
  }
}

// ---- members ----

void AeroButton::BackColor(std::uint32_t value) {
  setProperty(*this, stored_.BackColor, value, &AeroButton::recolour, u"BackColor");
}

void AeroButton::ButtonShape(std::int32_t value) {
  setProperty(*this, stored_.ButtonShape, value, &AeroButton::refresh, u"ButtonShape");
}

void AeroButton::Caption(const std::u16string& value) {
  setProperty(
      *this, stored_.Caption, value,
      [this] {
        setAccessKey();
        refresh();
      },
      u"Caption");
}

void AeroButton::CheckBoxMode(bool value) {
  stored_.CheckBoxMode = value;
  // Leaving check-box mode clears a set Value and announces that change too.
  if (!value && stored_.Value) {
    stored_.Value = false;
    PropertyChanged(u"Value");
  }
  redraw();
  PropertyChanged(u"CheckBox");
}

void AeroButton::Enabled(bool value) {
  Control::Enabled(value);
  // Enabling draws the hot or normal look; disabling draws state 3.
  if (value)
    DrawState(IsHot ? 1 : 0);
  else
    DrawState(3);
  PropertyChanged(u"Enabled");
}

void AeroButton::Font(const forms::Font& value) {
  setProperty(*this, stored_.Font, value, &AeroButton::refresh, u"Font");
}

// The single font attributes relayout but announce no property change.
void AeroButton::FontBold(bool value) {
  stored_.Font.Bold = value;
  refresh();
}
void AeroButton::FontItalic(bool value) {
  stored_.Font.Italic = value;
  refresh();
}
void AeroButton::FontName(const std::u16string& value) {
  stored_.Font.Name = value;
  refresh();
}
void AeroButton::FontSize(float value) {
  stored_.Font.Size = value;
  refresh();
}
void AeroButton::FontStrikethru(bool value) {
  stored_.Font.Strikethrough = value;
  refresh();
}
void AeroButton::FontUnderline(bool value) {
  stored_.Font.Underline = value;
  refresh();
}

void AeroButton::ForeColor(std::uint32_t value) {
  setProperty(
      *this, stored_.ForeColor, value,
      [this] {
        // A new fore colour is applied only while the button is enabled.
        if (Enabled())
          recolour();
      },
      u"ForeColor");
}

void AeroButton::HandPointer(bool value) {
  setProperty(
      *this, stored_.HandPointer, value,
      [this] {
        if (stored_.HandPointer && running())
          ensureHandCursor();
      },
      u"HandPointer");
}

void AeroButton::MaskColor(std::uint32_t value) {
  setProperty(
      *this, stored_.MaskColor, value,
      [this] {
        palette_.mask = rgb(stored_.MaskColor);
        redraw();
      },
      u"MaskColor");
}

void AeroButton::MouseIcon(const forms::Picture& value) {
  setProperty(
      *this, stored_.MouseIcon, value,
      [this] {
        // Setting an icon switches the pointer to the custom value 99; clearing it returns the
        // pointer to 0.
        stored_.MousePointer = stored_.MouseIcon ? 99 : 0;
        applyPointer();
      },
      u"MouseIcon");
}

void AeroButton::MousePointer(std::int32_t value) {
  // Any pointer other than custom turns the hand pointer off first.
  if (value != 99 && stored_.HandPointer)
    HandPointer(false);
  setProperty(*this, stored_.MousePointer, value, &AeroButton::applyPointer, u"MousePointer");
}

void AeroButton::PictureAlignment(std::int32_t value) {
  setProperty(*this, stored_.PictureAlignment, value, &AeroButton::refresh, u"PicAlign");
}

void AeroButton::PictureNormal(const forms::Picture& value) {
  // Clearing the normal picture also clears the hot and down pictures and sets opacity to 0. A
  // first picture starts at opacity 1.
  if (!value) {
    PictureDown(forms::Picture());
    PictureHot(forms::Picture());
    stored_.Opacity = 0;
  } else if (stored_.Opacity == 0) {
    stored_.Opacity = 1;
  }
  stored_.PictureNormal.picture = value;
  stored_.PictureNormal.decode();
  // PictureSize recomputes the pixel sides for the new picture in the current size mode.
  PictureSize(stored_.PictureSize);
  refresh();
  PropertyChanged(u"PicNormal");
  PropertyChanged(u"PicOpacity");
}

bool AeroButton::setStatePicture(StatePicture& slot, const forms::Picture& value) {
  // With no normal picture yet, the first picture given for any state becomes the normal one, and
  // this slot stays empty.
  if (value && !stored_.PictureNormal.picture) {
    PictureNormal(value); // the first picture is the normal one
    return false;
  }
  // In own-size mode (0), a picture of a different size switches the mode to custom, which keeps
  // the current pixel sides.
  if (value && stored_.PictureSize == 0 &&
      (value.Width() != stored_.PictureNormal.picture.Width() ||
       value.Height() != stored_.PictureNormal.picture.Height()))
    stored_.PictureSize = kCustomPictureSize; // another size: keep the current pixel size
  slot.picture = value;
  slot.decode();
  return true;
}

void AeroButton::PictureDown(const forms::Picture& value) {
  if (!setStatePicture(stored_.PictureDown, value))
    return;
  if (IsPressed)
    redraw();
  PropertyChanged(u"PicDown");
}

void AeroButton::PictureHot(const forms::Picture& value) {
  if (!setStatePicture(stored_.PictureHot, value))
    return;
  if (IsHot)
    redraw();
  PropertyChanged(u"PicHot");
}

std::int32_t AeroButton::PictureOpacity() const {
  // Opacity is stored as a fraction and shown as a percentage, so 0.5 reads as 50.
  return static_cast<std::int32_t>(roundHalfEven(stored_.Opacity * 100.0));
}

void AeroButton::PictureOpacity(std::int32_t percent) {
  setProperty(*this, stored_.Opacity, static_cast<float>(ClampValue(percent, 10, 100) / 100),
              &AeroButton::redraw, u"PicOpacity");
}

void AeroButton::PictureSize(std::int32_t value) {
  // Without a normal picture, all size values are zero whatever size is asked for.
  if (!stored_.PictureNormal.picture) {
    stored_.PictureSize = stored_.PictureSizeH = stored_.PictureSizeW = 0;
  } else {
    stored_.PictureSize = value;
    if (value == 0) {
      stored_.PictureSizeH = himetricToPixels(stored_.PictureNormal.picture.Height());
      stored_.PictureSizeW = himetricToPixels(stored_.PictureNormal.picture.Width());
    } else if (value >= 1 && value <= 4) {
      stored_.PictureSizeH = stored_.PictureSizeW = kPictureSizes[value];
    }
  }
  refresh();
  PropertyChanged(u"PicSize");
  PropertyChanged(u"PicSizeH");
  PropertyChanged(u"PicSizeW");
}

void AeroButton::setCustomPictureSide(std::int32_t& side, std::int32_t value, const char16_t* key) {
  // Setting one side by hand switches the size mode to custom.
  stored_.PictureSize = kCustomPictureSize;
  side = value;
  refresh();
  PropertyChanged(u"PicSize");
  PropertyChanged(key);
}

void AeroButton::PictureSizeH(std::int32_t value) {
  setCustomPictureSide(stored_.PictureSizeH, value, u"PicSizeH");
}

void AeroButton::PictureSizeW(std::int32_t value) {
  setCustomPictureSide(stored_.PictureSizeW, value, u"PicSizeW");
}

void AeroButton::UseMaskColor(bool value) {
  setProperty(*this, stored_.UseMaskColor, value, &AeroButton::redraw, u"UseMask");
}

void AeroButton::Value(bool value) {
  // False, or any value in check-box mode, is stored directly. True on a plain button acts as a
  // click at run time, and is ignored at design time.
  if (!value || stored_.CheckBoxMode) {
    stored_.Value = value;
    redraw();
  } else if (running()) {
    LastButton = 1;
    clickStep(); // raises Click and sets Value back to False
  } else {
    stored_.Value = false;
  }
  PropertyChanged(u"Value");
}

} // namespace controls
