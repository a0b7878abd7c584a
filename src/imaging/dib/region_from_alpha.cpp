/*
 * Builds a region covering the pixels of a c32bppDIB whose alpha is nonzero. Style 0 gives one
 * bounding rectangle, style 1 one rectangle per row from its first to its last such pixel, and any
 * other style one rectangle per run of such pixels. Rectangles are gathered after two spare slots;
 * CreateRegionFromRects writes the region-data header into the slots just before the chosen range
 * and passes the vector's own memory on. When that fails for many rectangles, CreateRegionInChunks
 * builds pieces and ORs them together. CreateRegion admits styles 0 to 2 and moves the result by
 * the requested offset.
 */
#include "imaging/dib/region_from_alpha.h"

#include "imaging/dib/c32bpp_dib.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {
namespace {

constexpr std::size_t kHeaderSlots = 2;
// The header must fill exactly two RECT slots, so that the rectangles follow it directly in memory
// as region data requires.
static_assert(sizeof(win::RGNDATAHEADER) == kHeaderSlots * sizeof(win::RECT));

} // namespace

win::HRGN CreateRegionFromRects(std::vector<win::RECT>& rectangles, std::size_t first,
                                std::size_t last, std::int32_t left, std::int32_t width) {
  // There must be two slots before first to hold the header, and the range must lie inside the
  // vector.
  if (first < kHeaderSlots || last < first || last >= rectangles.size())
    return 0;
  const std::size_t count = last - first + 1;
  win::RGNDATAHEADER header;
  header.nCount = std::uint32_t(count);
  header.nRgnSize = std::uint32_t(count * sizeof(win::RECT));
  // The bound's third field is given the width. That is the right edge only when left is 0, which
  // is what the calls in this file pass.
  header.rcBound = {left, rectangles[first].top, width, rectangles[last].bottom};
  // For a later chunk the two slots overwritten here hold rectangles of the previous chunk, which
  // that chunk has already consumed.
  std::memcpy(static_cast<void*>(&rectangles[first - kHeaderSlots]), &header, sizeof header);
  return win::ExtCreateRegion(nullptr, std::uint32_t(sizeof header + count * sizeof(win::RECT)),
                              &rectangles[first - kHeaderSlots]);
}

win::HRGN CreateRegionInChunks(std::vector<win::RECT>& rectangles, std::size_t last,
                               std::int32_t left, std::int32_t width) {
  win::HRGN joined = 0;
  // Each chunk starts at the previous chunk's last slot, so that rectangle is sent twice, which
  // the OR join absorbs. With last 4500 the chunks are 2..2002, 2002..4002 and 4002..4500.
  for (std::size_t first = kHeaderSlots; first <= last; first += kRegionChunk) {
    const std::size_t end = std::min(first + kRegionChunk, last);
    const win::HRGN part = CreateRegionFromRects(rectangles, first, end, left, width);
    // If any chunk fails, the partly joined region is deleted and no region is returned.
    if (!part) {
      if (joined)
        win::DeleteObject(joined);
      return 0;
    }
    if (!joined) {
      joined = part;
    } else {
      // The piece is ORed into the running region and then deleted, so only one region handle is
      // held between chunks.
      win::CombineRgn(joined, joined, part, win::RGN_OR);
      win::DeleteObject(part);
    }
    if (end == last)
      break;
  }
  return joined;
}

win::HRGN BuildRegionFromAlpha(const c32bppDIB& image, std::int32_t Style) {
  const std::int32_t w = image.Width(), h = image.Height();
  // An image without alpha is covered entirely by one rectangle, even before its size is checked.
  if (!image.Alpha())
    return win::CreateRectRgn(0, 0, w, h);
  if (w < 1 || h < 1)
    return 0;
  const std::uint8_t* bits = image.BitsPointer();
  auto alphaAt = [&](std::int32_t x, std::int32_t y) {
    // Rows are stored bottom first, so picture row y is stored row h-1-y; the alpha is byte 3 of
    // the pixel.
    return bits[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
  };
  // The first and last column of row y with alpha; false when the row has none.
  auto rowExtent = [&](std::int32_t y, std::int32_t& firstX, std::int32_t& lastX) {
    firstX = 0;
    while (firstX < w && !alphaAt(firstX, y))
      ++firstX;
    if (firstX == w)
      return false;
    lastX = w - 1;
    // This loop needs no lower bound, because the forward scan has already found an alpha pixel at
    // firstX.
    while (!alphaAt(lastX, y))
      --lastX;
    return true;
  };

  if (Style == 0) {
    std::int32_t minX = w, maxX = -1, top = -1, bottom = -1;
    for (std::int32_t y = 0; y < h; ++y) {
      std::int32_t firstX, lastX;
      if (!rowExtent(y, firstX, lastX))
        continue;
      minX = std::min(minX, firstX);
      maxX = std::max(maxX, lastX);
      if (top < 0)
        top = y;
      bottom = y;
    }
    // Right and bottom are exclusive. For example, alpha in columns 3..5 of rows 2..4 gives the
    // rectangle (3, 2, 6, 5).
    return top < 0 ? 0 : win::CreateRectRgn(minX, top, maxX + 1, bottom + 1);
  }

  try {
    std::vector<win::RECT> rectangles(kHeaderSlots);
    rectangles.reserve(kHeaderSlots + 3 * std::size_t(w));
    for (std::int32_t y = 0; y < h; ++y) {
      if (Style == 1) {
        std::int32_t firstX, lastX;
        if (rowExtent(y, firstX, lastX))
          rectangles.push_back({firstX, y, lastX + 1, y + 1});
        continue;
      }
      // Each run of consecutive alpha pixels becomes a one-row rectangle, from its start to one
      // past its end.
      for (std::int32_t x = 0; x < w;) {
        if (!alphaAt(x, y)) {
          ++x;
          continue;
        }
        const std::int32_t start = x;
        while (x < w && alphaAt(x, y))
          ++x;
        rectangles.push_back({start, y, x, y + 1});
      }
    }
    const std::size_t count = rectangles.size() - kHeaderSlots;
    if (count == 0)
      return 0;
    const std::size_t last = rectangles.size() - 1;
    win::HRGN region = CreateRegionFromRects(rectangles, kHeaderSlots, last, 0, w);
    // Chunking is tried only when there are more rectangles than one chunk holds.
    if (!region && count > kRegionChunk)
      region = CreateRegionInChunks(rectangles, last, 0, w);
    return region;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

win::HGDIOBJ c32bppDIB::CreateRegion(std::int32_t Style, std::int32_t xOffset,
                                     std::int32_t yOffset) const {
  if (!handle_ || Style < 0 || Style > 2)
    return 0;
  const win::HRGN region = BuildRegionFromAlpha(*this, Style);
  // The offset is applied only when it is nonzero, and only to a region that was actually made.
  if (region && (xOffset != 0 || yOffset != 0))
    win::OffsetRgn(region, xOffset, yOffset);
  return region;
}

} // namespace imaging
