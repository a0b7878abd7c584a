#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/sampling.h"

#include <cstring>

namespace win {
using namespace gdi_detail;
namespace {

// The brush of the destination DC for pattern raster operations: no brushes are selectable yet,
// so the pattern is the default white brush.
constexpr std::uint32_t kDefaultPattern = 0x00FFFFFF;

bool usesSource(std::uint8_t code) {
  return ((code >> 2) & 0x33) != (code & 0x33);
}

// The ternary raster operation on whole 32-bit pixels: bit (p << 2 | s << 1 | d) of the code
// gives the result bit for those pattern, source and destination bits.
std::uint32_t applyRop(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
  case 0xCC:
    return s;
  case 0x00:
    return 0;
  case 0xFF:
    return 0xFFFFFFFFu;
  default:
    break;
  }
  std::uint32_t r = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (code & (1 << bit))
      r |= ((bit & 4) ? p : ~p) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
  return r;
}

bool blit(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
          std::uint32_t rop) {
  auto dc = find<DcObject>(dest);
  if (!dc)
    return false;
  const Surface ds = surfaceOf(*dc);
  const std::uint8_t code = std::uint8_t(rop >> 16);
  Surface ss;
  SurfaceCopy copy;
  if (usesSource(code)) {
    auto sdc = find<DcObject>(src);
    if (!sdc)
      return false;
    ss = surfaceOf(*sdc);
    if (!ss)
      return false;
    if (ds && ss.sameMemory(ds)) {
      copy = copyOf(ss);
      ss = copy.surface;
    }
  } else {
    // Without a source every destination pixel maps to itself.
    xs = x, ys = y, ws = w, hs = h;
  }
  if (!ds)
    return dc->kind == DcObject::Kind::Screen; // drawing on the bare screen shows nothing
  const bool average = dc->stretchMode == HALFTONE && (ws != w || hs != h);
  const int srcW = ss ? ss.width : ds.width;
  const int srcH = ss ? ss.height : ds.height;
  const auto cols = mapAxis(x, w, xs, ws, ds.width, srcW, average);
  const auto rows = mapAxis(y, h, ys, hs, ds.height, srcH, average);
  const bool straight = code == 0xCC && w == ws && h == hs && w > 0 && h > 0;
  for (const AxisSpan& row : rows) {
    std::uint32_t* out = ds.pixels(row.dest);
    if (straight && !cols.empty()) {
      // A plain copy: the columns are one contiguous run.
      std::memcpy(out + cols.front().dest, ss.pixels(row.lo) + cols.front().lo, cols.size() * 4);
      continue;
    }
    for (const AxisSpan& col : cols) {
      const std::uint32_t s = ss ? samplePixel(ss, col, row) : 0;
      out[col.dest] = applyRop(code, kDefaultPattern, s, out[col.dest]);
    }
  }
  surfaceChanged(dest);
  return true;
}

} // namespace

bool BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, std::uint32_t rop) {
  if (cx < 0 || cy < 0)
    return false;
  return blit(dest, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                std::uint32_t rop) {
  return blit(dest, x, y, w, h, src, xs, ys, ws, hs, rop);
}

} // namespace win
