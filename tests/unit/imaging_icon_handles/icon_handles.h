#pragma once
// Icon and cursor handles made the way a program makes them: real bitmaps (DIB sections holding
// the rows of an icon entry, or drawn patterns) handed to CreateIconIndirect.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/icon.h"
#include "unit/imaging_readers/readers_support.h"

#include <cstring>
#include <utility>

namespace icon_handles_test {

using readers_test::Bytes;

// An icon handle destroyed at the end of the scope.
class UniqueIcon {
public:
  UniqueIcon() = default;
  explicit UniqueIcon(win::HICON h) : h_(h) {}
  UniqueIcon(UniqueIcon&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  UniqueIcon& operator=(UniqueIcon&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  ~UniqueIcon() {
    if (h_)
      win::DestroyIcon(h_);
  }
  win::HICON get() const { return h_; }

private:
  win::HICON h_ = 0;
};

inline std::uint32_t u32At(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

inline int rowBytes(int bits, int width) {
  return ((bits * width + 31) / 32) * 4;
}

// A bottom-up DIB section of the given depth holding `rows` (bottom row first), with a colour
// table for 8 bits or fewer.
inline win::UniqueBitmap dibSection(int width, int height, int bits, const std::uint8_t* rows,
                                    const std::vector<win::RGBQUAD>& table = {}) {
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = std::uint16_t(bits);
  info.bmiHeader.biClrUsed = std::uint32_t(table.size());
  std::copy(table.begin(), table.end(), info.bmiColors.begin());
  void* out = nullptr;
  win::UniqueBitmap bitmap(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &out));
  if (bitmap && rows)
    std::memcpy(out, rows, std::size_t(rowBytes(bits, width)) * std::size_t(height));
  return bitmap;
}

inline std::vector<win::RGBQUAD> blackAndWhite() {
  return {win::RGBQUAD{0, 0, 0, 0}, win::RGBQUAD{255, 255, 255, 0}};
}

// The bitmaps of one icon entry's image data (header, colour table, colour rows, mask rows).
// `monochrome`: a 1-bit entry becomes a monochrome icon's double-height mask, the AND mask above
// a picture whose bit is set where the entry's colour is white.
struct EntryBitmaps {
  win::UniqueBitmap mask, colour;
};

inline EntryBitmaps entryBitmaps(const Bytes& image, bool monochrome = false) {
  const int width = int(u32At(image, 4));
  const int height = int(u32At(image, 8)) / 2;
  const int bits = image[14];
  const std::size_t header = u32At(image, 0);
  std::vector<win::RGBQUAD> table;
  if (bits <= 8)
    for (int i = 0; i < 1 << bits; ++i) {
      const std::uint8_t* c = &image[header + 4 * std::size_t(i)];
      table.push_back(win::RGBQUAD{c[0], c[1], c[2], 0});
    }
  const std::uint8_t* colourRows = &image[header + 4 * table.size()];
  const std::size_t colourBytes = std::size_t(rowBytes(bits, width)) * height;
  const std::uint8_t* maskRows = colourRows + colourBytes;
  EntryBitmaps out;
  if (!monochrome) {
    out.colour = dibSection(width, height, bits, colourRows, table);
    out.mask = dibSection(width, height, 1, maskRows, blackAndWhite());
    return out;
  }
  // Bottom-up rows: the picture (the lower half) comes first, then the AND mask.
  const std::size_t maskBytes = std::size_t(rowBytes(1, width)) * height;
  Bytes rows(2 * maskBytes, 0);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) {
      const int index =
          (colourRows[std::size_t(r) * rowBytes(1, width) + x / 8] >> (7 - x % 8)) & 1;
      const win::RGBQUAD& c = table[std::size_t(index)];
      if (c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255)
        rows[std::size_t(r) * rowBytes(1, width) + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  std::memcpy(rows.data() + maskBytes, maskRows, maskBytes);
  out.mask = dibSection(width, 2 * height, 1, rows.data(), blackAndWhite());
  return out;
}

inline UniqueIcon iconOf(const EntryBitmaps& bitmaps, bool icon = true, std::uint32_t hotX = 0,
                         std::uint32_t hotY = 0) {
  win::ICONINFO info;
  info.fIcon = icon;
  info.xHotspot = hotX;
  info.yHotspot = hotY;
  info.hbmMask = bitmaps.mask.get();
  info.hbmColor = bitmaps.colour.get();
  return UniqueIcon(win::CreateIconIndirect(&info));
}

// The image data of entry `index` of icon or cursor data.
inline Bytes entryImage(const Bytes& ico, int index) {
  const std::size_t at = 6 + 16 * std::size_t(index);
  const std::size_t size = u32At(ico, at + 8), offset = u32At(ico, at + 12);
  return Bytes(ico.begin() + std::ptrdiff_t(offset), ico.begin() + std::ptrdiff_t(offset + size));
}

} // namespace icon_handles_test
