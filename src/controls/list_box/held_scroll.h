#pragma once
// Scrolling while the mouse button is held outside the list: the list steps toward the edge the
// cursor went past, faster the further it is. Timer-driven state instead of a waiting loop: the
// list box arms its timer for the moment the next step falls due (`untilDue`) and asks `due`
// when it fires (and on each move), so the event loop keeps running and no step waits for a
// polling tick after its delay.
#include <cstdint>

namespace controls::list_box {

class HeldButtonScroll {
public:
  enum class Edge { None, Above, Below };

  // Milliseconds between steps for a cursor at y, for a list `height` pixels high.
  static std::uint32_t delayFor(Edge edge, int y, int height);

  // The cursor went (or is still) past an edge: the next step comes at once.
  void start(Edge edge, int y, int height, std::uint32_t now);
  void stop() { edge_ = Edge::None; }
  // Whether the cursor at y still holds the scroll toward its edge.
  bool holds(int y, int height) const;
  // A step is due: the first one at once, then each time more than the delay has passed since
  // the previous step fell due (on the millisecond tick count, so its wrap is harmless).
  bool due(std::uint32_t now);
  // Milliseconds from `now` until `due` holds: 0 when it holds already.
  std::uint32_t untilDue(std::uint32_t now) const;

  Edge edge() const { return edge_; }
  std::uint32_t delay() const { return delay_; }

private:
  Edge edge_ = Edge::None;
  std::uint32_t delay_ = 0;
  std::uint32_t last_ = 0;
  bool first_ = false;
};

} // namespace controls::list_box
