#pragma once
// Inside the layer: reads the pixels a layered window is to show from a DC. Kept apart from the
// window headers, whose retained surface shares a name with the DC's surface.
#include <cstdint>
#include <vector>

namespace win::detail {

// cx x cy pixels of the DC's surface from (x, y), rows top-down; pixels outside the surface are 0.
void readLayerSource(std::uint32_t dc, int x, int y, int cx, int cy,
                     std::vector<std::uint32_t>& out);

} // namespace win::detail
