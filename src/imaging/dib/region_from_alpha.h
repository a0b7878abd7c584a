#pragma once
// Regions from the pixels with alpha of an image. The rectangles of the finer styles are gathered
// behind two free slots, where the region-data header is written, so that a block of them goes to
// the layer without copying; a block the layer refuses is handed over in chunks and joined.
#include "platform/gdi/region_data.h"

#include <cstdint>
#include <vector>

namespace imaging {

class c32bppDIB;

// Rectangles per chunk when the layer refuses them all at once.
constexpr std::size_t kRegionChunk = 2000;

win::HRGN BuildRegionFromAlpha(const c32bppDIB& image, std::int32_t Style);
// Writes the header into the two slots before `first` and makes the region of rectangles
// first .. last (slot indexes, inclusive).
win::HRGN CreateRegionFromRects(std::vector<win::RECT>& rectangles, std::size_t first,
                                std::size_t last, std::int32_t left, std::int32_t width);
// Chunks of kRegionChunk + 1 rectangles (each chunk starting at the previous one's last), joined.
win::HRGN CreateRegionInChunks(std::vector<win::RECT>& rectangles, std::size_t last,
                               std::int32_t left, std::int32_t width);

} // namespace imaging
