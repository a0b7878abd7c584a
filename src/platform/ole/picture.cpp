/*
 * Wraps bitmap, icon and metafile handles as pictures sized in HIMETRIC and drawn by Render, and
 * loads picture data into them. Bitmaps are drawn with StretchBlt, with palette DIB sections
 * expanded to 32 bpp first. Metafiles go to the metafile drawer with the source part given as
 * fractions of their frame. OleLoadPicture sends metafile data to metafilePicture and GIF data to
 * gifPicture. Bitmap, JPEG and icon data pass completeness and size checks, then go to the layer's
 * run-length or bit-field decoder or else to Qt's reader, and finally to bitmapPictureOf. Pictures
 * made from data own their new handle.
 */
#include "platform/ole/picture.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/metafile_data.h"
#include "platform/ole/image_picture.h"
#include "platform/ole/picture_data_check.h"
#include "platform/qt/bitfield_bitmap.h"
#include "platform/qt/gif_decoder.h"
#include "platform/qt/image_format.h"
#include "platform/qt/run_length_bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <cstring>

namespace win {

std::int32_t pixelsToHimetric(std::int32_t pixels) {
  // 96 pixels are one inch, which is 2540 HIMETRIC. 100 pixels give 2645.83, rounded to 2646, and
  // himetricToPixels turns 2646 back into 100.
  return std::int32_t(std::lround(double(pixels) * 2540.0 / 96.0));
}

std::int32_t himetricToPixels(std::int32_t himetric) {
  return std::int32_t(std::lround(double(himetric) * 96.0 / 2540.0));
}

Picture::Picture(const PICTDESC& desc, bool own)
    : type_(desc.picType), handle_(desc.handle), own_(own) {
  // The size stays 0 by 0 when the handle cannot be read.
  if (type_ == PICTYPE_BITMAP) {
    BITMAP bm;
    if (GetObject(handle_, &bm)) {
      width_ = pixelsToHimetric(bm.bmWidth);
      height_ = pixelsToHimetric(bm.bmHeight);
    }
  } else if (ICONINFO icon; type_ == PICTYPE_ICON && GetIconInfo(handle_, &icon)) {
    const UniqueBitmap mask(icon.hbmMask), colour(icon.hbmColor);
    BITMAP bm;
    if (GetObject(mask.get(), &bm)) {
      width_ = pixelsToHimetric(bm.bmWidth);
      // Without a colour bitmap the mask holds two masks stacked, so a 32 by 64 mask is a 32 by 32
      // icon.
      height_ = pixelsToHimetric(colour ? bm.bmHeight : bm.bmHeight / 2);
    }
  } else if (isMetafile()) {
    // Extents given with the handle win; otherwise the metafile's own frame.
    if (desc.xExt > 0 && desc.yExt > 0) {
      width_ = desc.xExt;
      height_ = desc.yExt;
    } else {
      detail::metafileExtents(handle_, width_, height_);
    }
  }
}

Picture::~Picture() {
  // Only owned, nonzero handles are deleted, each kind with its own delete call. Bitmaps and
  // anything else go to DeleteObject.
  if (!own_ || !handle_)
    return;
  if (type_ == PICTYPE_ICON)
    DestroyIcon(handle_);
  else if (type_ == PICTYPE_METAFILE)
    DeleteMetaFile(handle_);
  else if (type_ == PICTYPE_ENHMETAFILE)
    DeleteEnhMetaFile(handle_);
  else
    DeleteObject(handle_);
}

namespace {

// A 32-bpp copy of a palette DIB section (the blits draw 32-bpp bitmaps only), rows in the same
// order; 0 when the bitmap is not such a section.
HBITMAP expandedPaletteSection(HBITMAP handle) {
  const auto source = gdi_detail::find<gdi_detail::BitmapObject>(handle);
  if (!source || !source->dibSection || source->bitCount > 8 || !source->storage)
    return 0;
  BITMAPINFO info;
  info.bmiHeader.biWidth = source->width;
  info.bmiHeader.biHeight = source->createdHeight;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP expanded = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits);
  if (!expanded)
    return 0;
  const int depth = source->bitCount;
  for (int r = 0; r < source->height; ++r) {
    const std::uint8_t* row = source->bits() + std::size_t(r) * std::size_t(source->stride);
    auto* out = static_cast<std::uint8_t*>(bits) + std::size_t(r) * std::size_t(source->width) * 4;
    for (int x = 0; x < source->width; ++x, out += 4) {
      const std::size_t bit = std::size_t(x) * std::size_t(depth);
      // Pixels are packed from the top bit. At 4 bpp, x 3 starts at bit 12, so byte 1 shifted by 8
      // - 4 - 4 = 0 gives its low nibble. At 1 bpp, x 0 is the top bit.
      const std::size_t index = (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
      // An index past the colour table draws black, and every pixel is made opaque.
      const RGBQUAD c = index < source->colors.size() ? source->colors[index] : RGBQUAD{};
      out[0] = c.rgbBlue;
      out[1] = c.rgbGreen;
      out[2] = c.rgbRed;
      out[3] = 255;
    }
  }
  return expanded;
}

} // namespace

bool Picture::Render(HDC dc, int x, int y, int cx, int cy, std::int32_t xSrc, std::int32_t ySrc,
                     std::int32_t cxSrc, std::int32_t cySrc) const {
  if (isMetafile())
    return renderMetafile(dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
  if (type_ != PICTYPE_BITMAP)
    return false; // icons are drawn by the icon functions
  BITMAP bm;
  if (!GetObject(handle_, &bm))
    return false;
  // Only bitmaps not already at 32 bpp are expanded. A zero result leaves the original bitmap
  // selected.
  UniqueBitmap expanded(bm.bmBitsPixel == 32 ? 0 : expandedPaletteSection(handle_));
  UniqueDC mem(CreateCompatibleDC(dc));
  SelectionGuard select(mem.get(), expanded ? expanded.get() : handle_);
  if (!select.selected())
    return false;
  const int sx = himetricToPixels(xSrc);
  // The source y counts from the bottom. For a 100-pixel-high bitmap drawn whole, a ySrc of 2646
  // gives an sy of 0, and a cySrc of -2646 gives a source height of 100.
  const int sy = bm.bmHeight - himetricToPixels(ySrc);
  return StretchBlt(dc, x, y, cx, cy, mem.get(), sx, sy, himetricToPixels(cxSrc),
                    -himetricToPixels(cySrc), SRCCOPY);
}

bool Picture::renderMetafile(HDC dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                             std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) const {
  // A metafile with no size cannot be turned into fractions of its frame.
  if (width_ <= 0 || height_ <= 0)
    return false;
  // The source counts y from the bottom; a negative height draws upright. Flipped parts are not
  // drawn.
  const double top = double(height_) - ySrc;
  const double partHeight = -double(cySrc);
  if (cxSrc <= 0 || partHeight <= 0)
    return false;
  // A 1000 by 500 frame drawn whole (0, 500, 1000, -500) gives a top of 0 and a part height of
  // 500, so the part is 0, 0, 1, 1.
  const detail::FramePart part{double(xSrc) / width_, top / height_, double(cxSrc) / width_,
                               partHeight / height_};
  return detail::drawMetafile(dc, handle_, x, y, cx, cy, part);
}

PicturePtr OleCreatePictureIndirect(const PICTDESC& desc, bool own) {
  // Structures shorter than 16 bytes and types outside none to enhanced metafile are refused.
  // Bitmap and metafile handles must also be of the matching object type, while icon and none
  // handles are not checked.
  if (desc.cbSizeofstruct < 16 || desc.picType < PICTYPE_NONE || desc.picType > PICTYPE_ENHMETAFILE)
    return nullptr;
  if (desc.picType == PICTYPE_BITMAP && GetObjectType(desc.handle) != OBJ_BITMAP)
    return nullptr;
  if (desc.picType == PICTYPE_METAFILE && GetObjectType(desc.handle) != OBJ_METAFILE)
    return nullptr;
  if (desc.picType == PICTYPE_ENHMETAFILE && GetObjectType(desc.handle) != OBJ_ENHMETAFILE)
    return nullptr;
  return std::make_shared<Picture>(desc, own);
}

namespace {

// A metafile picture owning a new handle made from the data; null when they are not sound.
PicturePtr metafilePicture(std::string_view bytes) {
  PICTDESC desc;
  // An enhanced metafile keeps zero extents, so the constructor takes its own frame. A Windows
  // metafile passes the HIMETRIC size readWmf found.
  if (detail::looksLikeEmf(bytes)) {
    const auto emf = detail::readEmf(bytes);
    if (!emf)
      return nullptr;
    desc.picType = PICTYPE_ENHMETAFILE;
    desc.handle = detail::createEnhMetafile(*emf);
  } else {
    const auto wmf = detail::readWmf(bytes);
    if (!wmf)
      return nullptr;
    desc.picType = PICTYPE_METAFILE;
    desc.handle = detail::createMetafile(*wmf);
    desc.xExt = wmf->himetricWidth;
    desc.yExt = wmf->himetricHeight;
  }
  return OleCreatePictureIndirect(desc, true);
}

// The first image of GIF data decoded straight into an 8-bit section with the image's colour
// table: the pixels are the palette indexes, as the GIF reader expects.
PicturePtr gifPicture(std::string_view bytes) {
  UniqueBitmap bitmap;
  std::uint8_t* bits = nullptr;
  BITMAP bm;
  int rows = 0;
  const auto canvas = [&](const detail::GifFrame& frame) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = frame.width;
    info.bmiHeader.biHeight = frame.height;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biClrUsed = std::uint32_t(frame.colourCount);
    for (int i = 0; i < frame.colourCount; ++i) {
      const detail::GifRgb c = frame.colours[std::size_t(i)];
      info.bmiColors[std::size_t(i)] = RGBQUAD{c.blue, c.green, c.red, 0};
    }
    void* pixels = nullptr;
    bitmap.reset(CreateDIBSection(0, &info, DIB_RGB_COLORS, &pixels));
    if (!bitmap || !GetObject(bitmap.get(), &bm))
      return false;
    bits = static_cast<std::uint8_t*>(pixels);
    rows = frame.height;
    // The whole section, row padding included, starts as the background index, so pixels that no
    // row covers show it.
    std::memset(bits, frame.background, std::size_t(bm.bmWidthBytes) * std::size_t(frame.height));
    return true;
  };
  const auto row = [&](int y, int left, const std::uint8_t* indexes, int count) {
    // The section is bottom-up, so GIF row 0 goes to memory row rows - 1.
    std::memcpy(bits + std::size_t(rows - 1 - y) * std::size_t(bm.bmWidthBytes) + std::size_t(left),
                indexes, std::size_t(count));
  };
  if (!detail::decodeGif(bytes, canvas, row))
    return nullptr;
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.handle = bitmap.release();
  return OleCreatePictureIndirect(desc, true);
}

} // namespace

PicturePtr OleLoadPicture(std::string_view bytes) {
  if (detail::looksLikeEmf(bytes) || detail::looksLikeWmf(bytes))
    return metafilePicture(bytes);
  if (detail::imageFormatOf(bytes) == "gif")
    return gifPicture(bytes);
  // The reader sees the caller's bytes without a copy. They outlive the buffer and the reader,
  // both of which end with this call.
  QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  detail::setFormatFromData(reader, bytes);
  // Qt's orientation transform stays off, so pixels come as stored.
  reader.setAutoTransform(false);
  const QByteArray format = reader.format();
  if (format != "bmp" && format != "jpeg" && format != "ico")
    return nullptr;
  if ((format == "bmp" && !bitmapDataComplete(bytes)) ||
      (format == "ico" && !iconDataComplete(bytes)))
    return nullptr;
  // The size is known before any pixel is allocated.
  const QSize size = reader.size();
  // The pixel limit is checked from the header before anything is decoded. An unknown size skips
  // this check.
  if (size.isValid() && std::int64_t(size.width()) * size.height() > kPictureMaxPixels)
    return nullptr;
  QImage image;
  // The layer's run-length and bit-field decoders are tried before Qt's reader.
  if (const auto runLength = detail::decodeRunLengthBitmap(bytes))
    image = *runLength;
  else if (const auto bitfields = detail::decodeBitfieldBitmap(bytes))
    image = *bitfields;
  else if (!reader.read(&image))
    return nullptr;
  if (image.isNull())
    return nullptr;
  // Palette images of at most 256 colours stay indexed. All others become ARGB32 when they have
  // alpha, else RGB32, as bitmapPictureOf expects.
  const bool indexed = image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256;
  if (!indexed)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
  return bitmapPictureOf(image);
}

PicturePtr bitmapPictureOf(const QImage& image) {
  const bool indexed = image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256;
  BITMAPINFO info;
  info.bmiHeader.biWidth = image.width();
  info.bmiHeader.biHeight = image.height();
  info.bmiHeader.biBitCount = indexed ? 8 : 32;
  if (indexed) {
    const QList<QRgb> table = image.colorTable();
    info.bmiHeader.biClrUsed = std::uint32_t(table.size());
    for (qsizetype i = 0; i < table.size(); ++i)
      info.bmiColors[std::size_t(i)] =
          RGBQUAD{std::uint8_t(qBlue(table[i])), std::uint8_t(qGreen(table[i])),
                  std::uint8_t(qRed(table[i])), 0};
  }
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits));
  if (!bitmap)
    return nullptr;
  BITMAP bm;
  GetObject(bitmap.get(), &bm);
  const std::size_t rowBytes = std::size_t(image.width()) * (indexed ? 1 : 4);
  // Rows are flipped into the bottom-up section, so for a 3-row image, row 0 goes to memory row 2.
  // Only width * 1 or width * 4 bytes are copied per row, and the row padding is left as it is.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<std::uint8_t*>(bits) +
                    std::size_t(image.height() - 1 - y) * bm.bmWidthBytes,
                image.constScanLine(y), rowBytes);
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.handle = bitmap.release();
  return OleCreatePictureIndirect(desc, true);
}

} // namespace win
