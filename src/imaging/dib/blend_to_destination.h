#pragma once
// The software engine's blend onto a device context or into a host image.
#include <cstdint>

#include "imaging/dib/pixel_buffer.h"
#include "platform/gdi/gdi_types.h"

namespace imaging {

// Blends the source (a resampled or mirrored buffer, else the image itself, light-adjusted when
// asked) at a byte opacity, in colour or grey, onto `destinationDC` or, when `host` is given,
// into the host's pixels. The source buffer is released. False when nothing is left after
// clipping or the device copy cannot be made.
bool BlendToDestination(const PixelView& image, win::HDC destinationDC, PixelBuffer& source,
                        int32_t SrcX, int32_t SrcY, int32_t destX, int32_t destY, int32_t destWidth,
                        int32_t destHeight, uint8_t opacity, const PixelView* host,
                        int32_t grayScale, float LightAdjustment);

} // namespace imaging
