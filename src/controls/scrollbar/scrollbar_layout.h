#pragma once
// The geometry of the skinned scroll bar: where the buttons, pages and thumb lie for a client
// size, how long the thumb is, and how its position and the value map onto each other. All
// coordinates are client pixels; rectangles hold left and top, not right and bottom.
#include "platform/window/types.h"

#include <cstdint>

namespace controls::scrollbar {

// Hit codes, in the order they are tested.
enum Part : int {
  kNone = 0,
  kFirstButton = 1,
  kSecondButton = 2,
  kPageBefore = 3,
  kPageAfter = 4,
  kThumb = 5
};

inline constexpr int kButtonLength = 18;
inline constexpr int kMinThumb = 8;
inline constexpr int kDragSlackAcross = 250;
inline constexpr int kDragSlackAlong = 25;

struct Layout {
  std::int32_t orientation = 0; // 0 vertical, 1 horizontal, anything else places nothing
  win::RECT first{}, second{};
  bool thumbUsable = false;
  bool emptyTrackShown = false;
  win::RECT emptyTrack{};
  win::RECT pageBefore{}, pageAfter{}, thumb{};
  win::RECT dragLimit{};
  std::int32_t thumbPos = 0;
  std::int32_t thumbSize = 0;

  bool vertical() const { return orientation == 0; }
  // The stretch between the buttons along the bar.
  std::int32_t trackStart() const { return vertical() ? first.bottom : first.right; }
  std::int32_t trackEnd() const { return vertical() ? second.top : second.left; }
  std::int32_t trackLength() const { return trackEnd() - trackStart(); }
  bool operator==(const Layout&) const = default;
};

// Buttons, thumb-usable flag, empty track and drag limits for a client size; pages and thumb empty.
Layout CalcLayout(int clientWidth, int clientHeight, std::int32_t orientation, bool showButtons);
// The thumb's length for a value range (Max - Min) and page step (taken as at least 1).
std::int32_t CalcThumbSize(const Layout& layout, std::int64_t range, std::int32_t largeChange);
std::int32_t ThumbPosFromValue(const Layout& layout, std::int32_t min, std::int64_t range,
                               std::int32_t value);
// The value for a thumb position, kept inside min..min + range.
std::int32_t ValueFromThumbPos(const Layout& layout, std::int32_t min, std::int64_t range,
                               std::int32_t position);
// Pages and thumb from thumbPos and thumbSize (empty while no thumb is usable).
void CalcPartRects(Layout& layout);
int HitTest(const Layout& layout, win::POINT p);
bool PtInRect(const win::RECT& r, win::POINT p);

} // namespace controls::scrollbar
