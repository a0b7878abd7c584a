#pragma once
// Regions from a block of rectangles (ExtCreateRegion): a 32-byte header followed by the
// rectangles, each left, top, right, bottom with right and bottom exclusive.
#include "platform/gdi/region.h"

#include <cstdint>
#include <optional>

namespace win {

constexpr std::uint32_t RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
  std::uint32_t dwSize = 32;
  std::uint32_t iType = RDH_RECTANGLES;
  std::uint32_t nCount = 0;
  std::uint32_t nRgnSize = 0;
  RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

struct XFORM {
  float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
};

// The region of the rectangles of the block `data`, `count` bytes long; 0 when the block is
// malformed (bad header, fewer bytes than its rectangles need), when a transform is given (only
// the identity is served) or when the block holds more rectangles than the layer accepts at once.
HRGN ExtCreateRegion(const XFORM* transform, std::uint32_t count, const void* data);

// Tests only: the most rectangles one call accepts (nullopt: no limit, the default), so that the
// callers' fall-back for a refused block can be exercised.
void setExtCreateRegionLimitForTests(std::optional<std::uint32_t> maxRectangles);

} // namespace win
