/*
 * Builds a region from a block of rectangles. The header is checked first; then each rectangle is
 * spread over its rows as spans, and RegionShape merges any overlaps. The test limit is a
 * file-level value that every call reads.
 */
#include "platform/gdi/region_data.h"

#include "platform/gdi/draw_objects.h"

#include <cstring>

namespace win {
using namespace gdi_detail;

namespace {
std::optional<std::uint32_t> rectangleLimit;
} // namespace

RegionShape RegionShape::fromRowSpans(std::map<int, std::vector<Span>> rows) {
  RegionShape shape;
  for (auto& [y, spans] : rows)
    shape.setRow(y, std::move(spans));
  return shape;
}

void setExtCreateRegionLimitForTests(std::optional<std::uint32_t> maxRectangles) {
  rectangleLimit = maxRectangles;
}

HRGN ExtCreateRegion(const XFORM* transform, std::uint32_t count, const void* data) {
  // A transform, null data, or a block shorter than the header gives 0.
  if (transform || !data || count < sizeof(RGNDATAHEADER))
    return 0;
  RGNDATAHEADER header;
  // Copied with memcpy, so a block at any alignment can be read.
  std::memcpy(&header, data, sizeof header);
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
    return 0;
  // Computed in 64 bits, so a huge nCount cannot wrap the product.
  const std::uint64_t needed = sizeof(RGNDATAHEADER) + std::uint64_t(header.nCount) * sizeof(RECT);
  if (needed > count)
    return 0;
  if (rectangleLimit && header.nCount > *rectangleLimit)
    return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data) + sizeof(RGNDATAHEADER);
  std::map<int, std::vector<Span>> rows;
  for (std::uint32_t i = 0; i < header.nCount; ++i) {
    RECT r;
    std::memcpy(&r, bytes + std::size_t(i) * sizeof(RECT), sizeof r);
    // Empty or inverted rectangles are skipped rather than refused.
    if (r.right <= r.left || r.bottom <= r.top)
      continue;
    // Each rectangle adds one span to every row it covers; for example, (0, 0, 5, 3) adds {0, 5}
    // to rows 0, 1 and 2.
    for (int y = r.top; y < r.bottom; ++y)
      rows[y].push_back({r.left, r.right});
  }
  return insertObject(std::make_shared<RegionObject>(RegionShape::fromRowSpans(std::move(rows))));
}

} // namespace win
