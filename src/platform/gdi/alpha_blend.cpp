#include "platform/gdi/blend_row.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/sampling.h"

#include <algorithm>
#include <vector>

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
  auto rows = mapAxis(y, h, ys, hs, ds.height, ss.height, average);
  if (cols.empty())
    rows.clear();
  const std::uint32_t k = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
  // Destination columns come out contiguous and ascending; an unscaled copy reads its source
  // row in place, any other gathers the row's samples first.
  const bool unscaled = ws == w && hs == h;
  const int count = int(cols.size());
  std::vector<std::uint32_t> samples(unscaled ? 0 : cols.size());
  // Rows taken in the order they lie in memory keep the processor's prefetch streaming.
  if (ds.bottomUp)
    std::reverse(rows.begin(), rows.end());
  for (const AxisSpan& row : rows) {
    std::uint32_t* out = ds.pixels(row.dest) + cols.front().dest;
    const std::uint32_t* in = ss.pixels(row.lo) + cols.front().lo;
    if (!unscaled) {
      for (int i = 0; i < count; ++i)
        samples[std::size_t(i)] = samplePixel(ss, cols[std::size_t(i)], row);
      in = samples.data();
    }
    if (perPixel) {
      blendRow(BlendRule::Layer, reinterpret_cast<const std::uint8_t*>(in),
               reinterpret_cast<std::uint8_t*>(out), count, k);
    } else {
      for (int i = 0; i < count; ++i)
        out[i] = mix(in[i], out[i], k);
    }
  }
  surfaceChanged(dest);
  return true;
}

} // namespace win
