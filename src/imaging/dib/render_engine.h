#pragma once
// The software render engine: mirroring, resampling, light adjustment and the premultiplied
// blend, used where neither the layer's AlphaBlend nor GDI+ draws the picture.
//
// `image` is always the source picture (its own bits, width and height). Coordinates in the
// arguments are top-down; buffers store their rows bottom-up.
#include <cstddef>
#include <cstdint>

#include "imaging/dib/pixel_buffer.h"

namespace imaging {

// Red, green and blue weights of a grey formula; -1 is colour (all 1).
void GetGrayScaleWeights(int32_t& formula, float& red, float& green, float& blue);

// With a source: `buffer` becomes a light-adjusted copy of the whole source (nothing happens for
// an invalid source). Without one: `buffer` is adjusted in place.
void ApplyLightAdjustment(const PixelView* source, float LightAdjustment, PixelBuffer& buffer);
// The in-place adjustment of any pixel block.
void applyLightAdjustmentInPlace(PixelView pixels, float LightAdjustment);

// Copies the rectangle (SrcX, SrcY, srcWidth, srcHeight) of the image as flipped along each axis
// whose destination size is negative into `out` (or into `target`, which must measure
// srcWidth x srcHeight). Then SrcX, SrcY are 0, the destination sizes positive and the light
// adjustment applied and cleared. False, nothing changed, when no destination size is negative
// or the rectangle does not lie inside the image.
bool MirrorToArray(const PixelView& image, int32_t& SrcX, int32_t& SrcY, int32_t srcWidth,
                   int32_t srcHeight, int32_t& destWidth, int32_t& destHeight, PixelBuffer& out,
                   PixelView* target, float& LightAdjustment);

// Scales the rectangle of `in` (or of the image when `in` is empty) to the destination size,
// nearest pixel or bilinear; without a target a destination left of or above 0 is clipped and
// `out` holds only the visible part. `in` is released. False when nothing is left after
// clipping or the rectangle does not lie inside the input.
bool ResampleImage(const PixelView& image, bool HighQualityInterpolation, PixelBuffer& out,
                   PixelBuffer& in, PixelView* target, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                   int32_t srcHeight, int32_t destX, int32_t destY, int32_t& destWidth,
                   int32_t& destHeight, float& LightAdjustment);

// One blend, resolved: the source rectangle and where it lands.
struct BlendJob {
  PixelView source;
  int32_t srcX = 0;
  int32_t srcY = 0;
  int32_t destX = 0;
  int32_t destY = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t opacity = 255;
  int32_t grayScale = -1;
};

// Steps of the blend shared by both targets: pick the source (filling `lightCopy` when the light
// adjustment needs one), clip at the origin and to the host, and keep the rectangle inside the
// source. False when nothing is left to draw.
bool prepareBlend(const PixelView& image, PixelBuffer& source, PixelBuffer& lightCopy, int32_t SrcX,
                  int32_t SrcY, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                  uint8_t opacity, const PixelView* host, int32_t grayScale, float LightAdjustment,
                  BlendJob& job);

// The pixel loops: into a host image (32-bit premultiplied, pixels outside it skipped) or into a
// device's 32-bit pixels, whose colour bytes alone are blended: a bottom-up copy of its
// job.width x job.height pixels with rows of `rowBytes`, or its own pixels from the rectangle's
// top left, the next row `rowStep` bytes on, width x height of them inside the device.
void blendIntoHost(const BlendJob& job, const PixelView& host);
void blendIntoDevice(const BlendJob& job, uint8_t* bits, int32_t rowBytes);
void blendIntoDevice(const BlendJob& job, uint8_t* topRow, ptrdiff_t rowStep, int32_t width,
                     int32_t height);

// Blend into a host image; releases `source`. True when something was in range to draw.
bool blendToHost(const PixelView& image, PixelBuffer& source, int32_t SrcX, int32_t SrcY,
                 int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                 uint8_t opacity, const PixelView& host, int32_t grayScale, float LightAdjustment);

} // namespace imaging
