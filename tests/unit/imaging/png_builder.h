#pragma once
// Builds PNG streams chunk by chunk for the reader's tests.
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace png_test {

// For its lifetime, loads take the reader's own path: the GDI+ stand-in absent, and zlib there
// or taken away (so that the built-in decoder runs).
class OwnReaderPath {
public:
  explicit OwnReaderPath(bool zlib) {
    win::setGdiplusPresentForTests(false);
    if (!zlib)
      win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  }
  ~OwnReaderPath() {
    win::setGdiplusPresentForTests(true);
    win::resetLibraryMapForTests();
  }
  OwnReaderPath(const OwnReaderPath&) = delete;
  OwnReaderPath& operator=(const OwnReaderPath&) = delete;
};

using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(std::uint8_t(v >> s));
}

// A chunk with its correct CRC, or the given one.
inline Bytes chunk(const std::string& type, const Bytes& data, long long crc = -1) {
  Bytes c;
  put32(c, std::uint32_t(data.size()));
  c.insert(c.end(), type.begin(), type.end());
  c.insert(c.end(), data.begin(), data.end());
  const std::uint32_t good = std::uint32_t(crc32(
      crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4), data.data(), uInt(data.size())));
  put32(c, crc < 0 ? good : std::uint32_t(crc));
  return c;
}

inline Bytes ihdrData(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace = 0) {
  Bytes d;
  put32(d, w);
  put32(d, h);
  d.push_back(std::uint8_t(depth));
  d.push_back(std::uint8_t(colour));
  d.push_back(0);
  d.push_back(0);
  d.push_back(std::uint8_t(interlace));
  return d;
}

inline Bytes ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace = 0) {
  return chunk("IHDR", ihdrData(w, h, depth, colour, interlace));
}

inline Bytes zlibOf(const Bytes& raw) {
  Bytes z(compressBound(uLong(raw.size())));
  uLongf n = z.size();
  compress2(z.data(), &n, raw.data(), uLong(raw.size()), 9);
  z.resize(n);
  return z;
}

inline Bytes idat(const Bytes& raw) {
  return chunk("IDAT", zlibOf(raw));
}
inline Bytes iend() {
  return chunk("IEND", {});
}

inline Bytes png(std::initializer_list<Bytes> chunks) {
  Bytes p = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  for (const Bytes& c : chunks)
    p.insert(p.end(), c.begin(), c.end());
  return p;
}

// Unfiltered rows (filter byte 0) of `bytesPerPixel`-byte pixels, row after row.
inline Bytes rows(const std::vector<Bytes>& pixelRows) {
  Bytes raw;
  for (const Bytes& r : pixelRows) {
    raw.push_back(0);
    raw.insert(raw.end(), r.begin(), r.end());
  }
  return raw;
}

// The Adam7 passes of an image of whole-byte pixels, every row with filter byte 0.
inline Bytes adam7(const std::vector<Bytes>& pixelRows, int bytesPerPixel) {
  static const int pass[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                 {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
  const int h = int(pixelRows.size());
  const int w = int(pixelRows[0].size()) / bytesPerPixel;
  Bytes raw;
  for (const auto& p : pass) {
    for (int y = p[0]; y < h; y += p[2]) {
      Bytes row;
      for (int x = p[1]; x < w; x += p[3])
        row.insert(row.end(), pixelRows[y].begin() + x * bytesPerPixel,
                   pixelRows[y].begin() + (x + 1) * bytesPerPixel);
      if (row.empty())
        break; // a pass without columns stores nothing
      raw.push_back(0);
      raw.insert(raw.end(), row.begin(), row.end());
    }
  }
  return raw;
}

} // namespace png_test
