#pragma once
// Rows of a decoded picture put onto a 32-bit premultiplied target as QPainter draws them at their
// own size: source over target, with the raster engine's rounding (layer-internal).
#include <cstdint>

namespace win::gdiplus_detail {

enum class RowLayout {
  opaque,        // colour without alpha (the alpha byte is ignored): stored opaque
  straight,      // straight alpha: premultiplied as Qt premultiplies, then blended
  premultiplied, // premultiplied alpha: blended
};

// n pixels of `in` onto `out`.
using DrawRowFunction = void (*)(std::uint32_t* out, const std::uint32_t* in, std::int64_t n);

// The fastest form for this processor. Onto an empty target (every pixel 0) the target is not
// read: a pixel over 0 is the pixel premultiplied, so any target is overwritten.
DrawRowFunction drawRowFor(RowLayout layout, bool ontoEmpty = false);

} // namespace win::gdiplus_detail
