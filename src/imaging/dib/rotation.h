#pragma once
// The own rotation: a source rectangle turned about its centre into a transparent square by
// inverse mapping, used when GDI+ does not draw the rotated picture.
#include <cstdint>

#include "imaging/dib/pixel_buffer.h"

namespace imaging {

// True when Render must rotate: Angle is not whole, or its nearest whole number modulo 360 is
// not 0.
bool isRotation(float Angle);

// Side of the square that holds the rotated destination rectangle (nearest whole number of its
// diagonal); 0 when that does not fit a 32-bit picture.
int32_t rotationSide(int32_t destWidth, int32_t destHeight);

// Fills `square` (side x side, all transparent on entry) with the rectangle (SrcX, SrcY,
// srcWidth, srcHeight) of `source`, scaled to destWidth x destHeight and turned by Angle degrees
// clockwise on screen. False, nothing written, when the rectangle does not lie inside the source
// or a size is not positive.
bool rotateIntoSquare(const PixelView& source, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                      int32_t srcHeight, int32_t destWidth, int32_t destHeight, float Angle,
                      bool HighQualityInterpolation, const PixelView& square);

} // namespace imaging
