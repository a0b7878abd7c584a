#include "controls/list_box/held_scroll.h"

#include <algorithm>

namespace controls::list_box {

std::uint32_t HeldButtonScroll::delayFor(Edge edge, int y, int height) {
  constexpr std::int64_t kFastest = 40, kSlowest = 500, kPerPixel = 20;
  std::int64_t delay = kSlowest;
  if (edge == Edge::Above)
    delay = kSlowest + kPerPixel * std::int64_t(y);
  else if (edge == Edge::Below)
    delay = kSlowest - kPerPixel * (std::int64_t(y) - height - 1);
  return static_cast<std::uint32_t>(std::clamp(delay, kFastest, kSlowest));
}

void HeldButtonScroll::start(Edge edge, int y, int height, std::uint32_t now) {
  edge_ = edge;
  delay_ = delayFor(edge, y, height);
  last_ = now;
  first_ = edge != Edge::None;
}

bool HeldButtonScroll::holds(int y, int height) const {
  switch (edge_) {
  case Edge::Above:
    return y < 0;
  case Edge::Below:
    return y > height - 1;
  default:
    return false;
  }
}

bool HeldButtonScroll::due(std::uint32_t now) {
  if (edge_ == Edge::None)
    return false;
  const std::uint32_t elapsed = now - last_;
  if (!first_ && elapsed <= delay_)
    return false;
  // A step that comes late (the event loop was busy) keeps the pace: the next one is due a delay
  // after this one fell due. One later than a whole period more starts afresh instead of
  // catching up with a burst of steps.
  if (first_ || elapsed > 2 * (delay_ + 1))
    last_ = now;
  else
    last_ += delay_ + 1;
  first_ = false;
  return true;
}

std::uint32_t HeldButtonScroll::untilDue(std::uint32_t now) const {
  if (edge_ == Edge::None || first_)
    return 0;
  const std::uint32_t elapsed = now - last_;
  return elapsed > delay_ ? 0 : delay_ + 1 - elapsed;
}

} // namespace controls::list_box
