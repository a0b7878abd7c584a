#pragma once
// Bit-field bitmaps (BI_BITFIELDS, BI_ALPHABITFIELDS; 16 and 32 bits) decoded by the layer itself
// (layer-internal). Qt's reader scales a channel by 256 / (its largest value + 1), so a channel
// wider than eight bits (11-11-10 masks) came out black and a five-bit one never reached white.
// Here each channel is value x 255 / the mask's largest value, rounded, and the alpha mask (from
// a version 3 or later header, or after the header with BI_ALPHABITFIELDS) gives straight alpha.
#include <QImage>

#include <optional>
#include <string_view>

namespace win::detail {

// nullopt when the data are no bit-field bitmap (other readers take them); otherwise the picture
// (RGB32 without an alpha mask, else ARGB32), or a null image when its depth is not 16 or 32, a
// mask is not one run of bits, the colour masks are missing or masks overlap. The data are
// expected to have passed bitmapDataComplete.
std::optional<QImage> decodeBitfieldBitmap(std::string_view bytes);

} // namespace win::detail
