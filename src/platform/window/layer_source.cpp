#include "platform/window/layer_source.h"

#include "platform/gdi/gdi_objects.h"

#include <algorithm>

namespace win::detail {

// Each pixel is written once: the part of a row inside the source is copied, the rest is
// transparent (the image is screen-sized for the frame, and pushed on every change).
void readLayerSource(std::uint32_t dc, int x, int y, int cx, int cy,
                     std::vector<std::uint32_t>& out) {
  out.clear();
  out.reserve(std::size_t(cx) * std::size_t(cy));
  const Surface s = gdi_detail::surfaceOf(HDC(dc));
  // The columns of a row that lie inside the source.
  const int from = s ? std::clamp(-x, 0, cx) : 0;
  const int to = s ? std::clamp(s.width - x, from, cx) : 0;
  for (int j = 0; j < cy; ++j) {
    const int sy = y + j;
    if (!s || sy < 0 || sy >= s.height || from == to) {
      out.insert(out.end(), std::size_t(cx), 0u);
      continue;
    }
    const std::uint32_t* row = s.pixels(sy);
    out.insert(out.end(), std::size_t(from), 0u);
    out.insert(out.end(), row + x + from, row + x + to);
    out.insert(out.end(), std::size_t(cx - to), 0u);
  }
}

} // namespace win::detail
