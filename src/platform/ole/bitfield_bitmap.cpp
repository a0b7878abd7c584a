/*
 * Decodes bitmap files with compression 3 or 6 at 16 or 32 bits per pixel into a QImage. Each
 * colour mask in the header is checked and turned into a Channel, which extracts that mask's bits
 * and rescales them to 0..255. The result is nullopt when the data is not such a bitmap, and a
 * null QImage when it is one but is malformed, truncated or too large.
 */
#include "platform/qt/bitfield_bitmap.h"

#include "platform/ole/bitmap_info.h"
#include "platform/ole/picture_data_check.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace win::detail {
namespace {

constexpr std::uint32_t kBitfields = 3, kAlphaBitfields = 6;
// The masks follow the 40-byte header; later headers hold them in the same place.
constexpr std::uint64_t kMasksAt = 54;

// One channel of the pixel word: where its bits lie and their value scaled to 0..255.
class Channel {
public:
  // False for a mask that is not one run of bits inside the pixel.
  bool set(std::uint32_t mask, int bits) {
    mask_ = mask;
    if (mask == 0)
      return true;
    // shift is the mask's lowest set bit, and top is the mask shifted down, which is the channel's
    // largest value. top & (top + 1) is zero only when top is all ones, so the mask must be one
    // unbroken run of bits. For example, 0x7C0 gives shift 6 and top 31.
    shift_ = std::countr_zero(mask);
    top_ = mask >> shift_;
    // For 16-bit pixels, no mask bit may lie at bit 16 or above.
    if ((top_ & (top_ + 1)) != 0 || (bits < 32 && mask >> bits != 0))
      return false;
    // Masks up to 16 bits wide get a table of top + 1 entries (at most 65536); wider masks are
    // scaled on each call instead.
    if (top_ <= 0xFFFF) {
      table_.resize(top_ + 1);
      for (std::uint32_t v = 0; v <= top_; ++v)
        table_[v] = scale(v);
    }
    return true;
  }
  std::uint32_t mask() const { return mask_; }
  int operator()(std::uint32_t word) const {
    const std::uint32_t v = (word & mask_) >> shift_;
    return table_.empty() ? scale(v) : table_[v];
  }

private:
  std::uint8_t scale(std::uint32_t v) const {
    // Rounds v * 255 / top to the nearest value. With top 31 and v 16, this is (4080 + 15) / 31 =
    // 132.
    return std::uint8_t((std::uint64_t(v) * 255 + top_ / 2) / top_);
  }
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  // top starts at 1 so that scale never divides by zero; a zero mask yields 0.
  std::uint32_t top_ = 1;
  std::vector<std::uint8_t> table_;
};

} // namespace

std::optional<QImage> decodeBitfieldBitmap(std::string_view data) {
  const ByteReader r{data};
  const std::optional<BitmapInfo> info = bitmapInfo(r);
  if (!info || (info->compression != kBitfields && info->compression != kAlphaBitfields))
    return std::nullopt;
  const std::uint32_t headerSize = info->headerSize, compression = info->compression;
  const int bits = int(info->bits);
  const std::int64_t width = info->width, height = info->height;
  const std::int64_t rows = height < 0 ? -height : height;
  // An alpha mask is read when the compression is 6 or the header is at least 56 bytes, and the
  // data must then hold all four masks.
  const bool withAlpha = compression == kAlphaBitfields || headerSize >= 56;
  if ((bits != 16 && bits != 32) || width < 1 || rows < 1 || width * rows > kPictureMaxPixels ||
      !r.has(kMasksAt, withAlpha ? 16 : 12))
    return QImage();
  std::array<Channel, 4> channels; // red, green, blue, alpha
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
    const std::uint32_t mask = r.u32(kMasksAt + 4 * i);
    // Masks may not overlap, and red, green and blue must be non-zero. A zero alpha mask means the
    // image has no alpha.
    if (!channels[i].set(mask, bits) || (mask & seen) != 0 || (i < 3 && mask == 0))
      return QImage();
    seen |= mask;
  }
  const bool alpha = channels[3].mask() != 0;

  QImage image(int(width), int(rows), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull())
    return QImage();
  const std::uint64_t bytesPerPixel = std::uint64_t(bits) / 8;
  // Rows are padded to 4 bytes. For example, 16 bits with width 3 gives (48 + 31) / 32 * 4 = 8
  // bytes.
  const std::uint64_t stride = (std::uint64_t(bits) * std::uint64_t(width) + 31) / 32 * 4;
  const std::uint64_t pixelOffset = r.u32(10);
  for (std::int64_t y = 0; y < rows; ++y) {
    // A positive height means rows are stored bottom-up, so output row y is read from stored row
    // rows - 1 - y.
    const std::uint64_t at = pixelOffset + std::uint64_t(height < 0 ? y : rows - 1 - y) * stride;
    // Each row is checked before it is read, so a truncated pixel area gives a null image rather
    // than a partial one.
    if (!r.has(at, bytesPerPixel * std::uint64_t(width)))
      return QImage();
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (std::int64_t x = 0; x < width; ++x) {
      const std::uint64_t p = at + std::uint64_t(x) * bytesPerPixel;
      const std::uint32_t word = bits == 16 ? r.u16(p) : r.u32(p);
      out[x] = qRgba(channels[0](word), channels[1](word), channels[2](word),
                     alpha ? channels[3](word) : 255);
    }
  }
  return image;
}

} // namespace win::detail
