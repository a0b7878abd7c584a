#pragma once
// How far a control's border insets what it holds: the absolute value of its BorderStyle, but
// never more than `room`, so that a huge value in a design (or INT_MIN, whose absolute value an
// int cannot hold) leaves the content an empty place inside the control instead of sizes past
// the control's own or arithmetic that overflows. The sign stays, for the layouts that use it.
#include <algorithm>
#include <cstdint>

namespace controls {

inline int borderInset(std::int32_t borderStyle, int room) {
  const std::int64_t limit = std::max(0, room);
  const std::int64_t b = std::clamp<std::int64_t>(borderStyle, -limit, limit);
  return int(b);
}

} // namespace controls
