/*
 * Computes one packed colour per row of a two-part vertical gradient. Rows up to the split run
 * from the first colour to the channel-wise midpoint of the two colours, and the rest run from
 * that midpoint to the second colour. The colour helpers do the unpacking, percent clamping,
 * rounding and repacking.
 */
#include "controls/button/gradient.h"

#include "controls/button/colors.h"

#include <algorithm>

namespace controls {

std::vector<std::int32_t> GradientRowColors(std::int32_t colour1, std::int32_t colour2,
                                            double percent, int y1, int y2) {
  y2 = std::max(y1, y2);
  const double pct = ClampValue(percent, 0, 100);
  const Channels a = ColorToChannels(colour1);
  const Channels b = ColorToChannels(colour2);
  auto middle = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(roundHalfEven(0.5 * (y - x) + x));
  };
  const Channels m{middle(a.red, b.red), middle(a.green, b.green), middle(a.blue, b.blue)};
  // The split lies percent of the way along rows y1..y2-1, so y1 0, y2 10 and percent 50 give 4.5.
  // A split of exactly 0 is raised to 1 so the first part's division is defined.
  float split = static_cast<float>(pct * (y2 - y1 - 1) / 100 + y1);
  if (split == 0)
    split = 1;

  auto toward = [](std::int32_t from, std::int32_t to, float t) {
    return static_cast<std::int32_t>(roundHalfEven(from + static_cast<double>(t) * (to - from)));
  };
  std::vector<std::int32_t> rows;
  rows.reserve(static_cast<std::size_t>(y2 - y1 + 1));
  for (int y = y1; y <= y2; ++y) {
    Channels c;
    if (static_cast<float>(y) <= split) {
      const float t = static_cast<float>(y) / split;
      c = {toward(a.red, m.red, t), toward(a.green, m.green, t), toward(a.blue, m.blue, t)};
    } else {
      // Here y is above split and at most y2, so the denominator is positive and t reaches 1 at
      // row y2.
      const float t = (static_cast<float>(y) - split) / (static_cast<float>(y2) - split);
      c = {toward(m.red, b.red, t), toward(m.green, b.green, t), toward(m.blue, b.blue, t)};
    }
    rows.push_back(ChannelsToColor(c.red, c.green, c.blue));
  }
  return rows;
}

} // namespace controls
