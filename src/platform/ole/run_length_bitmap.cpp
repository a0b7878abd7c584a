#include "platform/qt/run_length_bitmap.h"

#include "platform/ole/bitmap_info.h"
#include "platform/ole/picture_data_check.h"

#include <cstdint>
#include <vector>

namespace win::detail {
namespace {

constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

using Bytes = ByteReader;

} // namespace

std::optional<QImage> decodeRunLengthBitmap(std::string_view data) {
  const Bytes r{data};
  const std::optional<BitmapInfo> info = bitmapInfo(r);
  if (!info || (info->compression != kRle8 && info->compression != kRle4))
    return std::nullopt;
  const std::uint32_t headerSize = info->headerSize, compression = info->compression;
  const std::uint32_t bits = info->bits;
  const std::int64_t width = info->width, height = info->height;
  const bool fourBit = compression == kRle4;
  if (width < 1 || height < 1 || width * height > kPictureMaxPixels || bits != (fourBit ? 4u : 8u))
    return QImage();
  // The colour table: biClrUsed entries, or all that the depth can index.
  const std::uint32_t most = fourBit ? 16 : 256;
  std::uint32_t colours = r.u32(46);
  if (colours == 0 || colours > most)
    colours = most;
  const std::uint64_t tableAt = 14 + std::uint64_t(headerSize);
  std::vector<QRgb> table(most, qRgb(0, 0, 0)); // indexes past the table: black
  for (std::uint32_t i = 0; i < colours && r.has(tableAt + 4 * i, 4); ++i) {
    const std::uint64_t at = tableAt + 4 * std::uint64_t(i);
    table[i] = qRgb(int(r.u8(at + 2)), int(r.u8(at + 1)), int(r.u8(at)));
  }

  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull())
    return QImage();
  image.fill(Qt::transparent);
  std::int64_t x = 0, y = 0; // y counts from the bottom row, as the codes do
  std::int64_t painted = 0;  // codes never go back, so no pixel is counted twice
  const auto put = [&](std::uint32_t index) {
    if (x < width && y < height) {
      reinterpret_cast<QRgb*>(image.scanLine(int(height - 1 - y)))[x] = table[index];
      ++painted;
    }
    ++x;
  };
  std::uint64_t at = r.u32(10);
  while (y < height && r.has(at, 2)) {
    const std::uint32_t count = r.u8(at), code = r.u8(at + 1);
    at += 2;
    if (count != 0) { // a run: one index, or two nibbles taking turns
      for (std::uint32_t i = 0; i < count && x < width; ++i)
        put(fourBit ? (i % 2 ? code & 15 : code >> 4) : code);
      continue;
    }
    if (code == 0) { // end of the row
      x = 0;
      ++y;
    } else if (code == 1) { // end of the picture
      break;
    } else if (code == 2) { // a jump right and up
      if (!r.has(at, 2))
        break;
      x += r.u8(at);
      y += r.u8(at + 1);
      at += 2;
    } else { // literal indexes, padded to a 16-bit boundary
      const std::uint64_t bytes = fourBit ? (code + 1) / 2 : code;
      if (!r.has(at, bytes))
        break;
      for (std::uint32_t i = 0; i < code; ++i) {
        const std::uint32_t b = r.u8(at + (fourBit ? i / 2 : i));
        put(fourBit ? (i % 2 ? b & 15 : b >> 4) : b);
      }
      at += (bytes + 1) & ~std::uint64_t(1);
    }
  }
  // Every pixel set: an opaque picture, like any other bitmap.
  if (painted == width * height)
    image.convertTo(QImage::Format_RGB32);
  return image;
}

} // namespace win::detail
