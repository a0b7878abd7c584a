#pragma once
// The standard timer: no window of its own; raises Timer every Interval milliseconds while
// Enabled (an interval of 0 stops it).
#include "platform/forms/control.h"

namespace forms {

class Timer : public Control {
public:
  using Control::Control;
  Timer() = default;
  ~Timer() override;
  std::u16string typeName() const override { return u"Timer"; }

  int Interval() const { return interval_; }
  void Interval(int ms);
  bool Enabled() const override { return Control::Enabled(); }
  void Enabled(bool enabled) override;

  // The Timer event (named apart from the class).
  std::function<void()> TimerEvent;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void destroyWindow() override;

private:
  void restart();
  void stop();
  HWND owner_ = 0;
  std::uintptr_t id_ = 0;
  int interval_ = 0;
};

} // namespace forms
