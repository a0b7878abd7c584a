#pragma once
// The skinned scroll bar: two arrow buttons, a track split by a proportional thumb, click-and-hold
// auto-repeat, paging that stops at the cursor, thumb dragging that snaps back when the cursor
// strays too far, and hover looks. It paints from the "SCR..." sprites and takes its mouse,
// timer, size and paint messages through the message hook.
#include "controls/draw/scrollbar_draw.h"
#include "controls/hook/shared_hook.h"
#include "controls/scrollbar/control_timers.h"
#include "controls/scrollbar/scrollbar_layout.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/user_control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace controls {

class AeroScrollbar : public forms::UserControl {
public:
  static constexpr int kChangeId = 1, kScrollId = 2;
  // Window timers: the delay before auto-repeat, auto-repeat, the hot check, the leave check.
  static constexpr std::uintptr_t kDelayTimer = 1, kRepeatTimer = 2, kHotTimer = 3, kLeaveTimer = 4;
  static constexpr unsigned kHoverCheckMs = 25;
  // The stored values. The initialisers are what a new bar takes, what a missing stored key
  // reads as, and what is left out of the store as equal to its default.
  struct Stored {
    std::int32_t Min = 0;
    std::int32_t Max = 100;
    std::int32_t Value = 0;
    std::int32_t SmallChange = 1;
    std::int32_t LargeChange = 10;
    std::int32_t ChangeDelay = 500;
    std::int32_t ChangeFrequency = 50;
    std::int32_t Orientation = 0;
    bool ShowButtons = true;
  };

  AeroScrollbar(forms::Form* form, std::u16string name, int index = -1);
  AeroScrollbar();
  ~AeroScrollbar() override;
  std::u16string typeName() const override { return u"AeroScrollbar"; }

  void zSubclass_Proc(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND& lng_hWnd,
                      win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam);
  void Refresh();
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  std::int32_t Max() const { return stored_.Max; }
  void Max(std::int32_t value);
  std::int32_t Min() const { return stored_.Min; }
  void Min(std::int32_t value);
  std::int32_t Value() const { return stored_.Value; }
  void Value(std::int32_t value);
  std::int32_t SmallChange() const { return stored_.SmallChange; }
  void SmallChange(std::int32_t value);
  std::int32_t LargeChange() const { return stored_.LargeChange; }
  void LargeChange(std::int32_t value);
  std::int32_t ChangeDelay() const { return stored_.ChangeDelay; }
  void ChangeDelay(std::int32_t value);
  std::int32_t ChangeFrequency() const { return stored_.ChangeFrequency; }
  void ChangeFrequency(std::int32_t value);
  std::int32_t Orientation() const { return stored_.Orientation; }
  void Orientation(std::int32_t value);
  bool ShowButtons() const { return stored_.ShowButtons; }
  void ShowButtons(bool value);
  void About() {}

  // Where the parts lie now.
  const scrollbar::Layout& layout() const { return layout_; }
  // The drawing states of the last drawing: first button, second button, page before, page
  // after, thumb (-1 for a part not drawn).
  struct DrawnStates {
    int first = -1, second = -1, pageBefore = -1, pageAfter = -1, thumb = -1;
  };
  const DrawnStates& drawnStates() const { return drawn_; }
  // Tests put a clock of their own in place of the window timers (nullptr restores them).
  void useTimers(ControlTimers* timers) { timers_ = timers ? timers : &windowTimers(); }

  // Events, in their order (ids above).
  std::function<void()> Change;
  std::function<void()> Scroll;

protected:
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Terminate() override;

private:
  bool running() const { return Ambient().UserMode; }
  std::int64_t range() const { return std::int64_t(stored_.Max) - stored_.Min; }
  void fullRelayout();
  // A new value range: laid out again, and drawn unless every part lands where it was drawn (a
  // long list growing by one line moves no pixel of its bar).
  void rangeRelayout();
  void layoutAll();
  void placeThumb();
  void invalidate();
  void DrawBar(win::HDC hdc);
  bool step(bool increase, std::int32_t amount, bool redrawAlways);
  void pressStep(win::WPARAM wParam, win::LPARAM lParam);
  void moveStep(win::WPARAM wParam, win::LPARAM lParam);
  void releaseStep();
  void timerStep(std::uintptr_t id);
  void startTimer(std::uintptr_t id, unsigned ms);
  void stopTimer(std::uintptr_t id);
  void end();
  std::int32_t along(win::POINT p) const { return layout_.vertical() ? p.y : p.x; }

  // Every stored key with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(bool& enabled, Visit&& visit);
  // The setters' limits, for values taken from a stored design.
  void limitStored();

  Stored stored_;

  scrollbar::Layout layout_;
  int pressed_ = scrollbar::kNone;
  win::POINT cursor_{};
  std::int32_t dragOffset_ = 0, dragStartValue_ = 0;
  bool firstPressed_ = false, secondPressed_ = false, pageBeforePressed_ = false,
       pageAfterPressed_ = false, thumbDragged_ = false;
  bool firstHot_ = false, secondHot_ = false, thumbHot_ = false;
  bool overBar_ = false;

  std::unique_ptr<cScrollbarDraw> painter_;
  DrawnStates drawn_;
  std::optional<scrollbar::Layout> drawnLayout_; // the parts as last drawn
  ControlTimers* timers_ = &windowTimers();
  std::unique_ptr<hook::SharedHook> hook_;
};

[[maybe_unused]] static const bool kAeroScrollbarRegistered =
    forms::registerControlType<AeroScrollbar>(u"AeroScrollbar");

} // namespace controls
