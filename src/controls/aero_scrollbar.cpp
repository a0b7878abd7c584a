/*
 * Draws a scroll bar with a painter object straight into its own window, from a property store
 * (stored_) and a layout derived from the client size. layoutAll recomputes the whole layout, and
 * placeThumb only moves the thumb for the current value. At run time a message hook sends paint
 * and size messages before default handling, and mouse, timer and cancel messages after it. The
 * press, move, release and timer steps form a state machine keyed on pressed_, driven by four
 * window timers. Change is raised when the value settles and Scroll during a thumb drag. end
 * unhooks and stops the timers, and both Terminate and the destructor call it.
 */
#include "controls/aero_scrollbar.h"

#include "controls/draw/surface_dc.h"
#include "controls/hook/callback_error.h"
#include "controls/stored_keys.h"

#include <algorithm>

namespace controls {

using namespace scrollbar;

namespace {

PartRect partRect(const win::RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The macros give signed values, so positions left of or above the window keep their sign.
win::POINT pointFromLParam(win::LPARAM lParam) {
  return {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
}

} // namespace

AeroScrollbar::AeroScrollbar(forms::Form* form, std::u16string name, int index)
    : UserControl(form, std::move(name), index) {
  setCanGetFocus(false); // the list box it serves keeps the focus
}

AeroScrollbar::AeroScrollbar() {
  setCanGetFocus(false);
}

AeroScrollbar::~AeroScrollbar() {
  // After UserControl_Terminate, hook_ is already empty, so this only stops the timers again.
  end();
}

// ---- the property store ----

void AeroScrollbar::UserControl_InitProperties() {
  // A new bar starts from the Stored initialisers: range 0 to 100, value 0.
  stored_ = {};
  layoutAll();
}

// Reading and writing share this one visit, so key names, order and defaults cannot drift apart.
// Enabled is passed apart because it lives in the Control base, not in stored_.
template <class Visit> void AeroScrollbar::eachStoredKey(bool& enabled, Visit&& visit) {
  const Stored d;
  Stored& s = stored_;
  visit(u"Enabled", enabled, kEnabledByDefault);
  visit(u"Min", s.Min, d.Min);
  visit(u"Max", s.Max, d.Max);
  visit(u"Value", s.Value, d.Value);
  visit(u"SmallChange", s.SmallChange, d.SmallChange);
  visit(u"LargeChange", s.LargeChange, d.LargeChange);
  visit(u"ChangeDelay", s.ChangeDelay, d.ChangeDelay);
  visit(u"ChangeFrequency", s.ChangeFrequency, d.ChangeFrequency);
  visit(u"Orientation", s.Orientation, d.Orientation);
  visit(u"ShowButtons", s.ShowButtons, d.ShowButtons);
}

// A stored design may hold anything: the same limits as the setters keep every later step free
// of divisions by zero and of overflow.
void AeroScrollbar::limitStored() {
  Stored& s = stored_;
  // Example: Min 10, Max 5, Value 20 gives Max 10 and Value 10.
  s.Max = std::max(s.Min, s.Max);
  s.Value = std::clamp(s.Value, s.Min, s.Max);
  s.SmallChange = std::max(1, s.SmallChange);
  s.LargeChange = std::max(1, s.LargeChange);
  s.ChangeDelay = std::max(0, s.ChangeDelay);
  // A repeat interval below 25 ms is raised to 25.
  s.ChangeFrequency = std::max(25, s.ChangeFrequency);
}

void AeroScrollbar::UserControl_ReadProperties(forms::PropertyBag& bag) {
  bool enabled = kEnabledByDefault;
  eachStoredKey(enabled, StoreReader(bag));
  Control::Enabled(enabled);
  // Must run before layoutAll, which sizes the thumb from range() and LargeChange.
  limitStored();
  layoutAll();
  // The hook is set up at most once, only at run time and only with a window. At design time
  // UserControl_Resize and UserControl_Paint drive the drawing instead.
  if (!running() || hook_ || !hWnd())
    return;
  hook_ = hook::hookWindowOf(*this, hWnd());
  if (!hook_)
    return;
  // Paint and size are watched before default handling so zSubclass_Proc can mark them handled.
  for (win::UINT m : {win::WM_PAINT, win::WM_SIZE})
    hook_->AddWatchedMessage(hWnd(), std::int32_t(m), hook::MessageWhen::Before);
  for (win::UINT m : {win::WM_CANCELMODE, win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP,
                      win::WM_LBUTTONDBLCLK, win::WM_TIMER, win::WM_SYSCOLORCHANGE})
    hook_->AddWatchedMessage(hWnd(), std::int32_t(m), hook::MessageWhen::After);
}

void AeroScrollbar::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bool enabled = Enabled();
  eachStoredKey(enabled, StoreWriter(bag));
}

// ---- layout and drawing ----

void AeroScrollbar::layoutAll() {
  // Without a window the layout is computed for a 0 by 0 area.
  const win::RECT client = hWnd() ? win::GetClientRect(hWnd()) : win::RECT{};
  layout_ = CalcLayout(client.width(), client.height(), stored_.Orientation, stored_.ShowButtons);
  // range() is 64-bit, so Min -2147483648 and Max 2147483647 give 4294967295 without overflow.
  layout_.thumbSize = CalcThumbSize(layout_, range(), stored_.LargeChange);
  placeThumb();
}

void AeroScrollbar::placeThumb() {
  layout_.thumbPos = ThumbPosFromValue(layout_, stored_.Min, range(), stored_.Value);
  CalcPartRects(layout_);
}

void AeroScrollbar::fullRelayout() {
  layoutAll();
  invalidate();
}

void AeroScrollbar::rangeRelayout() {
  layoutAll();
  // drawnLayout_ is empty before the first drawing, so the first call always draws.
  if (drawnLayout_ != layout_)
    invalidate();
}

// Draws at once through a surface DC rather than queuing a paint request.
void AeroScrollbar::invalidate() {
  if (!hWnd())
    return;
  SurfaceDC dc(hWnd());
  if (dc)
    DrawBar(dc.get());
}

void AeroScrollbar::Refresh() {
  invalidate();
}

void AeroScrollbar::DrawBar(win::HDC hdc) {
  if (!painter_)
    painter_ = std::make_unique<cScrollbarDraw>();
  // Resets every state to -1, so parts skipped below read as not drawn.
  drawn_ = {};
  drawnLayout_ = layout_;
  const bool enabled = Enabled();
  auto buttonState = [&](bool hot, bool pressed) {
    // Disabled gives 4, hot 2, pressed 3, a hovered bar 1, else 0; hot is tested before pressed,
    // so pressStep clears hot.
    return !enabled ? 4 : hot ? 2 : pressed ? 3 : overBar_ ? 1 : 0;
  };
  drawn_.first = buttonState(firstHot_, firstPressed_);
  painter_->DrawArrowUpLeft(hdc, stored_.Orientation, drawn_.first, partRect(layout_.first));
  drawn_.second = buttonState(secondHot_, secondPressed_);
  painter_->DrawArrowDownRight(hdc, stored_.Orientation, drawn_.second, partRect(layout_.second));
  if (!layout_.thumbUsable)
    return; // the strip between the buttons keeps what lies beneath
  drawn_.pageBefore = enabled && pageBeforePressed_ ? 1 : 0;
  painter_->DrawTrack(hdc, stored_.Orientation, drawn_.pageBefore, partRect(layout_.pageBefore));
  drawn_.pageAfter = enabled && pageAfterPressed_ ? 1 : 0;
  painter_->DrawTrack(hdc, stored_.Orientation, drawn_.pageAfter, partRect(layout_.pageAfter));
  // Disabled gives 3, hot 1, dragged 2, else 0.
  drawn_.thumb = !enabled ? 3 : thumbHot_ ? 1 : thumbDragged_ ? 2 : 0;
  painter_->DrawThumb(hdc, stored_.Orientation, drawn_.thumb, partRect(layout_.thumb));
}

void AeroScrollbar::UserControl_Resize() {
  // At run time the hooked WM_SIZE does this, so only design time resizes here.
  if (!running())
    fullRelayout();
}

void AeroScrollbar::UserControl_Paint() {
  if (!running())
    invalidate();
}

// ---- members ----

void AeroScrollbar::Enabled(bool value) {
  Control::Enabled(value);
  invalidate();
}

void AeroScrollbar::Max(std::int32_t value) {
  // Example: range 0 to 100 with Value 80, then Max(50), gives Max 50 and Value 50, with no Change
  // event.
  stored_.Max = std::max(value, stored_.Min);
  stored_.Value = std::min(stored_.Value, stored_.Max);
  rangeRelayout();
}

void AeroScrollbar::Min(std::int32_t value) {
  stored_.Min = std::min(value, stored_.Max);
  stored_.Value = std::max(stored_.Value, stored_.Min);
  rangeRelayout();
}

void AeroScrollbar::Value(std::int32_t value) {
  const std::int32_t before = stored_.Value;
  // Redraws even when the clamped value is unchanged, but raises Change only when it moved.
  stored_.Value = std::clamp(value, stored_.Min, stored_.Max);
  placeThumb();
  invalidate();
  if (stored_.Value != before)
    forms::raiseEvent(Change);
}

void AeroScrollbar::SmallChange(std::int32_t value) {
  stored_.SmallChange = std::max(value, 1);
  // A full relayout, even though only LargeChange enters the thumb size.
  fullRelayout();
}

void AeroScrollbar::LargeChange(std::int32_t value) {
  stored_.LargeChange = std::max(value, 1);
  fullRelayout();
}

void AeroScrollbar::ChangeDelay(std::int32_t value) {
  // No relayout: the delay is read only at the next press.
  stored_.ChangeDelay = std::max(value, 0);
}

void AeroScrollbar::ChangeFrequency(std::int32_t value) {
  stored_.ChangeFrequency = std::max(value, 25);
}

void AeroScrollbar::Orientation(std::int32_t value) {
  // Any value other than 0 or 1 is clamped, so 5 becomes 1.
  stored_.Orientation = std::clamp(value, 0, 1);
  fullRelayout();
}

void AeroScrollbar::ShowButtons(bool value) {
  stored_.ShowButtons = value;
  fullRelayout();
}

// ---- input ----

bool AeroScrollbar::step(bool increase, std::int32_t amount, bool redrawAlways) {
  // In 64 bits: a step near the ends of the 32-bit range must not wrap.
  const std::int64_t wanted =
      std::int64_t(stored_.Value) + (increase ? amount : -std::int64_t(amount));
  // Example: Value 2147483600 plus 100 is 2147483700 in 64 bits and clamps to a Max of 2147483647.
  const auto next =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, stored_.Min, stored_.Max));
  if (next == stored_.Value) {
    // An arrow pressed at an end still redraws, so its pressed look appears.
    if (redrawAlways)
      invalidate();
    return false;
  }
  stored_.Value = next;
  placeThumb();
  invalidate();
  forms::raiseEvent(Change);
  return true;
}

void AeroScrollbar::startTimer(std::uintptr_t id, unsigned ms) {
  if (hWnd())
    timers_->start(hWnd(), id, ms);
}

void AeroScrollbar::stopTimer(std::uintptr_t id) {
  if (hWnd())
    timers_->stop(hWnd(), id);
}

void AeroScrollbar::pressStep(win::WPARAM wParam, win::LPARAM lParam) {
  if (wParam == 0)
    return;
  cursor_ = pointFromLParam(lParam);
  // The hit part stays in pressed_ until releaseStep.
  pressed_ = HitTest(layout_, cursor_);
  switch (pressed_) {
  case kFirstButton:
    firstPressed_ = true;
    firstHot_ = false;
    // Hot is cleared because drawing tests hot before pressed.
    step(false, stored_.SmallChange, true);
    break;
  case kSecondButton:
    secondPressed_ = true;
    secondHot_ = false;
    step(true, stored_.SmallChange, true);
    break;
  case kPageBefore:
    pageBeforePressed_ = true;
    step(false, stored_.LargeChange, false);
    break;
  case kPageAfter:
    pageAfterPressed_ = true;
    step(true, stored_.LargeChange, false);
    break;
  case kThumb:
    // Example: thumb top 40, cursor y 52 gives an offset of -12; a cursor at y 70 later puts the
    // thumb top at 58, keeping the grab point.
    dragOffset_ = (layout_.vertical() ? layout_.thumb.top : layout_.thumb.left) - along(cursor_);
    dragStartValue_ = stored_.Value;
    thumbDragged_ = true;
    thumbHot_ = false;
    invalidate();
    // A thumb press starts no delay timer, so it never auto-repeats.
    return;
  default:
    return;
  }
  stopTimer(kDelayTimer);
  // After ChangeDelay ms, timerStep swaps this one-shot delay for the repeat timer.
  startTimer(kDelayTimer, unsigned(stored_.ChangeDelay));
}

void AeroScrollbar::moveStep(win::WPARAM wParam, win::LPARAM lParam) {
  cursor_ = pointFromLParam(lParam);
  if (wParam != 0) {
    if (pressed_ == kFirstButton || pressed_ == kSecondButton) {
      const bool first = pressed_ == kFirstButton;
      bool& flag = first ? firstPressed_ : secondPressed_;
      // Only the look follows the cursor. The press stays in pressed_, so coming back over the
      // arrow shows it pressed again.
      const bool inside = PtInRect(first ? layout_.first : layout_.second, cursor_);
      if (flag != inside) {
        flag = inside;
        invalidate();
      }
    } else if (pressed_ == kThumb) {
      const std::int32_t positionBefore = layout_.thumbPos;
      const std::int32_t valueBefore = stored_.Value;
      std::int32_t position;
      if (PtInRect(layout_.dragLimit, cursor_)) {
        position = std::max(dragOffset_ + along(cursor_), layout_.trackStart());
        // Keeps the thumb within the track, from trackStart to trackEnd minus the thumb size.
        position = std::min(position, layout_.trackEnd() - layout_.thumbSize);
        stored_.Value = ValueFromThumbPos(layout_, stored_.Min, range(), position);
      } else {
        stored_.Value = dragStartValue_; // strayed too far: the thumb goes back
        position = ThumbPosFromValue(layout_, stored_.Min, range(), stored_.Value);
      }
      // The value may already be updated here, but with no pixel move there is no redraw and no
      // event.
      if (position == positionBefore)
        return;
      layout_.thumbPos = position;
      CalcPartRects(layout_);
      invalidate();
      if (stored_.Value != valueBefore)
        forms::raiseEvent(Scroll);
    }
    return;
  }
  const int hovered = HitTest(layout_, cursor_);
  // The first move only marks the bar as hovered and starts the leave check; a hot part is set on
  // a later move.
  if (!overBar_) {
    overBar_ = true;
    invalidate();
    stopTimer(kLeaveTimer);
    startTimer(kLeaveTimer, kHoverCheckMs);
    return;
  }
  if (hovered != kFirstButton && hovered != kSecondButton && hovered != kThumb)
    return;
  bool& hot = hovered == kFirstButton    ? firstHot_
              : hovered == kSecondButton ? secondHot_
                                         : thumbHot_;
  if (hot)
    return;
  // At most one of the three hot flags is on at a time.
  firstHot_ = secondHot_ = thumbHot_ = false;
  hot = true;
  invalidate();
  stopTimer(kHotTimer);
  startTimer(kHotTimer, kHoverCheckMs);
}

void AeroScrollbar::releaseStep() {
  // The leave timer is left running so it can later clear overBar_.
  stopTimer(kHotTimer);
  stopTimer(kDelayTimer);
  stopTimer(kRepeatTimer);
  if (pressed_ == kThumb && stored_.Value != dragStartValue_)
    forms::raiseEvent(Change);
  pressed_ = kNone;
  firstPressed_ = secondPressed_ = pageBeforePressed_ = pageAfterPressed_ = thumbDragged_ = false;
  // Snaps the thumb to the position of the value, dropping the raw drag pixel.
  placeThumb();
  invalidate();
}

void AeroScrollbar::timerStep(std::uintptr_t id) {
  switch (id) {
  case kDelayTimer:
    stopTimer(kDelayTimer);
    startTimer(kRepeatTimer, unsigned(stored_.ChangeFrequency));
    return;
  case kRepeatTimer:
    switch (pressed_) {
    case kFirstButton:
    case kSecondButton: {
      const bool first = pressed_ == kFirstButton;
      // Steps only while the cursor is over the pressed arrow. A step that cannot move stops the
      // repeat, while a cursor off the arrow just pauses it.
      if (PtInRect(first ? layout_.first : layout_.second, cursor_) &&
          !step(!first, stored_.SmallChange, false))
        stopTimer(kRepeatTimer);
      return;
    }
    case kPageBefore:
      // Paging stops once the thumb reaches the cursor; the timer keeps running, so moving the
      // cursor on resumes it.
      if (along(cursor_) < layout_.thumbPos) {
        pageBeforePressed_ = true;
        step(false, stored_.LargeChange, false);
      } else {
        pageBeforePressed_ = false;
        invalidate();
      }
      return;
    case kPageAfter:
      if (layout_.thumbPos + layout_.thumbSize < along(cursor_)) {
        pageAfterPressed_ = true;
        step(true, stored_.LargeChange, false);
      } else {
        pageAfterPressed_ = false;
        invalidate();
      }
      return;
    default:
      return;
    }
  case kHotTimer: {
    // Reads the live cursor position, because no move message arrives once the cursor has left the
    // window.
    win::POINT p = win::GetCursorPos();
    win::ScreenToClient(hWnd(), p);
    bool* hot = firstHot_    ? &firstHot_
                : secondHot_ ? &secondHot_
                : thumbHot_  ? &thumbHot_
                             : nullptr;
    if (!hot)
      return;
    const win::RECT& r = hot == &firstHot_    ? layout_.first
                         : hot == &secondHot_ ? layout_.second
                                              : layout_.thumb;
    if (!PtInRect(r, p)) {
      *hot = false;
      stopTimer(kHotTimer);
      invalidate();
    }
    return;
  }
  case kLeaveTimer:
    // Clears the hover only when the cursor is over another window and nothing is pressed;
    // otherwise the check keeps polling.
    if (win::WindowFromPoint(win::GetCursorPos()) != hWnd() && overBar_ && pressed_ == kNone) {
      overBar_ = false;
      stopTimer(kLeaveTimer);
      invalidate();
    }
    return;
  default:
    return;
  }
}

void AeroScrollbar::zSubclass_Proc(bool bBefore, bool& bHandled, std::int32_t& lReturn,
                                   win::HWND& hwnd, win::UINT& uMsg, win::WPARAM& wParam,
                                   win::LPARAM& lParam) {
  if (hwnd != hWnd())
    return;
  if (bBefore) {
    if (uMsg == win::WM_PAINT) {
      // The paint under way shows what this draws; the layer drops the request for another
      // paint made while the window paints itself.
      invalidate();
    } else if (uMsg == win::WM_SIZE) {
      fullRelayout();
    } else {
      return;
    }
    // Paint and size handled before default processing return 0 and are not passed on.
    bHandled = true;
    lReturn = 0;
    return;
  }
  switch (uMsg) {
  case win::WM_CANCELMODE:
  case win::WM_LBUTTONUP:
    releaseStep();
    break;
  case win::WM_MOUSEMOVE:
    moveStep(wParam, lParam);
    break;
  case win::WM_LBUTTONDOWN:
  case win::WM_LBUTTONDBLCLK:
    // The second click of a double click is one more press.
    pressStep(wParam, lParam);
    break;
  case win::WM_TIMER:
    // For WM_TIMER, wParam carries the timer id.
    timerStep(wParam);
    break;
  default:
    break;
  }
}

// ---- end ----

void AeroScrollbar::end() {
  // end also runs from the destructor, so an unhook error is reported rather than thrown.
  try {
    if (hook_)
      hook_->UnsubclassAll();
  } catch (...) {
    hook::reportCallbackError();
  }
  // Dropped whatever the unhook did, so a second end skips unsubclassing.
  hook_.reset();
  for (std::uintptr_t id : {kHotTimer, kDelayTimer, kRepeatTimer, kLeaveTimer})
    stopTimer(id);
}

void AeroScrollbar::UserControl_Terminate() {
  end();
}

} // namespace controls
