#pragma once

namespace controls::hook {

// Which pass of a hooked window a watched message goes to.
enum class MessageWhen { Before = 1, After = 2, Both = 3 };

inline bool includesBefore(MessageWhen w) {
  return (static_cast<int>(w) & 1) != 0;
}
inline bool includesAfter(MessageWhen w) {
  return (static_cast<int>(w) & 2) != 0;
}

} // namespace controls::hook
