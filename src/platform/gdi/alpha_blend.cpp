/*
 * Blends a rectangle of one device context's surface onto another's, with either a constant alpha
 * or per-pixel premultiplied alpha. It accepts only source-over blends. The source rectangle must
 * lie inside the source surface, while the destination is clipped. Equal sizes take a direct row
 * walk; other sizes sample each destination row from the source and blend it as one run. Either
 * way the blend goes through RowBlend or mix.
 */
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
  // Example: 382 gives 509 / 255 = 1 (382 / 255 ≈ 1.498), while 383 gives 510 / 255 = 2.
  return (v + 127) / 255;
}

inline std::uint32_t channel(std::uint32_t p, int c) {
  // Byte c of a pixel, with 0 the lowest byte.
  return (p >> (8 * c)) & 0xFF;
}

// Source weighted by the constant alpha alone.
std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
  // Each of the four bytes is s·k/255 + d·(255−k)/255, each term rounded. Example: s = 200, d =
  // 100, k = 128 gives 100 + 50 = 150. The clamp covers two terms that both round up.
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
  // Checked in 64 bits below so that a large origin plus size cannot overflow.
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
  // Nothing to draw still counts as success, but surfaceChanged is not called.
  if (w == 0 || h == 0 || ws == 0 || hs == 0 || !ds)
    return true;
  SurfaceCopy copy;
  // When both surfaces share memory, the source is copied first, so blended pixels are not read
  // back as source.
  if (ss.sameMemory(ds)) {
    copy = copyOf(ss);
    ss = copy.surface;
  }
  const std::uint32_t k = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
  const RowBlend perPixelBlend(BlendRule::Layer, k);
  auto blendLine = [&](std::uint32_t* out, const std::uint32_t* in, int count) {
    if (perPixel) {
      perPixelBlend.row(reinterpret_cast<const std::uint8_t*>(in),
                        reinterpret_cast<std::uint8_t*>(out), count);
    } else {
      for (int i = 0; i < count; ++i)
        out[i] = mix(in[i], out[i], k);
    }
  };
  if (ws == w && hs == h) {
    // Unscaled: destination pixel (x + i, y + j) reads source pixel (xs + i, ys + j), which
    // lies inside the source; only the destination clips.
    const int first = int(std::max<std::int64_t>(0, -std::int64_t(x)));
    // Example: x = −3, w = 10, destination width 5 gives first = 3 and last = min(10, 8) = 5, so
    // destination columns 0 and 1 are drawn.
    const int last = int(std::min<std::int64_t>(w, std::int64_t(ds.width) - x));
    const int top = int(std::max<std::int64_t>(0, -std::int64_t(y)));
    const int bottom = int(std::min<std::int64_t>(h, std::int64_t(ds.height) - y));
    if (first < last && top < bottom) {
      auto* out = reinterpret_cast<std::uint8_t*>(ds.pixels(y + top) + (x + first));
      const auto* in = reinterpret_cast<const std::uint8_t*>(ss.pixels(ys + top) + (xs + first));
      // Bottom-up surfaces step to lower addresses from one row to the next.
      const std::ptrdiff_t outStep = ds.bottomUp ? -ds.stride : ds.stride;
      const std::ptrdiff_t inStep = ss.bottomUp ? -ss.stride : ss.stride;
      if (perPixel) {
        perPixelBlend.rows(in, inStep, out, outStep, last - first, bottom - top);
      } else {
        for (int j = top; j < bottom; ++j, out += outStep, in += inStep)
          blendLine(reinterpret_cast<std::uint32_t*>(out),
                    reinterpret_cast<const std::uint32_t*>(in), last - first);
      }
    }
  } else {
    // Scaled: each row's samples are gathered first; destination columns come out contiguous
    // and ascending.
    const bool average = dc->stretchMode == HALFTONE;
    // HALFTONE asks mapAxis to average source pixels; other modes do not.
    const auto cols = mapAxis(x, w, xs, ws, ds.width, ss.width, average);
    const auto rows = mapAxis(y, h, ys, hs, ds.height, ss.height, average);
    std::vector<std::uint32_t> samples(cols.size());
    for (std::size_t r = 0; !cols.empty() && r < rows.size(); ++r) {
      for (std::size_t i = 0; i < cols.size(); ++i)
        samples[i] = samplePixel(ss, cols[i], rows[r]);
      // The gathered samples are blended as one run that starts at the first mapped destination
      // column.
      blendLine(ds.pixels(rows[r].dest) + cols.front().dest, samples.data(), int(cols.size()));
    }
  }
  // Reached only after some blending path ran.
  surfaceChanged(dest);
  return true;
}

} // namespace win
