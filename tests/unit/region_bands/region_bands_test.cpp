/*
 * Checks the span-row region shape against brute-force definitions. inRows reads membership
 * straight from the rows map, and inFrame rebuilds frame membership pixel by pixel. The tests
 * compare contains() on empty, rectangle, round-rectangle, ring and offset-xor shapes over a
 * window around them.
 */
#include "platform/gdi/region_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using win::CombineMode;
using win::RegionShape;

namespace {

// Point tests and frames against their definitions over the rows of spans, pixel by pixel.
bool inRows(const RegionShape& s, int x, int y) {
  auto it = s.rows().find(y);
  if (it == s.rows().end())
    return false;
  for (const win::Span& span : it->second)
    if (x >= span.x0 && x < span.x1)
      return true;
  return false;
}

bool inFrame(const RegionShape& s, int x, int y, int w, int h) {
  auto it = s.rows().find(y);
  if (it == s.rows().end())
    return false;
  for (const win::Span& span : it->second) {
    if (x < span.x0 || x >= span.x1)
      continue;
    // A pixel within w of either end of its span is on the frame. For example, span [2, 12) with w
    // 2 gives x 2, 3, 10 and 11.
    if (x - span.x0 < w || span.x1 - x <= w)
      return true;
    // Otherwise the pixel is on the frame when any pixel up to h rows above or below, in the same
    // column, lies outside.
    for (int k = 1; k <= h; ++k)
      if (!inRows(s, x, y - k) || !inRows(s, x, y + k))
        return true;
    return false;
  }
  return false;
}

std::vector<RegionShape> shapes() {
  const RegionShape ring = RegionShape::combine(RegionShape::roundRect(0, 0, 30, 22, 9, 7),
                                                RegionShape::rect(6, 5, 20, 15), CombineMode::Diff);
  RegionShape moved =
      RegionShape::combine(ring, RegionShape::roundRect(14, 10, 40, 30, 5, 5), CombineMode::Xor);
  moved.offset(-3, 2);
  return {RegionShape(),
          RegionShape::rect(2, 3, 12, 9),
          RegionShape::rect(0, 0, 1, 1),
          RegionShape::rect(0, 0, 3, 40),
          RegionShape::roundRect(1, 1, 25, 18, 11, 11),
          ring,
          moved};
}

TEST(RegionBands, PointTestsAgreeWithTheRowsEverywhere) {
  for (const RegionShape& s : shapes())
    for (int y = -6; y < 45; ++y)
      for (int x = -6; x < 45; ++x)
        ASSERT_EQ(s.contains(x, y), inRows(s, x, y)) << x << "," << y;
}

TEST(RegionBands, FramesAgreeWithThePixelDefinition) {
  for (const RegionShape& s : shapes())
    for (int w : {0, 1, 2, 3})
      for (int h : {1, 2, 4}) {
        const RegionShape edge = s.frame(w, h);
        for (int y = -6; y < 45; ++y)
          for (int x = -6; x < 45; ++x)
            ASSERT_EQ(edge.contains(x, y), inFrame(s, x, y, std::max(w, 1), h))
                << "w " << w << " h " << h << " at " << x << "," << y;
      }
}

TEST(RegionBands, ChangesAreSeenByLaterTests) {
  RegionShape s = RegionShape::rect(0, 0, 4, 4);
  EXPECT_TRUE(s.contains(0, 0));
  s.offset(10, 10);
  EXPECT_FALSE(s.contains(0, 0));
  EXPECT_TRUE(s.contains(10, 10));
  EXPECT_TRUE(s.contains(13, 13));
  EXPECT_FALSE(s.contains(14, 13));
  const RegionShape copy = s;
  // The copy must compare equal and keep the offset position.
  EXPECT_EQ(copy, s);
  EXPECT_TRUE(copy.contains(12, 11));
}

} // namespace
