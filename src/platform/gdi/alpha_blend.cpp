#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/sampling.h"

#include <algorithm>

namespace win {
using namespace gdi_detail;
namespace {

// v / 255 rounded to the nearest integer (v never lies halfway, 255 being odd).
inline std::uint32_t div255(std::uint32_t v) {
  return (v + 127) / 255;
}

inline std::uint32_t channel(std::uint32_t p, int c) {
  return (p >> (8 * c)) & 0xFF;
}

std::uint32_t scale(std::uint32_t p, std::uint32_t k) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= div255(channel(p, c) * k) << (8 * c);
  return out;
}

// Premultiplied source over destination.
std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t sa = s >> 24;
  if (sa == 255)
    return s;
  if (s == 0)
    return d;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= std::min<std::uint32_t>(255, channel(s, c) + div255(channel(d, c) * (255 - sa)))
           << (8 * c);
  return out;
}

// Source weighted by the constant alpha alone.
std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |=
        std::min<std::uint32_t>(255, div255(channel(s, c) * k) + div255(channel(d, c) * (255 - k)))
        << (8 * c);
  return out;
}

} // namespace

bool AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 ||
      (blend.AlphaFormat != 0 && blend.AlphaFormat != AC_SRC_ALPHA))
    return false;
  if (w < 0 || h < 0 || ws < 0 || hs < 0 || xs < 0 || ys < 0)
    return false;
  auto dc = find<DcObject>(dest);
  auto sdc = find<DcObject>(src);
  if (!dc || !sdc)
    return false;
  Surface ss = surfaceOf(*sdc);
  const Surface ds = surfaceOf(*dc);
  if (!ss || std::int64_t(xs) + ws > ss.width || std::int64_t(ys) + hs > ss.height)
    return false;
  if (w == 0 || h == 0 || ws == 0 || hs == 0 || !ds)
    return true;
  SurfaceCopy copy;
  if (ss.sameMemory(ds)) {
    copy = copyOf(ss);
    ss = copy.surface;
  }
  const bool average = dc->stretchMode == HALFTONE && (ws != w || hs != h);
  const auto cols = mapAxis(x, w, xs, ws, ds.width, ss.width, average);
  const auto rows = mapAxis(y, h, ys, hs, ds.height, ss.height, average);
  const std::uint32_t k = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
  for (const AxisSpan& row : rows) {
    std::uint32_t* out = ds.pixels(row.dest);
    for (const AxisSpan& col : cols) {
      const std::uint32_t s = samplePixel(ss, col, row);
      std::uint32_t& d = out[col.dest];
      if (perPixel)
        d = over(k == 255 ? s : scale(s, k), d);
      else
        d = mix(s, d, k);
    }
  }
  surfaceChanged(dest);
  return true;
}

} // namespace win
