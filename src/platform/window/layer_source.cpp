#include "platform/window/layer_source.h"

#include "platform/gdi/gdi_objects.h"

namespace win::detail {

void readLayerSource(std::uint32_t dc, int x, int y, int cx, int cy,
                     std::vector<std::uint32_t>& out) {
  out.assign(std::size_t(cx) * std::size_t(cy), 0);
  const Surface s = gdi_detail::surfaceOf(HDC(dc));
  if (!s)
    return;
  for (int j = 0; j < cy; ++j) {
    const int sy = y + j;
    if (sy < 0 || sy >= s.height)
      continue;
    const std::uint32_t* row = s.pixels(sy);
    for (int i = 0; i < cx; ++i) {
      const int sx = x + i;
      if (sx >= 0 && sx < s.width)
        out[std::size_t(j) * cx + i] = row[sx];
    }
  }
}

} // namespace win::detail
