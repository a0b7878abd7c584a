/*
 * Checks RegionShape as a pixel set: how round-rect corners are cut, the four combine modes,
 * offset, bounds, the rectangle and empty tests, and frame. Each shape is drawn over a grid by
 * picture, which asks contains for every pixel.
 */
#include "platform/gdi/region_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using win::CombineMode;
using win::RegionShape;

namespace {

// The shape over (0, 0)-(w, h) as rows of '#' and '.'.
std::vector<std::string> picture(const RegionShape& s, int w, int h) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x)
      row += s.contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(RegionShape, RoundedCornersCutByEllipseSize) {
  // A 3 x 3 ellipse cuts one pixel at each corner; the 1 x 1 ellipse further down cuts none.
  EXPECT_EQ(picture(RegionShape::roundRect(0, 0, 6, 4, 3, 3), 6, 4),
            (std::vector<std::string>{".####.", "######", "######", ".####."}));
  EXPECT_EQ(picture(RegionShape::roundRect(0, 0, 6, 3, 2, 2), 6, 3),
            (std::vector<std::string>{".####.", "######", ".####."}));
  EXPECT_EQ(
      picture(RegionShape::roundRect(0, 0, 7, 6, 5, 5), 7, 6),
      (std::vector<std::string>{"..###..", ".#####.", "#######", "#######", ".#####.", "..###.."}));
  EXPECT_EQ(picture(RegionShape::roundRect(0, 0, 4, 3, 1, 1), 4, 3),
            (std::vector<std::string>{"####", "####", "####"}));
}

TEST(RegionShape, CombineOffsetAndBounds) {
  // A button shape with a square left side: round rectangle OR the left half.
  auto shape = RegionShape::combine(RegionShape::roundRect(0, 0, 6, 4, 3, 3),
                                    RegionShape::rect(0, 0, 3, 5), CombineMode::Or);
  EXPECT_EQ(picture(shape, 6, 4),
            (std::vector<std::string>{"#####.", "######", "######", "#####."}));
  auto diff = RegionShape::combine(RegionShape::rect(0, 0, 4, 2), RegionShape::rect(1, 0, 3, 1),
                                   CombineMode::Diff);
  // Diff removes rect(1,0,3,1), which is columns 1 and 2 of the top row.
  EXPECT_EQ(picture(diff, 4, 2), (std::vector<std::string>{"#..#", "####"}));
  auto x = RegionShape::combine(RegionShape::rect(0, 0, 3, 1), RegionShape::rect(2, 0, 4, 1),
                                CombineMode::Xor);
  // Columns 0..2 XOR columns 2..3 leaves 0, 1 and 3; And keeps only column 2.
  EXPECT_EQ(picture(x, 4, 1), (std::vector<std::string>{"##.#"}));
  auto a = RegionShape::combine(RegionShape::rect(0, 0, 3, 1), RegionShape::rect(2, 0, 4, 1),
                                CombineMode::And);
  EXPECT_EQ(picture(a, 4, 1), (std::vector<std::string>{"..#."}));

  shape.offset(2, 1);
  int l, t, r, b;
  shape.bounds(l, t, r, b);
  // The combined shape spanned (0,0)-(6,5), with bottom 5 coming from the square left rect. Moving
  // it by (2,1) gives (2,1)-(8,6).
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{2, 1, 8, 6}));
  EXPECT_TRUE(RegionShape::rect(1, 1, 3, 3).isRectangle());
  EXPECT_FALSE(shape.isRectangle());
  // A left edge equal to the right edge makes a zero-width shape, which counts as empty.
  EXPECT_TRUE(RegionShape::rect(2, 2, 2, 5).empty());
}

TEST(RegionShape, FrameKeepsTheBorderPixels) {
  // frame(1,1) keeps the pixels one step in from the outside, matching the RoundRect outline drawn
  // by the GDI test for the same box.
  auto f = RegionShape::roundRect(0, 0, 7, 6, 5, 5).frame(1, 1);
  EXPECT_EQ(picture(f, 7, 6), (std::vector<std::string>{"..###..", ".#...#.", "#.....#", "#.....#",
                                                        ".#...#.", "..###.."}));
}

} // namespace
