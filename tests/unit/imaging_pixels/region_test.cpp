// Regions from alpha: the three styles, offsets, and the chunked hand-over of large blocks,
// compared pixel by pixel with the alpha they came from.
#include "imaging/dib/region_from_alpha.h"
#include "platform/gdi/gdi.h"
#include "unit/imaging_pixels/pixels_fixture.h"

#include <gtest/gtest.h>

namespace {
using namespace pixels_test;
using imaging::c32bppDIB;

// Right and bottom are exclusive, so {0, 0, 3, 1} covers a 3 x 1 row.
struct Rect {
  int l, t, r, b;
};

// The region's pixels as a shape, and the shape of a list of rectangles.
win::RegionShape shapeOf(win::HGDIOBJ region) {
  // A region that cannot be read fails the current test and compares as empty.
  const auto shape = win::regionShape(region);
  EXPECT_TRUE(shape.has_value());
  return shape.value_or(win::RegionShape());
}

// The rectangles are joined into one shape, so overlapping or split lists with equal cover compare
// equal.
win::RegionShape shapeOf(const std::vector<Rect>& rects) {
  win::RegionShape s;
  for (const Rect& r : rects)
    s = win::RegionShape::combine(s, win::RegionShape::rect(r.l, r.t, r.r, r.b),
                                  win::CombineMode::Or);
  return s;
}

// Alpha 255 or 0 per pixel of a row-major list.
void fromAlpha(c32bppDIB& dib, int w, int h, std::vector<int> alpha) {
  // Visible pixels get alpha 255 and colour, while hidden ones are all zero.
  fill(dib, w, h, true,
       [&](int x, int y) { return alpha[std::size_t(y * w + x)] ? bgra(1, 2, 3, 255) : 0u; });
}

// Style 0 gives one bounding box, style 1 one span per row from the first to the last visible
// pixel, and style 2 one rectangle per run; dx and dy move the result. A fully clear picture or a
// style outside 0 to 2 gives no region.
TEST(RegionFromAlpha, StylesOfSmallPictures) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<int> alpha;
    int style, dx, dy;
    std::vector<Rect> want; // empty: no region
  } cases[] = {
      {"row box", 3, 1, {1, 0, 1}, 0, 0, 0, {{0, 0, 3, 1}}},
      {"row span", 3, 1, {1, 0, 1}, 1, 0, 0, {{0, 0, 3, 1}}},
      {"row runs", 3, 1, {1, 0, 1}, 2, 0, 0, {{0, 0, 1, 1}, {2, 0, 3, 1}}},
      {"runs moved", 3, 1, {1, 0, 1}, 2, 10, 20, {{10, 20, 11, 21}, {12, 20, 13, 21}}},
      {"column box", 1, 2, {1, 1}, 0, 0, 0, {{0, 0, 1, 2}}},
      {"column rows", 1, 2, {1, 1}, 1, 0, 0, {{0, 0, 1, 1}, {0, 1, 1, 2}}},
      {"box of scattered", 4, 3, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, 0, 0, 0, {{1, 1, 4, 3}}},
      {"clear box", 2, 2, {0, 0, 0, 0}, 0, 0, 0, {}},
      {"clear rows", 2, 2, {0, 0, 0, 0}, 1, 0, 0, {}},
      {"clear runs", 2, 2, {0, 0, 0, 0}, 2, 0, 0, {}},
      {"style 3", 3, 1, {1, 0, 1}, 3, 0, 0, {}},
      {"style -1", 3, 1, {1, 0, 1}, -1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    fromAlpha(dib, c.w, c.h, c.alpha);
    // The GDI object count is taken before each call, so a refused call and a deleted region must
    // both leave it unchanged.
    const std::size_t objects = win::gdiObjectCount();
    const win::HGDIOBJ region = dib.CreateRegion(c.style, c.dx, c.dy);
    if (c.want.empty()) {
      EXPECT_EQ(region, 0u);
      EXPECT_EQ(win::gdiObjectCount(), objects);
      continue;
    }
    ASSERT_NE(region, 0u);
    EXPECT_EQ(shapeOf(region), shapeOf(c.want));
    win::DeleteObject(region);
    EXPECT_EQ(win::gdiObjectCount(), objects);
  }
}

TEST(RegionFromAlpha, WithoutAlphaTheWholeRectangle) {
  c32bppDIB dib;
  // Without alpha the clear column at x = 2 is ignored, and offset (1, 1) moves the 5 x 4
  // rectangle to {1, 1, 6, 5}.
  fill(dib, 5, 4, false, [](int x, int) { return x == 2 ? 0u : bgra(1, 1, 1, 255); });
  for (int style : {0, 1, 2}) {
    const win::HGDIOBJ region = dib.CreateRegion(style, 1, 1);
    EXPECT_EQ(shapeOf(region), shapeOf({{1, 1, 6, 5}}));
    win::DeleteObject(region);
  }
  c32bppDIB empty;
  EXPECT_EQ(empty.CreateRegion(), 0u);
}

TEST(RegionFromAlpha, EveryStyleFollowsTheAlphaPixelByPixel) {
  c32bppDIB dib;
  fill(dib, 37, 23, true, [](int x, int y) {
    // Row 7 is left fully clear so the row-span style must skip an empty row inside the picture.
    const bool inside = (x * x + 3 * y * y + x * y) % 11 < 5 && !(y == 7);
    // Alpha runs from 1 to 255, so any nonzero alpha must count as visible.
    return inside ? bgra(0, 0, 0, 1 + (x + y) % 255) : 0u;
  });
  auto visible = [&](int x, int y) { return (pixelAt(dib, x, y) >> 24) != 0; };
  const win::HGDIOBJ runs = dib.CreateRegion(2);
  const win::HGDIOBJ rows = dib.CreateRegion(1);
  const win::HGDIOBJ box = dib.CreateRegion(0);
  int top = 99, bottom = -1, left = 99, right = -1;
  for (int y = 0; y < 23; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 37; ++x)
      if (visible(x, y)) {
        first = first < 0 ? x : first;
        last = x;
      }
    if (first >= 0) {
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, first);
      right = std::max(right, last);
    }
    // Columns -1 and 37 check that no region reaches one pixel past either side.
    for (int x = -1; x <= 37; ++x) {
      const bool in = x >= 0 && x < 37 && visible(x, y);
      ASSERT_EQ(win::PtInRegion(runs, x, y), in) << x << "," << y;
      ASSERT_EQ(win::PtInRegion(rows, x, y), first >= 0 && x >= first && x <= last)
          << x << "," << y;
    }
  }
  EXPECT_EQ(shapeOf(box), shapeOf({{left, top, right + 1, bottom + 1}}));
  for (const win::HGDIOBJ r : {runs, rows, box})
    win::DeleteObject(r);
}

TEST(RegionFromAlpha, LargeBlocksGoInChunksWhenRefused) {
  // 100 x 90 with every other pixel visible: 50 runs a row, 4500 rectangles.
  c32bppDIB dib;
  fill(dib, 100, 90, true, [](int x, int) { return x % 2 ? 0u : bgra(0, 0, 0, 255); });
  const std::size_t objects = win::gdiObjectCount();
  // With no limit the whole block is accepted at once. With 2001, the 4500-rectangle call is
  // refused and the region must be built from chunks of 2001 or fewer.
  for (std::optional<std::uint32_t> limit :
       {std::optional<std::uint32_t>(), std::optional<std::uint32_t>(2001)}) {
    SCOPED_TRACE(limit ? "refused at once, 2001 a chunk" : "in one call");
    win::setExtCreateRegionLimitForTests(limit);
    const win::HGDIOBJ region = dib.CreateRegion(2);
    ASSERT_NE(region, 0u);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(win::PtInRegion(region, x, y), x % 2 == 0) << x << "," << y;
    win::DeleteObject(region);
    EXPECT_EQ(win::gdiObjectCount(), objects);
  }
  // Once even a 2001-rectangle chunk is refused, creation gives up with no region and no leftover
  // objects.
  win::setExtCreateRegionLimitForTests(2000); // a chunk of 2001 is refused too: nothing is left
  EXPECT_EQ(dib.CreateRegion(2), 0u);
  EXPECT_EQ(win::gdiObjectCount(), objects);
  // 2000 rectangles or fewer are not retried in chunks.
  c32bppDIB small;
  // Forty rows of 50 runs make exactly 2000 rectangles, one under the limit where chunking starts.
  fill(small, 100, 40, true, [](int x, int) { return x % 2 ? 0u : bgra(0, 0, 0, 255); });
  win::setExtCreateRegionLimitForTests(1999);
  EXPECT_EQ(small.CreateRegion(2), 0u);
  // The limit is cleared so later tests see unrestricted region creation.
  win::setExtCreateRegionLimitForTests(std::nullopt);
}

TEST(RegionFromAlpha, RegionDataBlocksAreChecked) {
  std::vector<win::RECT> slots(4);
  slots[2] = {0, 0, 2, 1};
  slots[3] = {3, 0, 4, 1};
  // The rectangles sit in slots 2 and 3, leaving the first 32 bytes free; the header read back
  // below shows CreateRegionFromRects writes it there.
  const win::HGDIOBJ good = imaging::CreateRegionFromRects(slots, 2, 3, 0, 4);
  ASSERT_NE(good, 0u);
  EXPECT_EQ(shapeOf(good), shapeOf({{0, 0, 2, 1}, {3, 0, 4, 1}}));
  win::DeleteObject(good);
  win::RGNDATAHEADER header;
  std::memcpy(static_cast<void*>(&header), slots.data(), sizeof header);
  EXPECT_EQ(header.nCount, 2u);
  // The region size is 32 bytes, two 16-byte rectangles, and the bounds are the union of both.
  EXPECT_EQ(header.nRgnSize, 32u);
  EXPECT_EQ(header.rcBound.right, 4);
  EXPECT_EQ(header.rcBound.bottom, 1);
  // A block shorter than its count says, or with a bad header, makes no region.
  EXPECT_EQ(win::ExtCreateRegion(nullptr, 32 + 16, slots.data()), 0u);
  // With the count still 2, a 48-byte block holds only one rectangle, and the 40-byte header size
  // is rejected, as is an 8-byte block shorter than any header.
  header.dwSize = 40;
  std::memcpy(static_cast<void*>(slots.data()), &header, sizeof header);
  EXPECT_EQ(win::ExtCreateRegion(nullptr, 64, slots.data()), 0u);
  EXPECT_EQ(win::ExtCreateRegion(nullptr, 8, slots.data()), 0u);
}

} // namespace
