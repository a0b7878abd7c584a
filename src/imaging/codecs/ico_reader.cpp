/*
 * Reads icon and cursor directories and turns one entry, or a platform icon handle, into a 32-bpp
 * host picture. LoadStream parses the directory into entries_ over data_ and checks every entry
 * with entryIsUsable. It then picks one with FindBestIcon and either hands a PNG entry to
 * cPNGparser or decodes a bitmap entry through decodeBitmapEntry and ApplyAlphaMask. The size and
 * offset helpers derive everything from an entry and data_, so they mean something only while
 * data_ is set; both public methods clear it before returning. ConvertstdPicTo32bpp builds a
 * single entry from the handle's bitmaps and reuses ApplyAlphaMask on the mask rows.
 */
#include "imaging/codecs/ico_reader.h"

#include "imaging/codecs/dib_rows.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/icon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

constexpr std::uint64_t kDirectoryHeader = 6;
constexpr std::uint64_t kDirectoryEntry = 16;
constexpr std::uint16_t kPngMarker = 0x5244; // "DR" of "IHDR" at offset 14 of a PNG stream
// Stored in planes to mark an entry as PNG; entryIsUsable sets every other entry's planes to 1.
constexpr std::uint16_t kPngPlanes = 255;
constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::int64_t kBitmapHeaderMinimum = 40;

std::int32_t side(std::uint8_t stored) {
  // A stored size of 0 stands for 256.
  return stored == 0 ? 256 : stored;
}

} // namespace

const cICOparser::Entry* cICOparser::entry(std::int32_t Index) const {
  // Indexes are 1-based; 0, or one past the count, gives null, and every accessor below then
  // returns 0.
  if (Index < 1 || Index > IconCount())
    return nullptr;
  return &entries_[std::size_t(Index - 1)];
}

std::int32_t cICOparser::Width(std::int32_t Index) const {
  const Entry* e = entry(Index);
  return e ? side(e->width) : 0;
}

std::int32_t cICOparser::Height(std::int32_t Index) const {
  const Entry* e = entry(Index);
  return e ? side(e->height) : 0;
}

std::int32_t cICOparser::bitDepth(std::int32_t Index) const {
  const Entry* e = entry(Index);
  return e ? e->bitCount : 0;
}

bool cICOparser::IsIconPNG(std::int32_t Index) const {
  const Entry* e = entry(Index);
  return e && e->planes == kPngPlanes;
}

std::int64_t cICOparser::headerSize(std::int32_t Index) const {
  const Entry* e = entry(Index);
  // The first four bytes of a bitmap entry give its header's own size.
  const auto size = e ? data_.u32(e->imageOffset) : std::nullopt;
  return size ? std::int64_t(*size) : 0;
}

std::int64_t cICOparser::ColorByteSize(std::int32_t Index) const {
  return dibRowBytes(bitDepth(Index), Width(Index)) * Height(Index);
}

std::int64_t cICOparser::MaskByteSize(std::int32_t Index) const {
  return dibRowBytes(1, Width(Index)) * Height(Index);
}

std::int64_t cICOparser::MaskByteOffset(std::int32_t Index) const {
  const Entry* e = entry(Index);
  // The AND mask is taken as the last bytes of the resource. For a 32×32 entry at offset 100 with
  // 744 bytes, the mask is 4 * 32 = 128 bytes, starting at 100 + 744 − 128 = 716.
  return e ? std::int64_t(e->imageOffset) + e->bytesInResource - MaskByteSize(Index) : 0;
}

std::int64_t cICOparser::ColorByteOffset(std::int32_t Index) const {
  const Entry* e = entry(Index);
  if (!e)
    return 0;
  std::int64_t offset = std::int64_t(e->imageOffset) + headerSize(Index);
  // Depths below 16 carry a full table of 2^bitCount four-byte entries between header and rows: 64
  // bytes for 4 bits.
  if (e->bitCount < 16)
    offset += 4 * (std::int64_t(1) << e->bitCount);
  return offset;
}

std::int32_t cICOparser::ColorCount(std::int32_t Index) const {
  const Entry* e = entry(Index);
  if (!e || e->bitCount > 8)
    return 0;
  // The table holds what is left after rows, mask and header, counted in 4-byte entries and held
  // to 0..256. For an 8-bit 16×16 entry of 1384 bytes: (1384 − 256 − 64 − 40) / 4 = 256.
  const std::int64_t count = (std::int64_t(e->bytesInResource) - ColorByteSize(Index) -
                              MaskByteSize(Index) - headerSize(Index)) /
                             4;
  return std::int32_t(std::clamp<std::int64_t>(count, 0, 256));
}

bool cICOparser::LoadStream(std::span<const std::uint8_t> inStream, std::int32_t desiredWidth,
                            std::int32_t desiredHeight, c32bppDIB* cHost, std::int32_t streamOffset,
                            std::int32_t streamLength, std::int32_t icoBitDepth,
                            std::uintptr_t GlobalToken) {
  entries_.clear();
  reserved_ = type_ = 0;
  if (streamOffset < 0 || streamLength < 0 || std::uint64_t(streamOffset) > inStream.size())
    return false;
  // A zero length means the rest of the stream from the offset, capped at 0x7FFFFFFF bytes.
  if (streamLength == 0)
    streamLength =
        std::int32_t(std::min<std::uint64_t>(inStream.size() - streamOffset, 0x7FFFFFFF));
  if (std::uint64_t(streamOffset) + std::uint64_t(streamLength) > inStream.size())
    return false;
  data_ = ByteView(inStream.subspan(std::size_t(streamOffset), std::size_t(streamLength)));

  bool valid = false;
  if (data_.size() >= kDirectoryHeader) {
    reserved_ = *data_.u16(0);
    type_ = *data_.u16(2);
    const std::uint16_t count = *data_.u16(4);
    // Type 1 is an icon and 2 a cursor. At least one entry is needed, and all 16-byte entries must
    // lie inside the data.
    valid = count >= 1 && reserved_ == 0 && (type_ == 1 || type_ == 2) &&
            data_.holds(0, kDirectoryHeader + kDirectoryEntry * count);
    if (valid) {
      std::uint64_t resources = 0;
      entries_.resize(count);
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t at = kDirectoryHeader + kDirectoryEntry * i;
        Entry& e = entries_[i];
        e.width = *data_.u8(at);
        e.height = *data_.u8(at + 1);
        e.planes = *data_.u16(at + 4);
        e.bitCount = *data_.u16(at + 6);
        e.bytesInResource = *data_.u32(at + 8);
        e.imageOffset = *data_.u32(at + 12);
        resources += e.bytesInResource;
      }
      // The sum of every entry's size must fit after the directory as well. entryIsUsable also
      // rewrites planes and bit count and reads PNG sizes, which is why every entry goes through
      // it.
      valid = data_.holds(0, kDirectoryHeader + kDirectoryEntry * count + resources);
      // Every entry is examined, even after one has failed.
      for (std::int32_t i = 1; i <= IconCount(); ++i)
        valid = entryIsUsable(i) && valid;
    }
  }
  if (!valid) {
    data_ = ByteView();
    return false;
  }
  bool result = true;
  if (cHost) {
    // Sizes below 1 are taken as 32.
    if (desiredWidth < 1)
      desiredWidth = 32;
    if (desiredHeight < 1)
      desiredHeight = 32;
    const std::int32_t pick = FindBestIcon(desiredWidth, desiredHeight, icoBitDepth);
    // 0 means no entry could be chosen; the host is then left untouched, and LoadStream still
    // returns true.
    if (pick != 0) {
      const Entry& e = entries_[std::size_t(pick - 1)];
      if (e.planes == kPngPlanes) {
        // The PNG reader gets the whole stream with the entry's absolute offset and length, and
        // its result becomes LoadStream's.
        result =
            cPNGparser().LoadStream(inStream, *cHost, streamOffset + std::int32_t(e.imageOffset),
                                    std::int32_t(e.bytesInResource), GlobalToken);
        if (cHost->Handle())
          cHost->SetImageType(11);
      } else if (!decodeBitmapEntry(pick, *cHost)) {
        // A bitmap entry that cannot be decoded empties the host, but LoadStream still returns
        // true.
        cHost->DestroyDIB();
      }
    }
  }
  data_ = ByteView();
  return result;
}

bool cICOparser::entryIsUsable(std::int32_t Index) {
  Entry& e = entries_[std::size_t(Index - 1)];
  // planes ends as 1 for a bitmap entry or as kPngPlanes once ParsePNGEntry runs, so later code
  // tells the two kinds apart by it alone.
  e.planes = 1;
  if (!data_.holds(e.imageOffset, e.bytesInResource))
    return false;
  // Offset 14 holds a bitmap header's bit count, or the "DR" of "IHDR" in a PNG.
  const auto marker = data_.u16(std::uint64_t(e.imageOffset) + 14);
  if (!marker)
    return false;
  if (*marker == kPngMarker)
    return ParsePNGEntry(Index);
  // A non-zero header bit count replaces the directory's; when both are zero, the entry is
  // rejected.
  if (*marker != 0)
    e.bitCount = *marker;
  else if (e.bitCount == 0)
    return false;
  return bitmapEntryFits(Index);
}

bool cICOparser::bitmapEntryFits(std::int32_t Index) const {
  const Entry& e = entries_[std::size_t(Index - 1)];
  const std::int64_t header = headerSize(Index);
  // The header must be at least 40 bytes and must fit inside the resource.
  if (header < kBitmapHeaderMinimum || header > e.bytesInResource)
    return false;
  const std::int64_t table = e.bitCount < 16 ? 4 * (std::int64_t(1) << e.bitCount) : 0;
  // Header, full table, rows and mask must all fit. For 32×32 at 4 bits: 40 + 64 + 512 + 128 = 744
  // bytes.
  return header + table + ColorByteSize(Index) + MaskByteSize(Index) <=
         std::int64_t(e.bytesInResource);
}

bool cICOparser::ParsePNGEntry(std::int32_t Index) {
  Entry& e = entries_[std::size_t(Index - 1)];
  e.planes = kPngPlanes;
  const std::uint64_t at = e.imageOffset;
  // 26 bytes reach the IHDR bit depth and colour type.
  if (!data_.holds(at, 26) || e.bytesInResource < 26) {
    e.bitCount = 0;
    return false;
  }
  if (std::memcmp(data_.data() + at, kPngSignature, 8) != 0 ||
      std::memcmp(data_.data() + at + 12, "IHDR", 4) != 0)
    return false;
  // Width and height are big-endian at 16 and 20. 256 is stored as 0, as in the directory; a value
  // outside 1..256 sets bitCount to 0.
  const auto sizeByte = [&](std::uint64_t offset, std::uint8_t& stored) {
    const std::uint32_t value = SwapLongBytes(*data_.u32(at + offset));
    if (value == 256)
      stored = 0;
    else if (value >= 1 && value <= 255)
      stored = std::uint8_t(value);
    else
      e.bitCount = 0;
  };
  sizeByte(16, e.width);
  sizeByte(20, e.height);
  // With no depth yet, it is derived from IHDR: 16-bit samples, or colour type 4 or 6, count as 32
  // and type 2 as 24, while others keep the sample depth.
  if (e.bitCount == 0) {
    const std::uint8_t depth = *data_.u8(at + 24);
    const std::uint8_t colourType = *data_.u8(at + 25);
    if (depth == 16)
      e.bitCount = 32;
    else if (depth == 0)
      e.bitCount = 0;
    else if (colourType == 4 || colourType == 6)
      e.bitCount = 32;
    else if (colourType == 2)
      e.bitCount = 24;
    else
      e.bitCount = depth;
  }
  return e.bitCount > 0;
}

std::int32_t cICOparser::FindBestIcon(std::int32_t desiredWidth, std::int32_t desiredHeight,
                                      std::int32_t icoBitDepth) const {
  const std::int32_t count = IconCount();
  // A lone entry is taken whenever it has a depth.
  if (count == 1)
    return entries_[0].bitCount != 0 ? 1 : 0;
  std::vector<std::int64_t> scores(std::size_t(count), 0);
  std::int64_t best = 10000;
  std::int32_t pick = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t b = bitDepth(i);
    if (b == 0)
      continue;
    // Entries smaller than asked cost twice per pixel of shortfall. Asking for 32×32 at 8 bits, an
    // 8-bit 48×48 entry scores 16 + 16 = 32, and a 24×24 one scores −16 − 16 = −32.
    std::int64_t dw = std::int64_t(Width(i)) - desiredWidth;
    if (Width(i) < desiredWidth)
      dw *= 2;
    std::int64_t dh = std::int64_t(Height(i)) - desiredHeight;
    if (Height(i) < desiredHeight)
      dh *= 2;
    std::int64_t score = dw + dh + std::llabs(std::int64_t(icoBitDepth) - b);
    // Depths above 32 get −10000, which keeps them out of the first pass.
    if (b > 32)
      score = -10000;
    scores[std::size_t(i - 1)] = score;
    // An exact match of size and depth ends the search.
    if (score == 0)
      return i;
    // Only positive scores below 10000 compete here; the smallest wins, and the earlier entry wins
    // a tie.
    if (score > 0 && score < best) {
      best = score;
      pick = i;
    }
  }
  if (pick != 0)
    return pick;
  // Reached only when nothing scored positive, so best is still 10000. Each entry is scored by its
  // distance plus how far its depth is from 32; going backward with a strict <, the later entry
  // wins a tie.
  for (std::int32_t i = count; i >= 1; --i) {
    const std::int64_t score2 =
        std::llabs(scores[std::size_t(i - 1)]) + std::llabs(32 - bitDepth(i));
    if (score2 < best) {
      best = score2;
      pick = i;
    }
  }
  // If nothing qualifies even then, entry 1 is used.
  return pick != 0 ? pick : 1;
}

bool cICOparser::decodeBitmapEntry(std::int32_t Index, c32bppDIB& host) {
  const Entry& e = entries_[std::size_t(Index - 1)];
  const std::int32_t width = Width(Index), height = Height(Index);
  const std::uint64_t header = std::uint64_t(headerSize(Index));
  // Only plain rows (no compression) make a bitmap, as the screen's bitmaps were made from them.
  const auto compression = data_.u32(std::uint64_t(e.imageOffset) + 16);
  // Offset 16 of the bitmap header is its compression field.
  if (!compression || *compression != 0 || !host.InitializeDIB(width, height))
    return false;
  DibRows rows;
  rows.bitCount = e.bitCount;
  rows.width = width;
  rows.height = height;
  // Rows start after the header and a full 2^bitCount table, while colourCount limits which table
  // entries are used.
  rows.rows =
      data_.slice(std::uint64_t(ColorByteOffset(Index)), std::uint64_t(ColorByteSize(Index)));
  if (e.bitCount <= 8) {
    // 4 << bitCount is the full table: 1024 bytes for 8 bits.
    rows.colourTable = data_.slice(std::uint64_t(e.imageOffset) + header, 4u << e.bitCount);
    rows.colourCount = std::uint32_t(ColorCount(Index));
  }
  if (!expandDibRows(rows, host.BitsPointer(), std::size_t(host.scanWidth())))
    return false;
  // Alpha is set afterwards, since expandDibRows leaves the fourth byte 0 for depths below 32.
  ApplyAlphaMask(Index, host);
  return true;
}

void cICOparser::ApplyAlphaMask(std::int32_t Index, c32bppDIB& host) const {
  const Entry& e = entries_[std::size_t(Index - 1)];
  const bool icon = type_ == 1;
  const std::int32_t width = host.Width(), height = host.Height();
  std::uint8_t* bits = host.BitsPointer();
  const std::size_t scan = std::size_t(host.scanWidth());
  // 32-bit entries take alpha from their own fourth byte and skip the mask. Colours are
  // premultiplied: channel 200 with alpha 128 becomes 200 * 128 / 255 = 100.
  if (e.bitCount == 32) {
    const ByteView colours =
        data_.slice(std::uint64_t(ColorByteOffset(Index)), std::uint64_t(ColorByteSize(Index)));
    // The stored colours are indexed with the host's scan width, so the slice must be at least
    // scan times height long.
    if (colours.size() < scan * std::size_t(height))
      return;
    for (std::int32_t r = 0; r < height; ++r) {
      for (std::int32_t x = 0; x < width; ++x) {
        std::uint8_t* p = bits + scan * std::size_t(r) + 4 * std::size_t(x);
        const std::uint8_t a = colours.data()[scan * std::size_t(r) + 4 * std::size_t(x) + 3];
        if (a == 0) {
          std::memset(p, 0, 4);
        } else if (a == 255) {
          p[3] = 255;
        } else {
          for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(p[c] * a / 255);
          p[3] = a;
        }
      }
    }
    host.SetImageType(icon ? 8 : 12);
    host.SetAlpha(true);
    return;
  }
  const std::size_t maskStride = std::size_t(dibRowBytes(1, width));
  const ByteView mask =
      data_.slice(std::uint64_t(MaskByteOffset(Index)), maskStride * std::size_t(height));
  if (mask.size() < maskStride * std::size_t(height))
    return;
  bool transparent = false;
  for (std::int32_t r = 0; r < height; ++r) {
    const std::uint8_t* maskRow = mask.data() + maskStride * std::size_t(r);
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t* p = bits + scan * std::size_t(r) + 4 * std::size_t(x);
      // A mask bit of 1, taken most significant bit first, makes the pixel all zero; a 0 keeps the
      // colour opaque.
      if ((maskRow[x / 8] >> (7 - x % 8)) & 1) {
        std::memset(p, 0, 4);
        transparent = true;
      } else {
        p[3] = 255;
      }
    }
  }
  host.SetImageType(icon ? 3 : 5);
  // Alpha is reported only when at least one mask bit was set.
  host.SetAlpha(transparent);
}

namespace {

// Any non-zero fourth byte means the colour bitmap carries its own alpha.
bool anyAlpha(const c32bppDIB& host) {
  const std::uint8_t* p = host.BitsPointer();
  const std::size_t pixels = std::size_t(host.Width()) * std::size_t(host.Height());
  for (std::size_t i = 0; i < pixels; ++i)
    if (p[4 * i + 3] != 0)
      return true;
  return false;
}

// The header that asks GetDIBits for rows of the given depth, bottom-up.
win::BITMAPINFO rowsHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = bitCount;
  return info;
}

} // namespace

bool cICOparser::ConvertstdPicTo32bpp(std::uint32_t Handle, c32bppDIB& cHost) {
  entries_.clear();
  reserved_ = type_ = 0;
  data_ = ByteView();
  win::ICONINFO info;
  // Fails at once for Handle 0 or when GetIconInfo fails.
  if (!Handle || !win::GetIconInfo(Handle, &info))
    return false;
  // The icon information hands over new bitmaps; they go when this returns.
  const win::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  entries_.resize(1);
  type_ = info.fIcon ? 1 : 0;
  std::vector<std::uint8_t> maskRows;
  {
    const win::WindowDC screen;
    std::int32_t width = 0, height = 0;
    bool failed = false;
    std::uint16_t bitCount = 1;
    if (colour) {
      win::BITMAPINFO header;
      // With no buffer, GetDIBits fills only the header, which gives the bitmap's size.
      failed =
          !win::GetDIBits(screen.get(), colour.get(), 0, 0, nullptr, &header, win::DIB_RGB_COLORS);
      if (!failed) {
        width = header.bmiHeader.biWidth;
        height = std::abs(header.bmiHeader.biHeight);
        win::BITMAPINFO rows = rowsHeader(width, height, 32);
        failed = !cHost.InitializeDIB(width, height) ||
                 win::GetDIBits(screen.get(), colour.get(), 0, std::uint32_t(height),
                                cHost.BitsPointer(), &rows, win::DIB_RGB_COLORS) != height;
      }
      // The colour bitmap's alpha is used only when some pixel has one; otherwise bitCount stays 1
      // and the mask decides transparency.
      if (!failed && anyAlpha(cHost)) {
        bitCount = 32;
        // Icons keep straight alpha; the host's pixels are premultiplied.
        bool alpha = false;
        std::int32_t type = 0;
        ValidateAlphaChannel({cHost.BitsPointer(), width, height, cHost.scanWidth()}, true, alpha,
                             type);
        cHost.SetImageType(type_ == 1 ? 8 : 12);
        cHost.SetAlpha(true);
      }
    }
    if (!failed && bitCount == 1) {
      win::BITMAPINFO header;
      failed =
          !win::GetDIBits(screen.get(), mask.get(), 0, 0, nullptr, &header, win::DIB_RGB_COLORS);
      if (!failed && !colour) {
        // A monochrome icon's mask holds the mask above the picture.
        width = header.bmiHeader.biWidth;
        height = std::abs(header.bmiHeader.biHeight) / 2;
        failed = !cHost.InitializeDIB(width, height);
        if (!failed) {
          // DrawIcon paints the icon into the host between LoadDIBinDC(true) and
          // LoadDIBinDC(false).
          win::DrawIcon(cHost.LoadDIBinDC(true), 0, 0, Handle);
          cHost.LoadDIBinDC(false);
        }
      }
      // The entry's size bytes cannot describe a larger mask.
      failed = failed || width > 256 || height > 256;
      if (!failed) {
        win::BITMAPINFO rows = rowsHeader(width, height, 1);
        rows.bmiHeader.biClrUsed = 2;
        // Entry 1 of the mask's table is white, so set mask bits come back as 1, which
        // ApplyAlphaMask treats as transparent.
        rows.bmiColors[1] = win::RGBQUAD{255, 255, 255, 0};
        // The buffer is sized as ApplyAlphaMask reads it: rows padded to 4 bytes, e.g. 4 bytes a
        // row for 32 pixels.
        maskRows.assign(std::size_t(RowByteWidth(1, width)) * std::size_t(height), 0);
        failed = win::GetDIBits(screen.get(), mask.get(), 0, std::uint32_t(height), maskRows.data(),
                                &rows, win::DIB_RGB_COLORS) != height;
      }
      if (!failed) {
        Entry& e = entries_[0];
        e.width = std::uint8_t(width == 256 ? 0 : width);
        e.height = std::uint8_t(height == 256 ? 0 : height);
        // With bytesInResource equal to the mask size and offset 0, MaskByteOffset gives 0 + size
        // − size = 0, so the mask is read from the start of maskRows.
        e.bytesInResource = std::uint32_t(maskRows.size());
        e.planes = 1;
        e.imageOffset = 0;
      }
    }
    if (failed)
      entries_.clear();
    else
      entries_[0].bitCount = bitCount;
  }
  if (entries_.empty()) {
    cHost.DestroyDIB();
    return false;
  }
  // Only when no alpha came from the colour bitmap is the mask applied. data_ points at maskRows
  // just for that call.
  if (entries_[0].bitCount == 1) {
    data_ = ByteView(maskRows);
    ApplyAlphaMask(1, cHost);
    data_ = ByteView();
  }
  return true;
}

} // namespace imaging
