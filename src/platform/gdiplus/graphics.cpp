#include "platform/gdi/gdi_objects.h"
#include "platform/gdiplus/draw_rows.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/qt/color_matrix.h"
#include "platform/qt/gdiplus_objects.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace win {
using namespace gdiplus_detail;
namespace {

bool whole(REAL v) {
  return v == std::trunc(v) && std::abs(v) <= REAL(1 << 24);
}

// A decoded picture drawn at its own size on whole pixels, untransformed and unfiltered, is the
// source rectangle's rows blended onto the surface one by one: the same pixels QPainter gives,
// without its set-up and its transformed row fetches (a bottom-up surface is one to it). The
// picture is premultiplied row by row as it is read.
enum class Aligned { drawn, damaged, notAligned };

// Where the source rectangle lands: picture row y, pixels left .. right - 1, goes to surface row
// y + oy from pixel left + ox on, for rows top .. bottom - 1.
struct Band {
  std::int64_t ox, oy, left, top, right, bottom;
  std::int64_t width() const { return right - left; }
};

// The surface's pixels of picture rows from .. to - 1 asked for ahead of their blend: a large
// picture's target is fresh memory that the blend reads wherever the picture is not opaque.
void fetchAhead(const Surface& surface, const Band& band, std::int64_t from, std::int64_t to) {
  for (std::int64_t y = std::max(from, band.top); y < std::min(to, band.bottom); ++y) {
    const auto* row =
        reinterpret_cast<const char*>(surface.pixels(int(y + band.oy)) + (band.left + band.ox));
    for (std::int64_t at = 0; at < band.width() * 4; at += 64)
      __builtin_prefetch(row + at, 1, 3);
  }
}

// How the rows of PNG data drawn for the first time reach the surface.
enum class Placing {
  // Opaque rows drawn whole: libpng's rows (its filler is alpha 255) are the surface's pixels.
  final,
  // Straight colour drawn over all of an empty surface: decoded into the surface a batch of rows
  // at a time and turned into their drawn pixels there, while the batch is still in the cache.
  inPlace,
  // Anything else: decoded a batch of rows at a time into a buffer and put onto the surface.
  buffered,
};

// The rows of PNG data drawn for the first time. A batch of a few kilobytes is put onto the surface
// in one run where its rows lie one after the other in the surface (a bitmap of the picture's
// width), in the surface's order.
class DrawnRows final : public detail::RowSink {
public:
  DrawnRows(const Surface& surface, const Band& band, int width, int height, DrawRowFunction put,
            Placing placing)
      : surface_(surface), band_(band), width_(width), put_(put), placing_(placing),
        oneRun_(surface.stride == std::ptrdiff_t(width) * 4 && band.left == 0 && band.ox == 0 &&
                band.width() == width),
        batchRows_(std::clamp(kBatchBytes / (width * 4), 1, height)) {}

  int place(int first, int count, std::uint32_t** places) override {
    if (placing_ != Placing::buffered) {
      batch_ = placing_ == Placing::final ? count : std::min(count, batchRows_);
      // The rows in the band, one row of the surface after the other; the others are dropped.
      const int from = int(std::clamp<std::int64_t>(band_.top - first, 0, batch_));
      const int to = int(std::clamp<std::int64_t>(band_.bottom - first, from, batch_));
      std::uint32_t* const dropped = from > 0 || to < batch_ ? buffer(1) : nullptr;
      std::fill(places, places + from, dropped);
      std::fill(places + to, places + batch_, dropped);
      const std::ptrdiff_t step = (surface_.bottomUp ? -surface_.stride : surface_.stride) / 4;
      std::uint32_t* row = from < to ? inSurface(first + from) : nullptr;
      for (int i = from; i < to; ++i, row += step)
        places[i] = row;
      return batch_;
    }
    batch_ = std::min(count, batchRows_);
    std::uint32_t* rows = buffer(batch_);
    for (int i = 0; i < batch_; ++i)
      places[i] = rows + std::size_t(bufferRow(i)) * std::size_t(width_);
    return batch_;
  }

  void decoded(int first, int count) override {
    handedOn_ = first + count;
    if (placing_ == Placing::final)
      return;
    const std::int64_t from = std::max<std::int64_t>(first, band_.top);
    const std::int64_t to = std::min<std::int64_t>(first + count, band_.bottom);
    const std::uint32_t* rows = buffer_.get();
    const auto in = [&](std::int64_t y) -> const std::uint32_t* {
      if (placing_ == Placing::inPlace)
        return inSurface(y);
      return rows + std::size_t(bufferRow(int(y - first))) * std::size_t(width_);
    };
    if (from < to && oneRun_) {
      // The row lowest in memory, in the surface and in the buffer alike.
      const std::int64_t low = surface_.bottomUp ? to - 1 : from;
      put_(surface_.pixels(int(low + band_.oy)), in(low), (to - from) * width_);
    } else {
      for (std::int64_t y = from; y < to; ++y)
        put_(inSurface(y) + band_.left, in(y) + band_.left, band_.width());
    }
    if (placing_ == Placing::buffered)
      fetchAhead(surface_, band_, first + count, first + count + batchRows_);
  }

  // Picture rows from the first not handed on made 0 in the surface: after a decode that failed.
  void clearRest() const {
    for (std::int64_t y = std::max<std::int64_t>(handedOn_, band_.top); y < band_.bottom; ++y)
      std::memset(inSurface(y) + band_.left, 0, std::size_t(band_.width()) * 4);
  }

private:
  static constexpr int kBatchBytes = 16 << 10;

  // Where picture row y's first pixel lands in the surface.
  std::uint32_t* inSurface(std::int64_t y) const {
    return surface_.pixels(int(y + band_.oy)) + band_.ox;
  }
  // Room for at least `rows` rows, its pixels left as they are: each is decoded before it is read.
  std::uint32_t* buffer(int rows) {
    const std::size_t size = std::size_t(rows) * std::size_t(width_);
    if (bufferSize_ < size) {
      buffer_ = std::make_unique_for_overwrite<std::uint32_t[]>(size);
      bufferSize_ = size;
    }
    return buffer_.get();
  }
  // Where row i of the batch lies in the buffer: in the surface's order when put in one run.
  int bufferRow(int i) const { return oneRun_ && surface_.bottomUp ? batch_ - 1 - i : i; }

  const Surface& surface_;
  const Band band_;
  const int width_;
  const DrawRowFunction put_;
  const Placing placing_;
  const bool oneRun_;
  const int batchRows_;
  int batch_ = 0;
  int handedOn_ = 0; // rows 0 .. handedOn_ - 1 are in the surface
  std::unique_ptr<std::uint32_t[]> buffer_;
  std::size_t bufferSize_ = 0;
};

void clear(const Surface& surface) {
  std::memset(surface.bits, 0, std::size_t(surface.stride) * std::size_t(surface.height));
}

// `unwritten`: the surface's pixels are not set yet and this draw is to make them. A first draw of
// PNG data over all of the surface does, drawing as onto an empty surface; any other draw leaves
// them to its caller, which makes them 0 first.
Aligned drawAligned(ImageObject& image, const Surface& surface, REAL dstx, REAL dsty, REAL srcx,
                    REAL srcy, REAL srcw, REAL srch, bool& unwritten) {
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
  Band band;
  band.ox = std::int64_t(dstx) - std::int64_t(srcx);
  band.oy = std::int64_t(dsty) - std::int64_t(srcy);
  band.left = std::max({std::int64_t(srcx), std::int64_t(0), -band.ox});
  band.top = std::max({std::int64_t(srcy), std::int64_t(0), -band.oy});
  band.right = std::min({std::int64_t(srcx) + std::int64_t(srcw), std::int64_t(image.width()),
                         surface.width - band.ox});
  band.bottom = std::min({std::int64_t(srcy) + std::int64_t(srch), std::int64_t(image.height()),
                          surface.height - band.oy});
  if (band.width() <= 0)
    band.bottom = band.top; // nothing of any row is drawn
  const bool fills = unwritten && streamed && band.ox == 0 && band.oy == 0 && band.left == 0 &&
                     band.top == 0 && band.right == surface.width && band.bottom == surface.height;
  if (unwritten && !fills)
    clear(surface);
  unwritten = false;
  const DrawRowFunction put =
      drawRowFor(format == QImage::Format_RGB32    ? RowLayout::opaque
                 : format == QImage::Format_ARGB32 ? RowLayout::straight
                                                   : RowLayout::premultiplied,
                 fills);
  if (streamed) {
    image.pngStreamed = true;
    const Placing placing =
        format == QImage::Format_RGB32 && band.left == 0 && band.right == image.width()
            ? Placing::final
        : fills ? Placing::inPlace
                : Placing::buffered;
    DrawnRows rows(surface, band, image.width(), image.height(), put, placing);
    if (image.png->rows(rows))
      return Aligned::drawn;
    if (fills)
      rows.clearRest();
    image.pngDamaged = true;
    return Aligned::damaged;
  }
  for (std::int64_t y = band.top; y < band.bottom; ++y) {
    put(surface.pixels(int(y + band.oy)) + (band.left + band.ox),
        reinterpret_cast<const std::uint32_t*>(image.image.constScanLine(int(y))) + band.left,
        band.width());
    fetchAhead(surface, band, y + 1, y + 2);
  }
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
  bool unwritten = false;
  const Surface surface = gdi_detail::surfaceToFill(g->dc, unwritten);
  if (!surface)
    return Ok; // a DC without pixels (the bare screen) shows nothing
  const bool aligned = !(attrs && attrs->enabled) && g->world.isIdentity() &&
                       g->interpolation == InterpolationModeNearestNeighbor && dstw == srcw &&
                       dsth == srch && whole(dstx) && whole(dsty) && whole(srcx) && whole(srcy) &&
                       whole(srcw) && whole(srch);
  if (aligned) {
    const Aligned drawn =
        drawAligned(*image, surface, dstx, dsty, srcx, srcy, srcw, srch, unwritten);
    if (std::exchange(unwritten, false))
      clear(surface); // not taken by the draw: 0 from here on, on every way out
    if (drawn != Aligned::notAligned)
      gdi_detail::surfaceChanged(g->dc);
    if (drawn == Aligned::damaged)
      return GenericError;
    if (drawn == Aligned::drawn)
      return Ok;
  }
  if (std::exchange(unwritten, false))
    clear(surface);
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
