/*
 * Works out which source pixels feed each destination pixel of a blit, one axis at a time, and
 * samples them into one pixel. A caller maps columns and rows separately with mapAxis, then calls
 * samplePixel for each pair of a column span and a row span. copyOf gives a separate source when
 * source and destination share memory.
 */
#include "platform/gdi/sampling.h"

#include <algorithm>
#include <cstring>

namespace win::gdi_detail {

std::vector<AxisSpan> mapAxis(int d, int dn, int s, int sn, int destLimit, int srcLimit,
                              bool average) {
  std::vector<AxisSpan> spans;
  if (dn == 0 || sn == 0)
    return spans;
  const bool destMirror = dn < 0;
  const bool srcMirror = sn < 0;
  // The arithmetic is done in 64 bits so that products of two int extents fit.
  const std::int64_t n = destMirror ? -std::int64_t(dn) : dn;
  const std::int64_t m = srcMirror ? -std::int64_t(sn) : sn;
  // A negative extent runs back from its start, so d=9, dn=-4 covers destination pixels 6 to 9.
  const std::int64_t destStart = destMirror ? std::int64_t(d) + dn + 1 : d;
  const std::int64_t srcStart = srcMirror ? std::int64_t(s) + sn + 1 : s;
  const bool mirrored = destMirror != srcMirror;
  // k is limited to destination pixels inside [0, destLimit).
  const std::int64_t first = std::max<std::int64_t>(0, -destStart);
  const std::int64_t last = std::min<std::int64_t>(n, std::int64_t(destLimit) - destStart);
  if (first < last)
    spans.reserve(std::size_t(last - first));
  for (std::int64_t k = first; k < last; ++k) {
    // When only one side is mirrored, destination pixel k reads from the opposite end of the
    // source run.
    const std::int64_t i = mirrored ? n - 1 - k : k;
    std::int64_t lo, hi;
    if (average) {
      // Every source pixel the destination pixel overlaps, and at least one: dn=2, sn=5 gives
      // [0,3) and [2,5).
      lo = i * m / n;
      hi = std::max(lo + 1, ((i + 1) * m + n - 1) / n);
    } else {
      // The source pixel under the destination pixel's centre: dn=4, sn=2 gives 0, 0, 1, 1.
      lo = (2 * i + 1) * m / (2 * n);
      hi = lo + 1;
    }
    lo = std::max<std::int64_t>(srcStart + lo, 0);
    hi = std::min<std::int64_t>(srcStart + hi, srcLimit);
    // A span that the source's edges cut away entirely drops its destination pixel.
    if (lo < hi)
      spans.push_back({int(destStart + k), int(lo), int(hi)});
  }
  return spans;
}

std::uint32_t samplePixel(const Surface& src, const AxisSpan& col, const AxisSpan& row) {
  if (col.hi - col.lo == 1 && row.hi - row.lo == 1)
    return src.pixels(row.lo)[col.lo];
  std::uint64_t sum[4] = {};
  for (int y = row.lo; y < row.hi; ++y) {
    const std::uint32_t* p = src.pixels(y);
    for (int x = col.lo; x < col.hi; ++x)
      for (int c = 0; c < 4; ++c)
        sum[c] += (p[x] >> (8 * c)) & 0xFF;
  }
  const std::uint64_t count = std::uint64_t(col.hi - col.lo) * std::uint64_t(row.hi - row.lo);
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= std::uint32_t((sum[c] * 2 + count) / (2 * count)) << (8 * c);
  return out;
}

SurfaceCopy copyOf(const Surface& s) {
  SurfaceCopy copy;
  copy.pixels.resize(std::size_t(s.width) * std::size_t(s.height));
  for (int y = 0; y < s.height; ++y)
    std::memcpy(copy.pixels.data() + std::size_t(y) * s.width, s.row(y), std::size_t(s.width) * 4);
  // The copy is packed top-down at width*4 bytes a row, so its row y is the same picture row; the
  // surface points into pixels.
  copy.surface = Surface{reinterpret_cast<std::uint8_t*>(copy.pixels.data()), s.width, s.height,
                         std::ptrdiff_t(s.width) * 4, false};
  return copy;
}

} // namespace win::gdi_detail
