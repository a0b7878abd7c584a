/*
 * Turns a source rectangle into a square by inverse mapping: each square pixel's centre is turned
 * back, scaled into the rectangle and given the source pixel found there, nearest or bilinear.
 * isRotation decides whether a turn is needed, rotationSide sizes the square and rotateIntoSquare
 * fills it. Square and source are both walked in stored, bottom-up row order, so no row flip is
 * needed between them.
 */
#include "imaging/dib/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/dib/bilinear_sample.h"

namespace imaging {
namespace {

// Nearest whole number of the angle, halves to even, modulo 360 with the dividend's sign.
double wholeDegrees(float Angle) {
  return std::fmod(std::nearbyint(double(Angle)), 360.0);
}

} // namespace

// Non-finite angles never rotate. -360 gives an fmod of -0.0, which equals 0, so it does not
// rotate; 0.5 does.
bool isRotation(float Angle) {
  if (!std::isfinite(Angle))
    return false;
  return std::nearbyint(double(Angle)) != double(Angle) || wholeDegrees(Angle) != 0.0;
}

// A 3 x 4 destination has a diagonal of 5, so the square is 5 x 5. A negative byte count from
// pixelByteCount counts as too large.
int32_t rotationSide(int32_t destWidth, int32_t destHeight) {
  const double w = destWidth, h = destHeight;
  const double side = std::nearbyint(std::sqrt(w * w + h * h));
  if (side <= 0 || pixelByteCount(int64_t(side), int64_t(side)) < 0)
    return 0;
  return int32_t(side);
}

bool rotateIntoSquare(const PixelView& source, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                      int32_t srcHeight, int32_t destWidth, int32_t destHeight, float Angle,
                      bool HighQualityInterpolation, const PixelView& square) {
  if (!source.valid() || !square.valid() || square.width != square.height)
    return false;
  if (srcWidth <= 0 || srcHeight <= 0 || destWidth <= 0 || destHeight <= 0 || SrcX < 0 ||
      SrcY < 0 || int64_t(SrcX) + srcWidth > source.width ||
      int64_t(SrcY) + srcHeight > source.height)
    return false;

  const double xRatio = double(destWidth) / srcWidth;
  const double yRatio = double(destHeight) / srcHeight;
  const double pi = 4.0 * std::atan(1.0);
  // The angle is used in whole degrees, so 30.4 turns by 30 even though isRotation treats it as a
  // rotation. The minus sign gives the inverse turn.
  const double theta = -pi * wholeDegrees(std::isfinite(Angle) ? Angle : 0.0f) / 180.0;
  const double cosX = std::cos(theta) / xRatio, sinX = std::sin(theta) / xRatio;
  const double cosY = std::cos(theta) / yRatio, sinY = std::sin(theta) / yRatio;

  const int32_t side = square.width;
  // For a 100-row source with SrcY 10 and srcHeight 20 this is 70: stored rows 70..89 hold
  // top-down rows 10..29, and sy counts from row 70.
  const int32_t rowBase = source.height - srcHeight - SrcY;
  const int32_t lastCol = SrcX + srcWidth - 1;
  const int32_t offX = (side - srcWidth) / 2, offY = (side - srcHeight) / 2;
  // Pixels are mapped by their centres about the rectangle's true centre; mapping corners about
  // a whole-pixel point loses an edge row or column on a quarter turn.
  const double cx = srcWidth / 2.0, cy = srcHeight / 2.0;

  for (int32_t r = 0; r < side; ++r) {
    const double v = double(r - offY) + 0.5 - cy;
    const double u0 = double(0 - offX) + 0.5 - cx;
    double sx = u0 * cosX + v * sinX + cx;
    double sy = v * cosY - u0 * sinY + cy;
    uint8_t* d = square.storedRow(r);
    // One column to the right adds cosX to sx and subtracts sinY from sy, the same as recomputing
    // both formulas with u one larger. Pixels that map outside the rectangle are left untouched.
    for (int32_t c = 0; c < side; ++c, d += 4, sx += cosX, sy -= sinY) {
      if (!(sx >= 0 && sx < srcWidth && sy >= 0 && sy < srcHeight))
        continue;
      if (HighQualityInterpolation) {
        // Back from centres to the sampler's pixel-corner positions, kept inside the rectangle.
        sampleBilinear(source, SrcX + std::max(sx - 0.5, 0.0), rowBase + std::max(sy - 0.5, 0.0),
                       rowBase + srcHeight - 1, lastCol, d);
      } else {
        const int32_t col = SrcX + int32_t(std::floor(sx));
        const int32_t row = rowBase + int32_t(std::floor(sy));
        std::memcpy(d, source.storedRow(row) + size_t(col) * 4, 4);
      }
    }
  }
  return true;
}

} // namespace imaging
