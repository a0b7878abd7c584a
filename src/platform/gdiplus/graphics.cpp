#include "platform/gdi/gdi_objects.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/qt/color_matrix.h"
#include "platform/qt/gdiplus_objects.h"

#include <QPainter>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace win {
using namespace gdiplus_detail;
namespace {

// Qt's raster engine's product of a pixel's four bytes and a ratio a / 255, rounded as it rounds
// (two bytes at a time, each product fitting its 16 bits).
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0x00FF00FFu) * a;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied pixel over another, as QPainter draws it: with the source opaque the product is
// 0, with it empty the target is kept (a / 255 of 255 is exact), so no case needs a branch.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
  return s + byteMul(d, 255 - (s >> 24));
}

// Straight colour premultiplied as Qt premultiplies it.
inline std::uint32_t premultiply(std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  return (byteMul(s, a) & 0x00FFFFFFu) | (a << 24);
}

// The same for four pixels at a time (SSE2, which every x86-64 processor has): the ratios in
// `a16` are one per pixel, repeated in both 16-bit halves of its lane.
inline __m128i byteMul4(__m128i x, __m128i a16) {
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i half = _mm_set1_epi16(0x80);
  __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, low), a16);
  __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), a16);
  rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
  ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
  return _mm_or_si128(rb, _mm_andnot_si128(low, ag));
}

inline __m128i inBothHalves(__m128i a) {
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

inline __m128i over4(__m128i d, __m128i s) {
  const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  return _mm_add_epi32(s, byteMul4(d, inBothHalves(inverse)));
}

inline __m128i premultiply4(__m128i s) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  const __m128i colour = byteMul4(s, inBothHalves(_mm_srli_epi32(s, 24)));
  return _mm_or_si128(_mm_andnot_si128(alpha, colour), _mm_and_si128(alpha, s));
}

// One row of n pixels blended onto the target, straight colour premultiplied first.
template <bool straight>
void blendRow(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  std::int64_t x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    auto* o = reinterpret_cast<__m128i*>(out + x);
    // Four opaque pixels, premultiplied as they are, replace the target's unread.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
      _mm_storeu_si128(o, s);
      continue;
    }
    if constexpr (straight)
      s = premultiply4(s);
    _mm_storeu_si128(o, over4(_mm_loadu_si128(o), s));
  }
  for (; x < n; ++x)
    out[x] = over(out[x], straight ? premultiply(in[x]) : in[x]);
}

// One row of colour without alpha copied as opaque pixels.
void opaqueRow(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  std::int64_t x = 0;
  for (; x + 4 <= n; x += 4)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + x),
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alpha));
  for (; x < n; ++x)
    out[x] = in[x] | 0xFF000000u;
}

bool whole(REAL v) {
  return v == std::trunc(v) && std::abs(v) <= REAL(1 << 24);
}

// A decoded picture drawn at its own size on whole pixels, untransformed and unfiltered, is the
// source rectangle's rows blended onto the surface one by one: the same pixels QPainter gives,
// without its set-up and its transformed row fetches (a bottom-up surface is one to it). The
// picture is premultiplied row by row as it is read.
enum class Aligned { drawn, damaged, notAligned };

Aligned drawAligned(ImageObject& image, const Surface& surface, REAL dstx, REAL dsty, REAL srcx,
                    REAL srcy, REAL srcw, REAL srch) {
  if (!image.decoded || image.flipX || image.flipY)
    return Aligned::notAligned;
  // PNG data drawn for the first time are decoded row by row onto the surface; from the second
  // draw on they are decoded once into the image and drawn from there.
  const bool streamed = image.png && !image.pngStreamed && !image.pngDamaged;
  if (!streamed && !image.decode())
    return Aligned::damaged;
  const QImage::Format format =
      streamed ? (image.png->header().alpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
               : image.image.format();
  if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32 &&
      format != QImage::Format_ARGB32)
    return Aligned::notAligned;
  // The drawn part: the source rectangle within the picture, placed, within the surface.
  const std::int64_t ox = std::int64_t(dstx) - std::int64_t(srcx);
  const std::int64_t oy = std::int64_t(dsty) - std::int64_t(srcy);
  const std::int64_t left = std::max({std::int64_t(srcx), std::int64_t(0), -ox});
  const std::int64_t top = std::max({std::int64_t(srcy), std::int64_t(0), -oy});
  const std::int64_t right = std::min(
      {std::int64_t(srcx) + std::int64_t(srcw), std::int64_t(image.width()), surface.width - ox});
  const std::int64_t bottom = std::min(
      {std::int64_t(srcy) + std::int64_t(srch), std::int64_t(image.height()), surface.height - oy});
  const auto drawRow = [&](std::int64_t y, const std::uint32_t* row) {
    if (y < top || y >= bottom || left >= right)
      return;
    const std::uint32_t* in = row + left;
    std::uint32_t* out = surface.pixels(int(y + oy)) + (left + ox);
    const std::int64_t n = right - left;
    if (format == QImage::Format_RGB32) {
      opaqueRow(out, in, n);
    } else {
      (format == QImage::Format_ARGB32 ? blendRow<true> : blendRow<false>)(out, in, n);
    }
  };
  if (streamed) {
    image.pngStreamed = true;
    // Opaque rows drawn whole are what libpng makes of them (its filler is alpha 255): decoded
    // straight into the surface.
    const bool whole = format == QImage::Format_RGB32 && left == 0 && right == image.width();
    const auto place = [&](int y) -> std::uint32_t* {
      return y >= top && y < bottom ? surface.pixels(int(y + oy)) + ox : nullptr;
    };
    if (image.png->rows(drawRow, whole ? detail::PngDecode::RowPlace(place) : nullptr))
      return Aligned::drawn;
    image.pngDamaged = true;
    return Aligned::damaged;
  }
  for (std::int64_t y = top; y < bottom; ++y)
    drawRow(y, reinterpret_cast<const std::uint32_t*>(image.image.constScanLine(int(y))));
  return Aligned::drawn;
}

} // namespace

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics* out) {
  if (!out)
    return InvalidParameter;
  *out = 0;
  if (!running())
    return GdiplusNotInitialized;
  if (!gdi_detail::find<gdi_detail::DcObject>(dc))
    return InvalidParameter;
  auto g = std::make_shared<GraphicsObject>();
  g->dc = dc;
  *out = graphics().insert(std::move(g));
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics h) {
  return graphics().remove(h) ? Ok : InvalidParameter;
}

GpStatus GdipSetInterpolationMode(GpGraphics h, int mode) {
  auto g = graphics().find(h);
  if (!g || mode < 0 || mode > 7)
    return InvalidParameter;
  g->interpolation = mode;
  return Ok;
}

GpStatus GdipRotateWorldTransform(GpGraphics h, REAL angle, int order) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  QTransform r;
  r.rotate(angle);
  g->world = order == MatrixOrderAppend ? g->world * r : r * g->world;
  return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics h, REAL dx, REAL dy, int order) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  const QTransform t = QTransform::fromTranslate(dx, dy);
  g->world = order == MatrixOrderAppend ? g->world * t : t * g->world;
  return Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics h) {
  auto g = graphics().find(h);
  if (!g)
    return InvalidParameter;
  g->world.reset();
  return Ok;
}

GpStatus GdipDrawImageRectRect(GpGraphics gh, GpImage ih, REAL dstx, REAL dsty, REAL dstw,
                               REAL dsth, REAL srcx, REAL srcy, REAL srcw, REAL srch, int srcUnit,
                               GpImageAttributes ah) {
  auto g = graphics().find(gh);
  auto image = images().find(ih);
  if (!g || !image || srcUnit != UnitPixel || srcw <= 0 || srch <= 0)
    return InvalidParameter;
  std::shared_ptr<AttributesObject> attrs;
  if (ah && !(attrs = attributes().find(ah)))
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  if (dstw == 0 || dsth == 0)
    return Ok;
  const Surface surface = gdi_detail::surfaceOf(g->dc);
  if (!surface)
    return Ok; // a DC without pixels (the bare screen) shows nothing
  const bool aligned = !(attrs && attrs->enabled) && g->world.isIdentity() &&
                       g->interpolation == InterpolationModeNearestNeighbor && dstw == srcw &&
                       dsth == srch && whole(dstx) && whole(dsty) && whole(srcx) && whole(srcy) &&
                       whole(srcw) && whole(srch);
  if (aligned) {
    const Aligned drawn = drawAligned(*image, surface, dstx, dsty, srcx, srcy, srcw, srch);
    if (drawn != Aligned::notAligned)
      gdi_detail::surfaceChanged(g->dc);
    if (drawn == Aligned::damaged)
      return GenericError;
    if (drawn == Aligned::drawn)
      return Ok;
  }
  if (!image->decode())
    return GenericError;
  QImage seen = image->oriented();
  const QRectF source(srcx, srcy, srcw, srch);
  if (attrs && attrs->enabled)
    seen = applyColorMatrix(seen, source.toAlignedRect(), attrs->matrix);
  if (seen.isNull())
    return OutOfMemory;

  QImage target(surface.bits, surface.width, surface.height, int(surface.stride),
                QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  // Source rectangle onto the destination rectangle, then the world transform, then (for a
  // bottom-up surface) the turn of the rows.
  const QTransform place(dstw / srcw, 0, 0, dsth / srch, dstx - srcx * dstw / srcw,
                         dsty - srcy * dsth / srch);
  QTransform device;
  if (surface.bottomUp)
    device = QTransform(1, 0, 0, -1, 0, surface.height);
  painter.setTransform(place * g->world * device);
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        g->interpolation != InterpolationModeNearestNeighbor);
  painter.setClipRect(source);
  painter.drawImage(QPointF(0, 0), seen);
  painter.end();
  gdi_detail::surfaceChanged(g->dc);
  return Ok;
}

GpStatus GdipDrawImageRectRectI(GpGraphics g, GpImage image, int dstx, int dsty, int dstw, int dsth,
                                int srcx, int srcy, int srcw, int srch, int srcUnit,
                                GpImageAttributes attributes) {
  return GdipDrawImageRectRect(g, image, REAL(dstx), REAL(dsty), REAL(dstw), REAL(dsth), REAL(srcx),
                               REAL(srcy), REAL(srcw), REAL(srch), srcUnit, attributes);
}

GpStatus GdipDrawImageRectI(GpGraphics g, GpImage image, int x, int y, int w, int h) {
  auto object = images().find(image);
  if (!object)
    return InvalidParameter;
  return GdipDrawImageRectRectI(g, image, x, y, w, h, 0, 0, object->width(), object->height(),
                                UnitPixel);
}

} // namespace win
