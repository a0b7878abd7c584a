#pragma once
// Colour arithmetic of the skinned controls. Colours are RGB values, red in the low byte.
// Reals become integers by rounding to the nearest, halves to the even neighbour.
#include <cstdint>

namespace controls {

struct Channels {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
};

std::int64_t roundHalfEven(double v);

Channels ColorToChannels(std::int32_t colour);
std::int32_t ChannelsToColor(std::int32_t red, std::int32_t green, std::int32_t blue);
// The maximum when the value is above it, the minimum when below it, else the value.
double ClampValue(double value, std::int32_t minimum, std::int32_t maximum);
// Per channel a + t * (b - a), rounded.
std::int32_t MixColors(std::int32_t a, std::int32_t b, float t);
// Per channel channel + t * 255, rounded, then clamped at 255 (t > 0) or at 0 (otherwise).
std::int32_t ShiftColor(std::int32_t colour, float t);
// One byte: background + t * (picture - background), rounded.
std::uint8_t MixPixel(std::uint8_t background, std::uint8_t picture, float t);
// Per channel amount + (255 - amount) * c \ 255, limited to 0..255: positive amounts move
// toward white, negative ones toward black.
std::int32_t BlendColor(std::int32_t rgb, std::int32_t amount);

} // namespace controls
