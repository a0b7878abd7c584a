/*
 * Fills the parts of a decoded GIF that its first frame does not cover with the logical screen's
 * background colour. It walks the header, the global colour table and the extension blocks up to
 * the first image descriptor. It acts only when the image has the screen's size and the first
 * frame has its own colour table. The fill is transparent when the background index is the frame's
 * transparent index or lies outside the global table.
 */
#include "platform/qt/gif_background.h"

#include "platform/ole/byte_reader.h"

#include <QRect>

#include <cstdint>
#include <optional>

namespace win::detail {
namespace {

constexpr std::uint32_t kExtension = 0x21, kImage = 0x2C, kGraphicControl = 0xF9;
constexpr std::uint32_t kHasTable = 0x80;

// Gives the size of a colour table from a packed flags byte: 3 bytes times 2^(n+1) entries when
// the table flag is set. For example, low bits 7 give 768 bytes.
std::uint64_t tableBytes(std::uint32_t packed) {
  return (packed & kHasTable) ? 3 * (std::uint64_t(2) << (packed & 7)) : 0;
}

struct FirstImage {
  QRect rect;
  bool ownTable = false;
  int transparentIndex = -1;
};

// Walks the blocks in front of the first image; nullopt when they do not lie inside the data.
std::optional<FirstImage> firstImage(const ByteReader& r) {
  FirstImage image;
  // The screen descriptor ends at byte 13, and the global table, if any, follows it.
  std::uint64_t at = 13 + tableBytes(r.u8(10));
  while (r.has(at, 2) && r.u8(at) == kExtension) {
    // A graphic control block of size 4 keeps its transparency flag in bit 0 of the packed byte
    // and the index at offset 6. A later control block overrides an earlier one.
    if (r.u8(at + 1) == kGraphicControl && r.has(at, 8) && r.u8(at + 2) == 4)
      image.transparentIndex = (r.u8(at + 3) & 1) ? int(r.u8(at + 6)) : -1;
    std::uint64_t block = at + 2;
    // Sub-blocks are skipped by their length bytes up to a zero terminator. Running past the end
    // of the data gives nullopt.
    while (r.has(block, 1) && r.u8(block) != 0)
      block += 1 + r.u8(block);
    if (!r.has(block, 1))
      return std::nullopt;
    at = block + 1;
  }
  if (!r.has(at, 10) || r.u8(at) != kImage)
    return std::nullopt;
  image.rect =
      QRect(int(r.u16(at + 1)), int(r.u16(at + 3)), int(r.u16(at + 5)), int(r.u16(at + 7)));
  image.ownTable = (r.u8(at + 9) & kHasTable) != 0;
  return image;
}

} // namespace

void settleGifBackground(QImage& image, std::string_view bytes) {
  const ByteReader r{bytes};
  if (image.isNull() || !r.has(0, 13) || bytes.substr(0, 4) != "GIF8")
    return;
  if (image.width() != int(r.u16(6)) || image.height() != int(r.u16(8)))
    return;
  const auto first = firstImage(r);
  if (!first || !first->ownTable)
    return;
  const QRect covered = first->rect & image.rect();
  // A frame that covers the whole screen leaves nothing to fill.
  if (covered == image.rect())
    return;
  const std::uint32_t background = r.u8(11);
  const std::uint64_t entry = 13 + 3 * std::uint64_t(background);
  // The background index must address an entry inside both the global table and the data;
  // otherwise the fill stays transparent.
  const bool globalEntry = background * 3 < tableBytes(r.u8(10)) && r.has(entry, 3);
  QRgb colour = 0;
  if (globalEntry && int(background) != first->transparentIndex)
    colour = qRgb(int(r.u8(entry)), int(r.u8(entry + 1)), int(r.u8(entry + 2)));
  // A transparent fill needs an alpha channel, so the image becomes ARGB32. Otherwise it is made
  // 32-bit, so that scan lines can be written as QRgb.
  if (qAlpha(colour) != 255 && !image.hasAlphaChannel())
    image.convertTo(QImage::Format_ARGB32);
  else if (image.depth() != 32)
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // Without an alpha channel, the stored colour is forced opaque.
  const QRgb stored = image.hasAlphaChannel() ? colour : (colour | 0xFF000000u);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (!covered.contains(x, y))
        row[x] = stored;
  }
}

} // namespace win::detail
