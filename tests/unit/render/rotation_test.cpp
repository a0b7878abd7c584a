/*
 * Tests the rotation helpers. isRotation decides whether an angle turns the picture at all,
 * rotationSide sizes the square target from the source rectangle's diagonal, and rotateIntoSquare
 * draws the rectangle turned about the square's centre. Source pictures are lettered by their blue
 * byte and the target is printed row by row, so expected results read as small letter grids.
 */
#include "imaging/dib/rotation.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/render/picture.h"

using namespace imaging;
using render_test::Bgra;
using render_test::Picture;

namespace {

// One letter per pixel, top-down: the source's pixels are 'a'.. by their blue byte, '.' is
// transparent.
std::string render(Picture& p) {
  std::string s;
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const Bgra v = p.get(x, y);
      // Only alpha decides whether a pixel prints as empty.
      s += v[3] == 0 ? '.' : char('a' + v[0]);
    }
    s += '\n';
  }
  return s;
}

// Pixel (x, y) gets blue y × w + x, so a 4-wide picture reads "abcd", "efgh" and so on, row by
// row.
Picture lettered(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.set(x, y, {uint8_t(y * w + x), 0, 0, 255});
  return p;
}

TEST(Rotation, WhichAnglesRotate) {
  // Whole turns, positive or negative, do not count as rotation, but even a quarter degree does.
  EXPECT_FALSE(isRotation(0));
  EXPECT_FALSE(isRotation(360));
  EXPECT_FALSE(isRotation(-720));
  EXPECT_TRUE(isRotation(0.5f));
  EXPECT_TRUE(isRotation(0.25f));
  EXPECT_TRUE(isRotation(90));
  EXPECT_TRUE(isRotation(-90));
}

TEST(Rotation, SideIsNearestDiagonal) {
  // The side is the diagonal rounded to the nearest integer: √20 ≈ 4.47 gives 4, √338 ≈ 18.38
  // gives 18, and √25 = 5. For 2 000 000 000 on each side the result is 0.
  EXPECT_EQ(rotationSide(4, 2), 4);    // 4.47
  EXPECT_EQ(rotationSide(13, 13), 18); // 18.38
  EXPECT_EQ(rotationSide(3, 4), 5);
  EXPECT_EQ(rotationSide(2000000000, 2000000000), 0);
}

struct GoldenCase {
  const char* name;
  int srcX, srcY, srcW, srcH; // rectangle of a 4 x 4 lettered picture
  float angle;
  bool bilinear;
  const char* expected;
};

TEST(Rotation, GoldenSmallPictures) {
  const GoldenCase cases[] = {
      {"quarter turn clockwise", 0, 0, 4, 2, 90, false, ".ea.\n.fb.\n.gc.\n.hd.\n"},
      {"quarter turn back", 0, 0, 4, 2, -90, false, ".dh.\n.cg.\n.bf.\n.ae.\n"},
      {"half turn", 0, 0, 4, 2, 180, false, "....\nhgfe\ndcba\n....\n"},
      {"a quarter degree turns by 0", 0, 0, 4, 2, 0.25f, false, "....\nabcd\nefgh\n....\n"},
      {"a cell low in the picture", 1, 2, 2, 2, 90, false, "...\nnj.\nok.\n"},
      {"bilinear at 0 degrees keeps columns", 0, 0, 4, 2, 0.4f, true, "....\nabcd\nefgh\n....\n"},
      {"eighth turn", 0, 0, 3, 3, 45, false, ".a..\neab.\nifcc\njkg.\n"},
  };
  // Each case rotates into a fresh, transparent square of side rotationSide(w, h). The 4 × 2 cases
  // land in a 4 × 4 square with the rectangle centred, so the unrotated rows "abcd" and "efgh" sit
  // on rows 1 and 2.
  for (const auto& c : cases) {
    Picture src = lettered(4, 4);
    const int side = rotationSide(c.srcW, c.srcH);
    Picture t(side, side);
    ASSERT_TRUE(rotateIntoSquare(src.view(), c.srcX, c.srcY, c.srcW, c.srcH, c.srcW, c.srcH,
                                 c.angle, c.bilinear, t.view()));
    EXPECT_EQ(render(t), c.expected) << c.name;
  }
}

// Rectangles that reach past column 4 or row 4 of the source, or that have zero width, are
// refused.
TEST(Rotation, RejectsRectangleOutsideTheSource) {
  Picture src = lettered(4, 4);
  Picture t(4, 4);
  EXPECT_FALSE(rotateIntoSquare(src.view(), 2, 0, 4, 2, 4, 2, 90, false, t.view()));
  EXPECT_FALSE(rotateIntoSquare(src.view(), 0, 3, 4, 2, 4, 2, 90, true, t.view()));
  EXPECT_FALSE(rotateIntoSquare(src.view(), 0, 0, 0, 2, 4, 2, 90, true, t.view()));
}

} // namespace
