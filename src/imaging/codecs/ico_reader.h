#pragma once
// The icon and cursor reader: checks the directory of icon or cursor data, picks the entry that
// best fits a wanted size and depth, and turns it into a premultiplied 32-bpp c32bppDIB: bitmap
// entries with their one-bit mask (or their own alpha at 32 bits), PNG entries through the PNG
// reader. Every entry's data must lie inside the icon data and hold what its header describes.
#include "imaging/codecs/byte_view.h"
#include "imaging/dib/mod_parsers.h"

#include <span>
#include <vector>

namespace imaging {

class c32bppDIB;

class cICOparser {
public:
  // False when the directory fails its checks (the host is then untouched); otherwise true, except
  // that a PNG entry gives the PNG reader's answer. Without a host only the directory is read.
  bool LoadStream(std::span<const std::uint8_t> inStream, std::int32_t desiredWidth,
                  std::int32_t desiredHeight, c32bppDIB* cHost, std::int32_t streamOffset,
                  std::int32_t streamLength, std::int32_t icoBitDepth,
                  std::uintptr_t GlobalToken = 0);
  // An icon or cursor handle of the platform into the host; true when a picture was made. The
  // handle stays the caller's. A zero or foreign handle gives false and leaves the host as it was;
  // a conversion that fails later leaves it empty.
  bool ConvertstdPicTo32bpp(std::uint32_t Handle, c32bppDIB& cHost);

  // The directory of the last call; Index counts from 1.
  std::int32_t IconCount() const { return std::int32_t(entries_.size()); }
  std::int32_t Width(std::int32_t Index) const;
  std::int32_t Height(std::int32_t Index) const;
  std::int32_t bitDepth(std::int32_t Index) const;
  bool IsIconPNG(std::int32_t Index) const;
  // These two read the image data, so they serve only while LoadStream runs.
  std::int32_t ColorCount(std::int32_t Index) const;
  std::int64_t ColorByteOffset(std::int32_t Index) const;

private:
  struct Entry {
    std::uint8_t width = 0;  // 0 means 256
    std::uint8_t height = 0; // 0 means 256
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t bytesInResource = 0;
    std::uint32_t imageOffset = 0;
  };

  const Entry* entry(std::int32_t Index) const;
  bool entryIsUsable(std::int32_t Index);
  bool bitmapEntryFits(std::int32_t Index) const;
  bool ParsePNGEntry(std::int32_t Index);
  std::int32_t FindBestIcon(std::int32_t desiredWidth, std::int32_t desiredHeight,
                            std::int32_t icoBitDepth) const;
  bool decodeBitmapEntry(std::int32_t Index, c32bppDIB& host);
  void ApplyAlphaMask(std::int32_t Index, c32bppDIB& host) const;
  std::int64_t headerSize(std::int32_t Index) const;
  std::int64_t ColorByteSize(std::int32_t Index) const;
  std::int64_t MaskByteSize(std::int32_t Index) const;
  std::int64_t MaskByteOffset(std::int32_t Index) const;

  std::uint16_t reserved_ = 0;
  std::uint16_t type_ = 0;
  std::vector<Entry> entries_;
  ByteView data_;
};

} // namespace imaging
