#include "controls/aero_scrollbar.h"

#include "controls/draw/surface_dc.h"
#include "controls/hook/callback_error.h"

#include <algorithm>

namespace controls {

using namespace scrollbar;

namespace {

PartRect partRect(const win::RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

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
  end();
}

// ---- the property store ----

void AeroScrollbar::UserControl_InitProperties() {
  using D = Defaults;
  changeDelay_ = D::kChangeDelay;
  changeFrequency_ = D::kChangeFrequency;
  min_ = D::kMin;
  max_ = D::kMax;
  value_ = D::kValue;
  smallChange_ = D::kSmallChange;
  largeChange_ = D::kLargeChange;
  orientation_ = D::kOrientation;
  showButtons_ = D::kShowButtons;
  layoutAll();
}

void AeroScrollbar::UserControl_ReadProperties(forms::PropertyBag& bag) {
  using D = Defaults;
  Control::Enabled(bag.ReadProperty(u"Enabled", D::kEnabled));
  // A stored design may hold anything: the same limits as the setters keep every later step
  // free of divisions by zero and of overflow.
  min_ = bag.ReadProperty(u"Min", D::kMin);
  max_ = std::max(min_, bag.ReadProperty(u"Max", D::kMax));
  value_ = std::clamp(bag.ReadProperty(u"Value", D::kValue), min_, max_);
  smallChange_ = std::max(1, bag.ReadProperty(u"SmallChange", D::kSmallChange));
  largeChange_ = std::max(1, bag.ReadProperty(u"LargeChange", D::kLargeChange));
  changeDelay_ = std::max(0, bag.ReadProperty(u"ChangeDelay", D::kChangeDelay));
  changeFrequency_ = std::max(25, bag.ReadProperty(u"ChangeFrequency", D::kChangeFrequency));
  orientation_ = bag.ReadProperty(u"Orientation", D::kOrientation);
  showButtons_ = bag.ReadProperty(u"ShowButtons", D::kShowButtons);
  layoutAll();
  if (!running() || hook_ || !hWnd())
    return;
  hook_ = hook::hookWindowOf(*this, hWnd());
  if (!hook_)
    return;
  for (win::UINT m : {win::WM_PAINT, win::WM_SIZE})
    hook_->AddWatchedMessage(hWnd(), std::int32_t(m), hook::MessageWhen::Before);
  for (win::UINT m : {win::WM_CANCELMODE, win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP,
                      win::WM_LBUTTONDBLCLK, win::WM_TIMER, win::WM_SYSCOLORCHANGE})
    hook_->AddWatchedMessage(hWnd(), std::int32_t(m), hook::MessageWhen::After);
}

void AeroScrollbar::UserControl_WriteProperties(forms::PropertyBag& bag) {
  using D = Defaults;
  bag.WriteProperty(u"Enabled", Enabled(), D::kEnabled);
  bag.WriteProperty(u"Min", min_, D::kMin);
  bag.WriteProperty(u"Max", max_, D::kMax);
  bag.WriteProperty(u"Value", value_, D::kValue);
  bag.WriteProperty(u"SmallChange", smallChange_, D::kSmallChange);
  bag.WriteProperty(u"LargeChange", largeChange_, D::kLargeChange);
  bag.WriteProperty(u"ChangeDelay", changeDelay_, D::kChangeDelay);
  bag.WriteProperty(u"ChangeFrequency", changeFrequency_, D::kChangeFrequency);
  bag.WriteProperty(u"Orientation", orientation_, D::kOrientation);
  bag.WriteProperty(u"ShowButtons", showButtons_, D::kShowButtons);
}

// ---- layout and drawing ----

void AeroScrollbar::layoutAll() {
  const win::RECT client = hWnd() ? win::GetClientRect(hWnd()) : win::RECT{};
  layout_ = CalcLayout(client.width(), client.height(), orientation_, showButtons_);
  layout_.thumbSize = CalcThumbSize(layout_, range(), largeChange_);
  placeThumb();
}

void AeroScrollbar::placeThumb() {
  layout_.thumbPos = ThumbPosFromValue(layout_, min_, range(), value_);
  CalcPartRects(layout_);
}

void AeroScrollbar::fullRelayout() {
  layoutAll();
  invalidate();
}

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
  drawn_ = {};
  const bool enabled = Enabled();
  auto buttonState = [&](bool hot, bool pressed) {
    return !enabled ? 4 : hot ? 2 : pressed ? 3 : overBar_ ? 1 : 0;
  };
  drawn_.first = buttonState(firstHot_, firstPressed_);
  painter_->DrawArrowUpLeft(hdc, orientation_, drawn_.first, partRect(layout_.first));
  drawn_.second = buttonState(secondHot_, secondPressed_);
  painter_->DrawArrowDownRight(hdc, orientation_, drawn_.second, partRect(layout_.second));
  if (!layout_.thumbUsable)
    return; // the strip between the buttons keeps what lies beneath
  drawn_.pageBefore = enabled && pageBeforePressed_ ? 1 : 0;
  painter_->DrawTrack(hdc, orientation_, drawn_.pageBefore, partRect(layout_.pageBefore));
  drawn_.pageAfter = enabled && pageAfterPressed_ ? 1 : 0;
  painter_->DrawTrack(hdc, orientation_, drawn_.pageAfter, partRect(layout_.pageAfter));
  drawn_.thumb = !enabled ? 3 : thumbHot_ ? 1 : thumbDragged_ ? 2 : 0;
  painter_->DrawThumb(hdc, orientation_, drawn_.thumb, partRect(layout_.thumb));
}

void AeroScrollbar::UserControl_Resize() {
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
  max_ = std::max(value, min_);
  value_ = std::min(value_, max_);
  fullRelayout();
}

void AeroScrollbar::Min(std::int32_t value) {
  min_ = std::min(value, max_);
  value_ = std::max(value_, min_);
  fullRelayout();
}

void AeroScrollbar::Value(std::int32_t value) {
  const std::int32_t before = value_;
  value_ = std::clamp(value, min_, max_);
  placeThumb();
  invalidate();
  if (value_ != before)
    forms::raiseEvent(Change);
}

void AeroScrollbar::SmallChange(std::int32_t value) {
  smallChange_ = std::max(value, 1);
  fullRelayout();
}

void AeroScrollbar::LargeChange(std::int32_t value) {
  largeChange_ = std::max(value, 1);
  fullRelayout();
}

void AeroScrollbar::ChangeDelay(std::int32_t value) {
  changeDelay_ = std::max(value, 0);
}

void AeroScrollbar::ChangeFrequency(std::int32_t value) {
  changeFrequency_ = std::max(value, 25);
}

void AeroScrollbar::Orientation(std::int32_t value) {
  orientation_ = std::clamp(value, 0, 1);
  fullRelayout();
}

void AeroScrollbar::ShowButtons(bool value) {
  showButtons_ = value;
  fullRelayout();
}

// ---- input ----

bool AeroScrollbar::step(bool increase, std::int32_t amount, bool redrawAlways) {
  // In 64 bits: a step near the ends of the 32-bit range must not wrap.
  const std::int64_t wanted = std::int64_t(value_) + (increase ? amount : -std::int64_t(amount));
  const auto next = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, min_, max_));
  if (next == value_) {
    if (redrawAlways)
      invalidate();
    return false;
  }
  value_ = next;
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
  pressed_ = HitTest(layout_, cursor_);
  switch (pressed_) {
  case kFirstButton:
    firstPressed_ = true;
    firstHot_ = false;
    step(false, smallChange_, true);
    break;
  case kSecondButton:
    secondPressed_ = true;
    secondHot_ = false;
    step(true, smallChange_, true);
    break;
  case kPageBefore:
    pageBeforePressed_ = true;
    step(false, largeChange_, false);
    break;
  case kPageAfter:
    pageAfterPressed_ = true;
    step(true, largeChange_, false);
    break;
  case kThumb:
    dragOffset_ = (layout_.vertical() ? layout_.thumb.top : layout_.thumb.left) - along(cursor_);
    dragStartValue_ = value_;
    thumbDragged_ = true;
    thumbHot_ = false;
    invalidate();
    return;
  default:
    return;
  }
  stopTimer(kDelayTimer);
  startTimer(kDelayTimer, unsigned(changeDelay_));
}

void AeroScrollbar::moveStep(win::WPARAM wParam, win::LPARAM lParam) {
  cursor_ = pointFromLParam(lParam);
  if (wParam != 0) {
    if (pressed_ == kFirstButton || pressed_ == kSecondButton) {
      const bool first = pressed_ == kFirstButton;
      bool& flag = first ? firstPressed_ : secondPressed_;
      const bool inside = PtInRect(first ? layout_.first : layout_.second, cursor_);
      if (flag != inside) {
        flag = inside;
        invalidate();
      }
    } else if (pressed_ == kThumb) {
      const std::int32_t positionBefore = layout_.thumbPos;
      const std::int32_t valueBefore = value_;
      std::int32_t position;
      if (PtInRect(layout_.dragLimit, cursor_)) {
        position = std::max(dragOffset_ + along(cursor_), layout_.trackStart());
        position = std::min(position, layout_.trackEnd() - layout_.thumbSize);
        value_ = ValueFromThumbPos(layout_, min_, range(), position);
      } else {
        value_ = dragStartValue_; // strayed too far: the thumb goes back
        position = ThumbPosFromValue(layout_, min_, range(), value_);
      }
      if (position == positionBefore)
        return;
      layout_.thumbPos = position;
      CalcPartRects(layout_);
      invalidate();
      if (value_ != valueBefore)
        forms::raiseEvent(Scroll);
    }
    return;
  }
  const int hovered = HitTest(layout_, cursor_);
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
  firstHot_ = secondHot_ = thumbHot_ = false;
  hot = true;
  invalidate();
  stopTimer(kHotTimer);
  startTimer(kHotTimer, kHoverCheckMs);
}

void AeroScrollbar::releaseStep() {
  stopTimer(kHotTimer);
  stopTimer(kDelayTimer);
  stopTimer(kRepeatTimer);
  if (pressed_ == kThumb && value_ != dragStartValue_)
    forms::raiseEvent(Change);
  pressed_ = kNone;
  firstPressed_ = secondPressed_ = pageBeforePressed_ = pageAfterPressed_ = thumbDragged_ = false;
  placeThumb();
  invalidate();
}

void AeroScrollbar::timerStep(std::uintptr_t id) {
  switch (id) {
  case kDelayTimer:
    stopTimer(kDelayTimer);
    startTimer(kRepeatTimer, unsigned(changeFrequency_));
    return;
  case kRepeatTimer:
    switch (pressed_) {
    case kFirstButton:
    case kSecondButton: {
      const bool first = pressed_ == kFirstButton;
      if (PtInRect(first ? layout_.first : layout_.second, cursor_) &&
          !step(!first, smallChange_, false))
        stopTimer(kRepeatTimer);
      return;
    }
    case kPageBefore:
      if (along(cursor_) < layout_.thumbPos) {
        pageBeforePressed_ = true;
        step(false, largeChange_, false);
      } else {
        pageBeforePressed_ = false;
        invalidate();
      }
      return;
    case kPageAfter:
      if (layout_.thumbPos + layout_.thumbSize < along(cursor_)) {
        pageAfterPressed_ = true;
        step(true, largeChange_, false);
      } else {
        pageAfterPressed_ = false;
        invalidate();
      }
      return;
    default:
      return;
    }
  case kHotTimer: {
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
    timerStep(wParam);
    break;
  default:
    break;
  }
}

// ---- end ----

void AeroScrollbar::end() {
  try {
    if (hook_)
      hook_->UnsubclassAll();
  } catch (...) {
    hook::reportCallbackError();
  }
  hook_.reset();
  for (std::uintptr_t id : {kHotTimer, kDelayTimer, kRepeatTimer, kLeaveTimer})
    stopTimer(id);
}

void AeroScrollbar::UserControl_Terminate() {
  end();
}

} // namespace controls
