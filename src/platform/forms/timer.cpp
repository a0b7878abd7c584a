/*
 * Drives the Timer control with a platform timer on its container window. restart() first stops
 * any running timer, then starts one only when there is a container, the control is enabled and
 * the interval is positive. Window creation, Interval and Enabled all go through restart();
 * destroyWindow and the destructor stop the timer.
 */
#include "platform/forms/timer.h"

#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"

namespace forms {

Timer::~Timer() {
  stop();
}

void Timer::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  interval_ = std::max(0, bag.ReadProperty(u"Interval", std::int32_t(0)));
  owner_ = container;
  setWindowless();
  restart();
}

void Timer::destroyWindow() {
  stop();
  owner_ = 0;
}

void Timer::stop() {
  if (id_) {
    win::KillTimer(owner_, id_);
    detail::removeTimerTarget(owner_, id_);
    id_ = 0;
  }
}

void Timer::restart() {
  stop();
  if (!owner_ || !Control::Enabled() || interval_ <= 0)
    return;
  // The target is registered first because its id is the one that SetTimer and the later KillTimer
  // use.
  id_ = detail::addTimerTarget(owner_, [this] { raiseEvent(TimerEvent); });
  win::SetTimer(owner_, id_, unsigned(interval_));
}

void Timer::Interval(int ms) {
  interval_ = std::max(0, ms);
  restart();
}

void Timer::Enabled(bool enabled) {
  Control::Enabled(enabled);
  restart();
}

} // namespace forms
