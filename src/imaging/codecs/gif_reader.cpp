/*
 * Reads the first image of a GIF by walking its blocks, rebuilding a one-image GIF and having the
 * platform's picture loader decode it. LoadStream sets host_ only for the length of its call.
 * ParseFirstFrame checks the header and blocks and builds the rebuilt bytes, then hands them to
 * ConvertGIFto32bpp, which writes through host_; both therefore run only inside LoadStream. With a
 * transparent index, the rebuilt table is replaced by greys so that decoded pixels carry their
 * indexes, which are then mapped back through the input's own table.
 */
#include "imaging/codecs/gif_reader.h"

#include "imaging/codecs/dib_rows.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/text/ascii.h"

#include <cstring>
#include <string>
#include <string_view>

namespace imaging {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kApplication = 0xFF;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint64_t kScreenHeaderSize = 13;
constexpr std::uint64_t kGraphicControlSize = 8;
constexpr std::uint64_t kLongestLzwString = 4096; // pixels one code can stand for
// Dividing by this width over-counts the codes the data can hold, which keeps mostPixels an upper
// bound.
constexpr std::uint64_t kShortestLzwCodeBits = 2;

bool isGifSignature(const ByteView& data) {
  if (data.size() < 6)
    return false;
  // The signature is compared without regard to case, so "gif89a" passes as well as "GIF89a".
  const std::string text =
      win::lowerAscii(std::string_view(reinterpret_cast<const char*>(data.data()), 6));
  return text == "gif89a" || text == "gif87a";
}

std::uint32_t tableEntries(std::uint8_t packed) {
  // The low three bits give the table size as a power of two: 7 gives 2^8 = 256 entries, 0 gives
  // 2.
  return std::uint32_t(1) << ((packed & 7) + 1);
}

void put16(ByteArray& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = std::uint8_t(value & 0xFF);
  bytes[at + 1] = std::uint8_t(value >> 8);
}

} // namespace

bool cGIFparser::LoadStream(std::span<const std::uint8_t> inStream, c32bppDIB& cHost,
                            std::int32_t streamOffset, std::int32_t streamLength) {
  // A zero length is not widened here; it makes an empty view, which isGifSignature declines.
  if (streamOffset < 0 || streamLength < 0 ||
      std::uint64_t(streamOffset) + std::uint64_t(streamLength) > inStream.size())
    return false;
  host_ = &cHost;
  const Walk walk = ParseFirstFrame(
      ByteView(inStream.subspan(std::size_t(streamOffset), std::size_t(streamLength))));
  host_ = nullptr;
  // Damaged data still count as a GIF that was taken: the host is emptied, so its Handle is 0, and
  // true is returned.
  if (walk == Walk::kDamaged) {
    cHost.DestroyDIB();
    return true;
  }
  return walk == Walk::kTaken;
}

bool cGIFparser::SkipSubBlocks(const ByteView& data, std::uint64_t& pos) {
  for (;;) {
    const auto size = data.u8(pos);
    if (!size)
      return false;
    // Each sub-block is its size byte plus that many bytes; a size of 0 is the terminator, and pos
    // ends just past it.
    pos += 1 + *size;
    if (*size == 0)
      return true;
  }
}

cGIFparser::Walk cGIFparser::ParseFirstFrame(const ByteView& data) {
  if (!isGifSignature(data))
    return Walk::kDeclined;
  // Byte 10 is the packed field of the logical screen descriptor; bit 7 says a global colour table
  // follows the 13-byte header.
  const auto screenPacked = data.u8(10);
  if (!screenPacked || !data.holds(0, kScreenHeaderSize))
    return Walk::kDamaged;
  std::uint64_t headerLength = kScreenHeaderSize;
  std::uint32_t colourCount = 0;
  if (*screenPacked & 0x80) {
    colourCount = tableEntries(*screenPacked);
    headerLength += 3 * colourCount;
  }

  // The blocks before the first image: only the last graphic control extension matters.
  bool transparent = false;
  std::int32_t transparentIndex = -1;
  std::int64_t controlAt = -1;
  std::uint64_t pos = headerLength;
  std::uint8_t block = 0;
  for (;;) {
    const auto b = data.u8(pos);
    if (!b)
      return Walk::kDamaged;
    block = *b;
    // Zero bytes between blocks are stepped over.
    if (block == 0) {
      ++pos;
      continue;
    }
    if (block != kExtension)
      break;
    const std::uint64_t label = pos + 1;
    const auto kind = data.u8(label);
    if (!kind)
      return Walk::kDamaged;
    if (*kind == kGraphicControl) {
      if (!data.holds(pos, kGraphicControlSize))
        return Walk::kDamaged;
      // Label + 2 is the control block's packed byte, whose bit 0 is the transparent flag; label +
      // 5 holds the index. Each later control block overwrites these values, so the last one
      // before the image is in effect.
      transparent = (*data.u8(label + 2) & 1) != 0;
      if (transparent)
        transparentIndex = *data.u8(label + 5);
      controlAt = std::int64_t(pos);
      // The block spans 8 bytes from the introducer (introducer, label, size, four data bytes,
      // terminator), so pos lands on the next block.
      pos = label + 7;
    } else if (*kind == kApplication) {
      const auto fixed = data.u8(label + 1);
      if (!fixed)
        return Walk::kDamaged;
      // Steps over the size byte and the fixed part whose length it gives, then over the data
      // sub-blocks.
      pos = label + *fixed + 2;
      if (!SkipSubBlocks(data, pos))
        return Walk::kDamaged;
    } else {
      pos = label + 1;
      if (!SkipSubBlocks(data, pos))
        return Walk::kDamaged;
    }
  }
  // Anything else here, the trailer included, means there is no image to read.
  if (block != kImageDescriptor)
    return Walk::kDeclined;

  const std::uint64_t imageStart = pos;
  // The descriptor is 10 bytes: separator, left, top, width, height and packed byte. Packed bit 7
  // marks a local table, whose count replaces the global one.
  const auto packed = data.u8(imageStart + 9);
  if (!packed)
    return Walk::kDamaged;
  const bool localTable = (*packed & 0x80) != 0;
  pos = imageStart + 10;
  if (localTable) {
    colourCount = tableEntries(*packed);
    pos += 3 * colourCount;
  }
  ++pos; // the LZW minimum code size
  const std::uint64_t lzwStart = pos;
  if (!SkipSubBlocks(data, pos))
    return Walk::kDamaged;
  // SkipSubBlocks leaves pos past the terminator, so imageEnd is the terminator itself and the
  // copy below keeps it.
  const std::uint64_t imageEnd = pos - 1; // the terminator
  if (imageEnd - imageStart < 3)
    return Walk::kDeclined;
  if (colourCount == 0)
    return Walk::kDeclined;

  // The picture is the image alone, whatever the logical screen: the rebuilt screen is the
  // image's size, so an image reaching past the screen of the data loads whole.
  const std::uint16_t width = *data.u16(imageStart + 5), height = *data.u16(imageStart + 7);
  if (!cPNGparser::pixelCountAllowed(width, height))
    return Walk::kDamaged;
  // Data too short to describe every pixel would come back from the decoder padded, not read:
  // refused before the decoder spends its time on a picture of mostly nothing.
  const std::uint64_t mostPixels =
      (imageEnd - lzwStart) * 8 / kShortestLzwCodeBits * kLongestLzwString;
  if (std::uint64_t(width) * height > mostPixels)
    return Walk::kDamaged;

  // The rebuilt GIF: header, the graphic control extension, the image, the trailer.
  ByteArray rebuilt;
  const std::uint64_t imageBytes = imageEnd - imageStart + 1;
  rebuilt.reserve(std::size_t(headerLength + kGraphicControlSize + imageBytes + 1));
  rebuilt.assign(data.data(), data.data() + headerLength);
  // The signature as the platform's decoder expects it, whatever its case in the data.
  std::memcpy(rebuilt.data(), rebuilt[4] == '7' ? "GIF87a" : "GIF89a", 6);
  // Only the last graphic control block is kept, and it is placed just before the image.
  if (controlAt >= 0)
    rebuilt.insert(rebuilt.end(), data.data() + controlAt,
                   data.data() + controlAt + kGraphicControlSize);
  const std::size_t descriptorAt = rebuilt.size();
  rebuilt.insert(rebuilt.end(), data.data() + imageStart, data.data() + imageStart + imageBytes);
  rebuilt.push_back(kTrailer);
  // The image is moved to left and top 0, and the screen's size becomes the image's, so the whole
  // image lies on the screen.
  put16(rebuilt, descriptorAt + 1, 0);
  put16(rebuilt, descriptorAt + 3, 0);
  put16(rebuilt, 6, width);
  put16(rebuilt, 8, height);

  ByteView trueColours;
  if (transparent) {
    // The grey table overwrites whichever table the image uses: the local one after the rebuilt
    // descriptor, or else the global one after the header. Entry 5, for example, becomes 5, 5, 5.
    // The original colours stay as a view into the input.
    const std::size_t tableAt = localTable ? descriptorAt + 10 : std::size_t(kScreenHeaderSize);
    trueColours = data.slice(localTable ? imageStart + 10 : kScreenHeaderSize, 3 * colourCount);
    for (std::uint32_t i = 0; i < colourCount; ++i)
      std::memset(&rebuilt[tableAt + 3 * i], int(i & 0xFF), 3);
  } else {
    transparentIndex = -1;
  }
  return ConvertGIFto32bpp(std::move(rebuilt), transparentIndex, trueColours);
}

cGIFparser::Walk cGIFparser::ConvertGIFto32bpp(ByteArray rebuilt, std::int32_t transparentIndex,
                                               const ByteView& trueColours) {
  const win::PicturePtr picture = PictureFromBytes(rebuilt, 0, rebuilt.size());
  rebuilt = ByteArray();
  if (!picture)
    return Walk::kDeclined;
  win::BITMAP bm;
  // Only a picture whose bitmap exposes its bits can be read back.
  if (!win::GetObject(picture->Handle(), &bm) || !bm.bmBits)
    return Walk::kDeclined;
  c32bppDIB& host = *host_;
  const std::int32_t width = bm.bmWidth;
  // A negative height marks top-down rows; the height used is its magnitude.
  const std::int32_t height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  if (!host.InitializeDIB(width, height))
    return Walk::kDamaged;

  if (transparentIndex < 0) {
    const win::HDC dc = host.LoadDIBinDC(true);
    // The source rectangle starts at the picture's Height with a negative extent, so the picture's
    // rows are taken in reverse of a plain source rectangle.
    picture->Render(dc, 0, 0, width, height, 0, picture->Height(), picture->Width(),
                    -picture->Height());
    host.LoadDIBinDC(false);
    bool alpha = false;
    std::int32_t type = -1;
    // The check's results are not read: with no transparent index, the picture is then marked as
    // having no alpha.
    ValidateAlphaChannel({host.BitsPointer(), width, height, host.scanWidth()}, true, alpha, type);
    host.SetAlpha(false);
  } else {
    // The decoded pixels are the palette indexes: packed indexes for a palette bitmap, or the
    // grey of the rebuilt table (transparent pixels cleared) for a 32-bpp one.
    const int bits = bm.bmBitsPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 32)
      return Walk::kDamaged;
    const auto* source = static_cast<const std::uint8_t*>(bm.bmBits);
    const std::size_t stride = std::size_t(bm.bmWidthBytes);
    for (std::int32_t r = 0; r < height; ++r) {
      const std::uint8_t* row = source + std::size_t(r) * stride;
      std::uint8_t* out = host.BitsPointer() + std::size_t(r) * std::size_t(host.scanWidth());
      for (std::int32_t x = 0; x < width; ++x, out += 4) {
        std::int32_t index;
        if (bits == 32) {
          const std::uint8_t* p = row + std::size_t(x) * 4;
          // A cleared pixel is the transparent index. Any other pixel must be a grey of the
          // rebuilt table, whose level is the index (7, 7, 7 gives 7); a coloured pixel means the
          // table was not kept, and the image is refused.
          if (p[3] == 0)
            index = transparentIndex;
          else if (p[0] == p[1] && p[1] == p[2])
            index = p[0];
          else
            return Walk::kDamaged;
        } else {
          index = std::int32_t(paletteIndex(row, x, bits));
        }
        if (index == transparentIndex)
          continue;
        // Indexes beyond the input's table are refused rather than read.
        if (!trueColours.holds(3 * std::uint64_t(index), 3))
          return Walk::kDamaged;
        const std::uint8_t* colour = trueColours.data() + 3 * index;
        // The GIF table is red, green, blue while the host holds blue, green, red, so the bytes
        // are swapped. Alpha 255 makes the pixel opaque, and opaque values need no premultiplying.
        out[0] = colour[2];
        out[1] = colour[1];
        out[2] = colour[0];
        out[3] = 255;
      }
    }
    host.SetAlpha(true);
  }
  host.SetImageType(9);
  return Walk::kTaken;
}

} // namespace imaging
