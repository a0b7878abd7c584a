#pragma once
// Which source pixels feed each destination pixel of a copy or stretch (the rules in gdi.h).
#include "platform/gdi/surface.h"

#include <cstdint>
#include <vector>

namespace win::gdi_detail {

struct AxisSpan {
  int dest; // destination coordinate, within the destination surface
  int lo;   // source coordinates [lo, hi), within the source surface, never empty
  int hi;
};

// One axis: destination start and signed extent, source start and signed extent, the surfaces'
// extents on that axis, and whether spans cover all covered source pixels (HALFTONE) or only the
// nearest one. Destination pixels whose source lies outside the source are left out.
std::vector<AxisSpan> mapAxis(int d, int dn, int s, int sn, int destLimit, int srcLimit,
                              bool average);

// The source pixel (nearest) or the rounded average of the span box (HALFTONE).
std::uint32_t samplePixel(const Surface& src, const AxisSpan& col, const AxisSpan& row);

// A copy of the part of a surface that a blit reads, when source and destination share memory.
struct SurfaceCopy {
  std::vector<std::uint32_t> pixels;
  Surface surface;
};
SurfaceCopy copyOf(const Surface& s);

} // namespace win::gdi_detail
