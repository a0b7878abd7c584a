/*
 * Applies a 5×5 colour matrix to part of a premultiplied picture, and keeps the attribute objects
 * that carry such a matrix. applyColorMatrix turns each pixel back into straight colour and
 * multiplies the row [r g b a 1] by the matrix. It limits each result to 0 .. 1 and premultiplies
 * again. Attribute handles live in the attributes() registry: they are created, disposed and given
 * a matrix there, and disabling one leaves its last matrix stored.
 */
#include "platform/qt/color_matrix.h"
#include "platform/qt/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace win {
namespace gdiplus_detail {
namespace {

// Rounds to the nearest byte after limiting to 0 .. 1: 0.5 gives 127.5, which lround makes 128,
// and any negative sum gives 0.
inline std::uint32_t to8(float v) {
  return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

QImage applyColorMatrix(const QImage& src, const QRect& area, const ColorMatrix& m) {
  QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull())
    return out;
  // Pixels outside the area stay 0 (transparent) in the result.
  out.fill(Qt::transparent);
  // Clipping to the picture keeps the scan-line indexing in bounds; an area that misses the
  // picture leaves the loops empty.
  const QRect r = area & src.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
    auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const std::uint32_t p = in[x];
      const std::uint32_t a8 = p >> 24;
      float v[5] = {0, 0, 0, a8 / 255.0f, 1.0f};
      // Alpha 0 leaves the colour 0. Otherwise each channel is divided by alpha and capped at 1:
      // 0x80400000 has a8 = 128 and red 64 / 128 = 0.5.
      if (a8) {
        v[0] = std::min(1.0f, float((p >> 16) & 0xFF) / float(a8));
        v[1] = std::min(1.0f, float((p >> 8) & 0xFF) / float(a8));
        v[2] = std::min(1.0f, float(p & 0xFF) / float(a8));
      }
      std::uint32_t c[4];
      for (int j = 0; j < 4; ++j) {
        float sum = 0;
        for (int i = 0; i < 5; ++i)
          sum += v[i] * m.m[i][j];
        c[j] = to8(sum);
      }
      const std::uint32_t a = c[3];
      // Premultiplies with rounding: a channel of 255 at alpha 128 gives (32640 + 127) / 255 =
      // 128.
      auto pre = [a](std::uint32_t s) { return (s * a + 127) / 255; };
      dst[x] = (a << 24) | (pre(c[0]) << 16) | (pre(c[1]) << 8) | pre(c[2]);
    }
  }
  return out;
}

} // namespace gdiplus_detail

using namespace gdiplus_detail;

GpStatus GdipCreateImageAttributes(GpImageAttributes* out) {
  if (!out)
    return InvalidParameter;
  *out = 0;
  if (!running())
    return GdiplusNotInitialized;
  *out = attributes().insert(std::make_shared<AttributesObject>());
  return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes h) {
  return attributes().remove(h) ? Ok : InvalidParameter;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes h, int adjustType, bool enable,
                                           const ColorMatrix* matrix, const ColorMatrix*,
                                           int flags) {
  // Only the default and bitmap adjust types and default flags are accepted; the grey matrix is
  // ignored.
  auto object = attributes().find(h);
  if (!object || (adjustType != ColorAdjustTypeDefault && adjustType != ColorAdjustTypeBitmap) ||
      flags != ColorMatrixFlagsDefault)
    return InvalidParameter;
  // Disabling needs no matrix and keeps the stored one.
  if (enable && !matrix)
    return InvalidParameter;
  object->enabled = enable;
  if (enable)
    object->matrix = *matrix;
  return Ok;
}

} // namespace win
