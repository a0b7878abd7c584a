/*
 * Converts packed RGB integers (red in the low byte) to and from channels, and builds on that
 * conversion the mixing, shifting and blending that the controls paint with. Every real-valued
 * channel passes through roundHalfEven before it becomes an integer.
 */
#include "controls/button/colors.h"

#include <algorithm>
#include <cmath>

namespace controls {

// Rounds by the fraction above the floor. 2.5 has floor 2 and a difference of exactly 0.5, and 2
// is even, so it stays 2, while 3.5 gives 4. Negatives work the same way: -2.5 has floor -3, which
// is odd, so the result is -2.
std::int64_t roundHalfEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5)
    return static_cast<std::int64_t>(f) + 1;
  if (diff < 0.5)
    return static_cast<std::int64_t>(f);
  const auto fi = static_cast<std::int64_t>(f);
  return fi % 2 == 0 ? fi : fi + 1;
}

Channels ColorToChannels(std::int32_t colour) {
  // Uses division rather than shifts, so 197121 (3 * 65536 + 2 * 256 + 1) gives red 1, green 2,
  // blue 3.
  return {colour & 255, (colour / 256) & 255, (colour / 65536) & 255};
}

std::int32_t ChannelsToColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // Channels are added without masking, so a channel above 255 carries into the next byte.
  return red + green * 256 + blue * 65536;
}

double ClampValue(double value, std::int32_t minimum, std::int32_t maximum) {
  if (value > maximum)
    return maximum;
  if (value < minimum)
    return minimum;
  return value;
}

std::int32_t MixColors(std::int32_t a, std::int32_t b, float t) {
  const Channels ca = ColorToChannels(a);
  const Channels cb = ColorToChannels(b);
  auto mix = [t](std::int32_t x, std::int32_t y) {
    // A t of 0 gives x and a t of 1 gives y. A t outside 0..1 extrapolates and is not clamped
    // here.
    return static_cast<std::int32_t>(roundHalfEven(x + static_cast<double>(t) * (y - x)));
  };
  return ChannelsToColor(mix(ca.red, cb.red), mix(ca.green, cb.green), mix(ca.blue, cb.blue));
}

std::int32_t ShiftColor(std::int32_t colour, float t) {
  const Channels c = ColorToChannels(colour);
  auto shift = [t](std::int32_t x) {
    const auto v = static_cast<std::int32_t>(roundHalfEven(x + static_cast<double>(t) * 255));
    // Only the side the shift moves toward is clamped. For t 0.1, a channel of 250 gives 275.5,
    // which rounds to 276 and is clamped to 255.
    return t > 0 ? std::min(v, 255) : std::max(v, 0);
  };
  return ChannelsToColor(shift(c.red), shift(c.green), shift(c.blue));
}

std::uint8_t MixPixel(std::uint8_t background, std::uint8_t picture, float t) {
  const auto v = roundHalfEven(background + static_cast<double>(t) * (picture - background));
  // Unlike MixColors, this clamps to a byte, so a t beyond 0..1 saturates before the cast.
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

std::int32_t BlendColor(std::int32_t rgb, std::int32_t amount) {
  const Channels c = ColorToChannels(rgb);
  auto blend = [amount](std::int32_t x) {
    // Integer division truncates before the clamp: amount 64 and channel 128 give 64 + 191 * 128 /
    // 255 = 64 + 95 = 159.
    return std::clamp(amount + (255 - amount) * x / 255, 0, 255);
  };
  return ChannelsToColor(blend(c.red), blend(c.green), blend(c.blue));
}

} // namespace controls
